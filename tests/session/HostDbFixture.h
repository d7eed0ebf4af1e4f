#pragma once
// A demo host database in a temporary folder, with the host's own connection open on it.

#include "support/TempDir.h"

#include "hostdb/HostDatabase.h"
#include "platform/db/ParamList.h"
#include "platform/ui/Dialogs.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <kavro/KavroDbHandle.h>
#include <sqlite3.h>
#include <string>

namespace kavro::test {

inline const std::string kUserPassword = "senha-do-usuario";
inline const std::string kRolePassword = "PAPELDOMODULO0123456789ABCDE";

// Records message boxes and answers modal runs with a function of the test.
class RecordingResponder : public ui::DialogResponder {
public:
    RecordingResponder() { previous_ = ui::setDialogResponder(this); }
    ~RecordingResponder() override { ui::setDialogResponder(previous_); }

    void message(ui::MessageIcon icon, const QString& text) override
    {
        icons.push_back(icon);
        messages << text;
    }
    int exec(QDialog& dialog) override
    {
        modalRuns << dialog.objectName();
        return onExec ? onExec(dialog) : QDialog::Accepted;
    }

    std::vector<ui::MessageIcon> icons;
    QStringList messages;
    QStringList modalRuns;
    std::function<int(QDialog&)> onExec;

private:
    ui::DialogResponder* previous_;
};

class HostDbFixture : public testing::Test {
protected:
    void SetUp() override
    {
        hostdb::CreateOptions options;
        options.demo = true;
        options.userPassword = kUserPassword;
        options.rolePassword = kRolePassword;
        hostdb::create(dbDir(), options);
        host = hostdb::connect(dbDir(), hostdb::Login{"KAVRO", kUserPassword});
        handle = KavroDbHandle{KAVRO_DB_HANDLE_MAGIC, KAVRO_DB_DRIVER_SQLITE, host.get()};
    }

    std::filesystem::path dbDir() const { return dir.path() / "host"; }
    QString dbDirText() const { return QString::fromStdString(dbDir().string()); }
    // The module's settings for this database (server, login, role, extension), as the host
    // database's tool writes them.
    db::ParamList moduleSettings() const
    {
        QStringList lines;
        for (const auto& [name, value] : hostdb::Settings::read(dbDir() / hostdb::kSettingsFile).entries)
            lines << QString::fromStdString(name + "=" + value);
        return db::ParamList(lines);
    }

    void exec(const std::string& sql) const
    {
        char* error = nullptr;
        if (sqlite3_exec(host.get(), sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string message = error ? error : "?";
            sqlite3_free(error);
            throw std::runtime_error(message + " in " + sql);
        }
    }

    // The first column of every row, as text ("" for NULL).
    QStringList column(const std::string& sql) const
    {
        QStringList values;
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(host.get(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(host.get()));
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            values << QString::fromUtf8(text ? text : "");
        }
        sqlite3_finalize(stmt);
        return values;
    }

    void addSessionRow(const std::string& name, const std::string& value, int order) const
    {
        exec("insert into kavro.kavro_session(name, c_value, n_value) values('" + name + "', '" + value + "', "
             + std::to_string(order) + ")");
    }

    TempDir dir;
    hostdb::Connection host;
    KavroDbHandle handle{};
};

} // namespace kavro::test
