#pragma once
// A demo host database, embedded or on the test server, with the host's own connection open on
// it. A suite runs on the embedded database unless it runs on each backend (support/BackendTest.h).

#include "support/BackendTest.h"
#include "support/TempDir.h"
#include "support/TestHostDatabase.h"

#include "platform/db/ParamList.h"
#include "platform/ui/Dialogs.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <kavro/KavroDbHandle.h>
#include <memory>
#include <string>

namespace kavro::test {

// Records message boxes and questions, answers questions with `answer` (yes unless a test says
// otherwise) and modal runs with a function of the test.
class RecordingResponder : public ui::DialogResponder {
public:
    RecordingResponder() { previous_ = ui::setDialogResponder(this); }
    ~RecordingResponder() override { ui::setDialogResponder(previous_); }

    void message(ui::MessageIcon icon, const QString& text) override
    {
        icons.push_back(icon);
        messages << text;
    }
    bool question(const QString& text) override
    {
        questions << text;
        return answer;
    }
    int exec(QDialog& dialog) override
    {
        modalRuns << dialog.objectName();
        return onExec ? onExec(dialog) : QDialog::Accepted;
    }

    std::vector<ui::MessageIcon> icons;
    QStringList messages;
    QStringList questions;
    bool answer = true;
    QStringList modalRuns;
    std::function<int(QDialog&)> onExec;

private:
    ui::DialogResponder* previous_;
};

class HostDbFixture : public testing::Test {
protected:
    // The database the fixture makes: the embedded one, unless the suite runs on each backend.
    virtual Backend backend() const { return Backend::Embedded; }

    void SetUp() override
    {
        hostDb = TestHostDatabase::make(backend());
        handle = hostDb->handle();
    }

    bool onServer() const { return hostDb->backend() == Backend::Server; }
    // The module's settings for this database (driver, server, login, role, extension), as the
    // host database's tool writes them.
    db::ParamList moduleSettings() const { return hostDb->moduleSettings(); }

    void exec(const std::string& sql) const { hostDb->exec(sql); }
    // The first column of every row, as text ("" for NULL).
    QStringList column(const std::string& sql) const { return hostDb->column(sql); }
    // A call of a host function or procedure by its Oracle name.
    void call(const std::string& name, const std::string& arguments = {}) const { exec(hostDb->call(name, arguments)); }

    void addSessionRow(const std::string& name, const std::string& value, int order) const
    {
        exec("insert into kavro.kavro_session(name, c_value, n_value) values('" + name + "', '" + value + "', "
             + std::to_string(order) + ")");
    }

    // The folder of the host's executable, and for the test's own files.
    TempDir dir;
    std::unique_ptr<TestHostDatabase> hostDb;
    KavroDbHandle handle{};
};

} // namespace kavro::test
