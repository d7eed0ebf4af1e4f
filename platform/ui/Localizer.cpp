/*
 * Parses a sectioned file into one table of texts per language and, while active, hands the
 * selected table to PackTexts. names_ and texts_ run in parallel. Loading and changing the index
 * both end in setActive when active, so the new choice shows at once.
 */
#include "Localizer.h"

#include "PackTexts.h"
#include "platform/core/Exception.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>

namespace kavro::ui {

void Localizer::loadFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw kavro::Exception(QCoreApplication::translate("kavro::ui::Localizer", "Não foi possível ler o arquivo de tradução %1: %2")
                                   .arg(path, file.errorString()));
    QStringList names;
    std::vector<QHash<QString, QString>> texts;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            names << line.mid(1, line.size() - 2).trimmed();
            texts.emplace_back();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Drops lines without a key or before the first section. Only the first "=" splits:
        // "A=B=C" gives key A and text "B=C". A repeated key keeps its last text.
        if (eq <= 0 || texts.empty())
            continue;
        texts.back().insert(line.left(eq).trimmed(), line.mid(eq + 1));
    }
    names_ = std::move(names);
    texts_ = std::move(texts);
    setLanguageIndex(index_);
}

void Localizer::setLanguageIndex(int index)
{
    // Before a file is loaded the index has no upper limit; loading applies it again, so 5 becomes
    // 1 with two languages.
    index_ = names_.isEmpty() ? std::max(index, 0) : std::clamp(index, 0, int(names_.size()) - 1);
    if (active_)
        setActive(true);
}

void Localizer::setActive(bool active)
{
    active_ = active;
    if (active_ && !texts_.empty())
        PackTexts::setTranslations(texts_[std::clamp(index_, 0, int(texts_.size()) - 1)]);
    else
        PackTexts::reset();
}

} // namespace kavro::ui
