/*
 * Loads the module's settings from a text file, lays environment values over them and answers
 * questions about the result. A faulty file does not stop load(): its problem is stored as text,
 * and requireUsable() raises it later.
 */
#include "ModuleSettings.h"

#include "platform/db/DatabaseError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace kavro::session {

namespace {
struct Overridable {
    const char* name;
    const char* environment;
};
// A setting without a row here can come from the file alone.
constexpr Overridable overridable[] = {
    {"ROLE NAME", "KAVRO_ROLE_NAME"},     {"ROLE PASSWORD", "KAVRO_ROLE_PASSWORD"},
    {"SERVER NAME", "KAVRO_SERVER_NAME"}, {"USER NAME", "KAVRO_USER_NAME"},
    {"PASSWORD", "KAVRO_PASSWORD"},       {"HOST EXTENSION", "KAVRO_HOST_EXTENSION"},
    {"DRIVER NAME", "KAVRO_DRIVER_NAME"}, {"CHECK ON READ", "KAVRO_CHECK_ON_READ"},
};

// The settings of a file's text, or what is wrong with it.
QString parse(const QByteArray& content, QStringList& lines)
{
    // Stateless makes a multi-byte character cut off at the end of the file count as an error.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(content);
    // A zero byte is valid UTF-8, so the decoder would not reject it.
    if (utf8.hasError() || content.contains('\0'))
        return QStringLiteral("não é um arquivo de texto");
    const QStringList all = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < all.size(); ++i) {
        QString line = all[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // The mark must be the first character: an indented "# note" is not skipped and, having no
        // "=", is refused below.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        // Below 1 covers both a missing "=" (-1) and an empty name: "=abc" gives 0 and is refused,
        // while "A=" gives 1 and passes.
        if (line.indexOf(QLatin1Char('=')) < 1) {
            lines.clear(); // nothing of a file that is not what it should be is used
            return QStringLiteral("não é um arquivo de configuração: a linha %1 não tem a forma NOME=valor").arg(i + 1);
        }
        lines << line;
    }
    return {};
}
} // namespace

ModuleSettings ModuleSettings::load(const QString& libraryDir)
{
    QString path = qEnvironmentVariable("KAVRO_SETTINGS_FILE");
    if (path.isEmpty())
        path = QDir(libraryDir).filePath(fileName());
    QStringList lines;
    QString problem;
    // Tested first because exists() is also true for a folder. A missing file is no problem, as
    // the environment may supply the values.
    if (QFileInfo(path).isDir()) {
        problem = QStringLiteral("é uma pasta, não um arquivo");
    } else if (QFileInfo::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            problem = parse(file.readAll(), lines);
        else
            problem = QFileInfo(path).isReadable()
                          ? QStringLiteral("não pode ser lido.\nDetalhe do sistema: %1").arg(file.errorString())
                          : QStringLiteral("não pode ser lido: falta a permissão de leitura (confira o dono e as "
                                           "permissões do arquivo)");
    }
    db::ParamList values(lines);
    // Runs after the file's lines are in, so the environment wins. A variable that is set but
    // empty is still applied.
    for (const Overridable& setting : overridable)
        if (qEnvironmentVariableIsSet(setting.environment))
            values.setValue(QLatin1StringView(setting.name), qEnvironmentVariable(setting.environment));
    return ModuleSettings(std::move(values), QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()),
                          problem);
}

bool ModuleSettings::flag(const QString& name, bool byDefault) const
{
    const QString text = value(name).trimmed();
    if (text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0 || text == QLatin1String("0"))
        return false;
    if (text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 || text == QLatin1String("1"))
        return true;
    return byDefault;
}

void ModuleSettings::requireUsable() const
{
    // problem_ is the end of this sentence, so its texts start with a verb and carry no full stop.
    if (!problem_.isEmpty())
        throw db::EDatabaseError(QStringLiteral("O arquivo de configuração do módulo \"%1\" %2.").arg(file_, problem_));
}

} // namespace kavro::session
