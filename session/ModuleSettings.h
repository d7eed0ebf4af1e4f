#pragma once
// The module's own settings: "ROLE NAME" and "ROLE PASSWORD", and for a connection the module
// opens by itself the "DRIVER NAME" (SQLITE, the default, or POSTGRESQL), the "SERVER NAME",
// "USER NAME" and "PASSWORD" to log in with and the "HOST EXTENSION", the host database's own
// functions for an embedded database; and "CHECK ON READ" (TRUE, the default, or FALSE), whether
// the shipping screen checks each box the moment it is read. They are read from the file
// kavro_expedicao.ini beside the library (or the file named by KAVRO_SETTINGS_FILE), one
// "NAME=value" per line (blank lines and lines that start with # or ; aside), and each can be
// overridden from the environment (KAVRO_ROLE_NAME, KAVRO_ROLE_PASSWORD, KAVRO_DRIVER_NAME,
// KAVRO_SERVER_NAME, KAVRO_USER_NAME, KAVRO_PASSWORD, KAVRO_HOST_EXTENSION, KAVRO_CHECK_ON_READ).
// No value is built in.

#include "platform/db/ParamList.h"

namespace kavro::session {

class ModuleSettings {
public:
    ModuleSettings() = default;
    explicit ModuleSettings(db::ParamList values, QString file = {}, QString problem = {})
        : values_(std::move(values)), file_(std::move(file)), problem_(std::move(problem))
    {
    }

    // Reads the settings for a library kept in `libraryDir`. A file that cannot be used is not
    // an error yet (the module may never need it): it is reported when a setting is needed.
    static ModuleSettings load(const QString& libraryDir);
    static QString fileName() { return QStringLiteral("kavro_expedicao.ini"); }

    QString value(const QString& name) const { return values_.value(name); }
    // A TRUE/FALSE setting: FALSE (or 0), in any case, is false; anything else, or no value, is
    // `byDefault`.
    bool flag(const QString& name, bool byDefault) const;
    // The file the settings were read from, or would have been.
    const QString& file() const { return file_; }
    // Raises EDatabaseError naming the file and what is wrong with it, when something is.
    void requireUsable() const;

private:
    db::ParamList values_;
    QString file_;
    QString problem_;
};

} // namespace kavro::session
