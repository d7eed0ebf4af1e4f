#include "ModuleTranslations.h"

#include "PackTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// The catalogues are a resource of this static library; registering them here does not depend on
// the order in which the module's static initialisers run.
static void initCatalogues()
{
    Q_INIT_RESOURCE(kavro_translations);
}

namespace kavro::ui {

namespace {

// Qt's own texts in the chosen language. A text its catalogue lacks, but that Qt's Brazilian
// Portuguese catalogue (installed beneath, by the host and the module) would translate, is
// answered with Qt's source text, which is English: an operator who chose Spanish or English
// never meets a Portuguese button.
class QtTexts : public QTranslator {
public:
    explicit QtTexts(const QString& code)
    {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        (void)load(QStringLiteral("qtbase_") + code, folder);
        (void)portuguese_.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                               QStringLiteral("_"), folder);
    }

    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override
    {
        QString text = QTranslator::translate(context, sourceText, disambiguation, n);
        if (text.isEmpty() && !portuguese_.translate(context, sourceText, disambiguation, n).isEmpty())
            text = QString::fromUtf8(sourceText);
        return text;
    }
    bool isEmpty() const override { return false; }

private:
    QTranslator portuguese_;
};

} // namespace

ModuleTranslations::ModuleTranslations() = default;

ModuleTranslations::~ModuleTranslations()
{
    removeAll();
}

QString ModuleTranslations::code(int language)
{
    switch (language) {
    case 2: return QStringLiteral("es");
    case 3: return QStringLiteral("en");
    default: return {};
    }
}

QString ModuleTranslations::cataloguePath(int language)
{
    return QStringLiteral(":/kavro_translations/kavro_%1.qm").arg(code(language));
}

void ModuleTranslations::select(int language)
{
    const QString chosen = code(language);
    language_ = chosen.isEmpty() ? 1 : language;
    removeAll();
    if (chosen.isEmpty() || !QCoreApplication::instance())
        return;
    initCatalogues();
    // Qt's texts first, the module's after: the translator installed last is asked first.
    auto qt = std::make_unique<QtTexts>(chosen);
    if (QCoreApplication::installTranslator(qt.get()))
        qt_ = std::move(qt);
    auto module = std::make_unique<QTranslator>();
    if (module->load(cataloguePath(language)) && QCoreApplication::installTranslator(module.get()))
        module_ = std::move(module);
    PackTexts::useCatalogue(module_ != nullptr);
}

void ModuleTranslations::removeAll()
{
    if (QCoreApplication::instance()) {
        if (module_)
            QCoreApplication::removeTranslator(module_.get());
        if (qt_)
            QCoreApplication::removeTranslator(qt_.get());
    }
    module_.reset();
    qt_.reset();
    PackTexts::useCatalogue(false);
}

} // namespace kavro::ui
