#include "ModuleSettings.h"

#include <QDir>
#include <QFile>

namespace kavro::session {

namespace {
struct Overridable {
    const char* name;
    const char* environment;
};
constexpr Overridable overridable[] = {
    {"ROLE NAME", "KAVRO_ROLE_NAME"},     {"ROLE PASSWORD", "KAVRO_ROLE_PASSWORD"},
    {"SERVER NAME", "KAVRO_SERVER_NAME"}, {"USER NAME", "KAVRO_USER_NAME"},
    {"PASSWORD", "KAVRO_PASSWORD"},
};
} // namespace

ModuleSettings ModuleSettings::load(const QString& libraryDir)
{
    QString path = qEnvironmentVariable("KAVRO_SETTINGS_FILE");
    if (path.isEmpty())
        path = QDir(libraryDir).filePath(fileName());
    db::ParamList values;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        values = db::ParamList::fromText(QString::fromUtf8(file.readAll()));
    for (const Overridable& setting : overridable)
        if (qEnvironmentVariableIsSet(setting.environment))
            values.setValue(QLatin1StringView(setting.name), qEnvironmentVariable(setting.environment));
    return ModuleSettings(std::move(values));
}

} // namespace kavro::session
