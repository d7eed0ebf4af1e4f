// What the user reads when a file or folder of the database cannot be written: the message names
// it and says what to do. The write runs in a child process without root's rights, since root
// writes through any permission.

#include "support/TempDir.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/DriverRegistry.h"
#include "platform/db/ParamList.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

using namespace kavro;
namespace fs = std::filesystem;

namespace {

// Returns void because ASSERT_EQ leaves the function with a plain return when a check fails.
void makeDatabase(const fs::path& file)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "create table t (n integer)", nullptr, nullptr, nullptr), SQLITE_OK);
    // Closed before the test forks, since a SQLite connection must not be carried into a child
    // process.
    sqlite3_close(db);
}

// One step() is enough for attach and insert, which return no rows. An error leaves as an
// exception for the caller to catch.
void run(db::DriverConnection& connection, const QString& sql)
{
    qsizetype offset = 0;
    auto statement = connection.prepare(sql, offset);
    statement->step();
}

// Opens main.db, attaches other.db and writes into `target` as an unprivileged user; returns the
// message of the error the driver threw ("" when the write went through).
std::string writeAsAnotherUser(const fs::path& dir, const char* target)
{
    // After fork() the child works on its own copy of memory, so its message has to come back
    // through a pipe.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return "pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        std::string message;
        // The group changes first: once setuid() has given up root, setgid() would be refused.
        // When the tests do not run as root the ids stay as they are, and the file modes already
        // bind the user.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            message = "setuid";
        } else {
            try {
                db::ParamList params;
                params.setValue(QStringLiteral("SERVER NAME"), QString::fromStdString((dir / "main.db").string()));
                // Opened after the ids have changed, so that the files are reached with the
                // lowered rights.
                auto connection = db::openConnection(QStringLiteral("SQLITE"), params);
                run(*connection, QStringLiteral("attach database '%1' as other")
                                     .arg(QString::fromStdString((dir / "other.db").string())));
                run(*connection, QStringLiteral("insert into %1.t values (1)").arg(QLatin1StringView(target)));
            } catch (const db::EDatabaseError& e) {
                message = e.message().toStdString();
            }
        }
        (void)!write(pipeEnds[1], message.data(), message.size());
        // _exit() keeps the child from returning into the test run and from running exit handlers
        // or flushing stdio buffers copied from the parent.
        _exit(0);
    }
    // While the parent holds this end open, read() would never report end of file and the loop
    // below would hang.
    close(pipeEnds[1]);
    std::string message;
    char buffer[1024];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, std::size_t(n));
    close(pipeEnds[0]);
    int status = 0;
    // Collects the child so that it does not stay a zombie. The pipe is drained first, so the
    // child cannot be stuck writing while the parent waits.
    waitpid(child, &status, 0);
    return message;
}

} // namespace

TEST(SqliteMessages, AReadOnlyFileOrFolderIsNamedWithWhatToDo)
{
    struct Case {
        const char* name;
        fs::perms folder;
        fs::perms otherFile;
        // The schema written to. The cases use other, so a message about a file has to name the
        // attached one and not main.db.
        const char* target;
        std::string expectedStart; // with the folder's path put in for %
        const char* sqliteWords;
    };
    test::TempDir tmp;
    const fs::path dir = tmp / "banco";
    const Case cases[] = {
        {"arquivo só de leitura", fs::perms::all, fs::perms(0444), "other",
         "O arquivo \"" + (dir / "other.db").string() + "\" do banco de dados só pode ser lido: o usuário não tem "
                                                        "permissão de escrita nele. Dê essa permissão e tente de novo (",
         "attempt to write a readonly database"},
        {"pasta só de leitura", fs::perms(0555), fs::perms(0666), "other",
         "Não é possível gravar na pasta \"" + dir.string() + "\" do banco de dados: o usuário não tem permissão de "
                                                              "escrita nela. Dê essa permissão e tente de novo (",
         ""},
        {"tudo gravável", fs::perms::all, fs::perms(0666), "other", "", ""},
    };
    // The temporary folder itself must let other users through, or the child could not reach the
    // databases inside it.
    fs::permissions(tmp.path(), fs::perms(0755), fs::perm_options::replace);
    for (const Case& c : cases) {
        fs::create_directory(dir);
        fs::permissions(dir, fs::perms::all, fs::perm_options::replace);
        makeDatabase(dir / "main.db");
        makeDatabase(dir / "other.db");
        fs::permissions(dir / "main.db", fs::perms(0666), fs::perm_options::replace);
        fs::permissions(dir / "other.db", c.otherFile, fs::perm_options::replace);
        // Set last, because in a folder without write permission a user other than root could not
        // have created the two files.
        fs::permissions(dir, c.folder, fs::perm_options::replace);
        const std::string message = writeAsAnotherUser(dir, c.target);
        // Write permission comes back first, since without it a user other than root could not
        // delete the folder's contents.
        fs::permissions(dir, fs::perms::all, fs::perm_options::replace);
        fs::remove_all(dir);
        if (c.expectedStart.empty()) {
            EXPECT_EQ(message, "") << c.name;
            continue;
        }
        EXPECT_EQ(message.substr(0, c.expectedStart.size()), c.expectedStart) << c.name << ": " << message;
        EXPECT_NE(message.find(c.sqliteWords), std::string::npos) << c.name << ": " << message;
    }
}
