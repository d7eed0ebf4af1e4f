#pragma once
// The module's own settings: "ROLE NAME" and "ROLE PASSWORD", and the "SERVER NAME", "USER NAME"
// and "PASSWORD" of a connection the module opens by itself. They are read from the file
// kavro_expedicao.ini beside the library (or the file named by KAVRO_SETTINGS_FILE), one
// "NAME=value" per line, and each can be overridden from the environment (KAVRO_ROLE_NAME,
// KAVRO_ROLE_PASSWORD, KAVRO_SERVER_NAME, KAVRO_USER_NAME, KAVRO_PASSWORD). No value is built in.

#include "platform/db/ParamList.h"

namespace kavro::session {

class ModuleSettings {
public:
    ModuleSettings() = default;
    explicit ModuleSettings(db::ParamList values) : values_(std::move(values)) {}

    // Reads the settings for a library kept in `libraryDir`.
    static ModuleSettings load(const QString& libraryDir);
    static QString fileName() { return QStringLiteral("kavro_expedicao.ini"); }

    QString value(const QString& name) const { return values_.value(name); }

private:
    db::ParamList values_;
};

} // namespace kavro::session
