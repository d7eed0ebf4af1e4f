/*
 * Builds a new host database folder and removes its files again if a step fails. create checks the
 * options and the folder before it changes anything, then closes the folder to others, makes empty
 * owner-only files, sets up the schemas through one connection, fills them through a second one
 * and writes the settings file last. Each connection is local to its step, so it is closed before
 * the clean-up deletes files. setHostSetting stands apart: it changes one row of an existing
 * database.
 */
#include "HostDatabase.h"
#include "SystemMessages.h"

#include "Credentials.h"
#include "Data.h"
#include "Schema.h"
#include "Sql.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace kavro::hostdb {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUserName = "KAVRO";
constexpr const char* kRoleName = "KAVRO_USER";

// Both the refusal to overwrite and the clean-up go by this list, so a new file that creation
// writes must be added here too. With five schemas it has seven entries.
std::vector<fs::path> hostFiles(const fs::path& dir)
{
    std::vector<fs::path> files{dir / kMainFile, dir / kSettingsFile};
    for (const std::string schema : kSchemas)
        files.push_back(dir / (schema + ".db"));
    return files;
}

// Removes what a failed creation left behind, so the folder can be used again.
class PartialFiles {
public:
    explicit PartialFiles(const fs::path& dir) : dir_(dir) {}
    // May run while an exception unwinds the stack, so it calls the remove overloads that report
    // through an error code. A file that was not made yet is passed over, and the folder itself
    // stays.
    ~PartialFiles()
    {
        if (done_)
            return;
        std::error_code ignored;
        for (const auto& file : hostFiles(dir_)) {
            fs::remove(file, ignored);
            fs::remove(file.string() + "-journal", ignored);
        }
    }
    void keep() { done_ = true; }

private:
    fs::path dir_;
    bool done_ = false;
};

// Keeps the permission and special bits and pads to four digits: rwxrwxr-x gives 0775. Four digits
// and the terminator fit the buffer.
std::string octalMode(fs::perms perms)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(perms) & 07777u);
    return text;
}

// The folder and every file of a host database are its owner's alone: they hold the password
// hashes and all the business data. SQLite gives a journal the mode of its database file. A
// new or empty folder is closed to everyone else. A folder that already holds other things keeps
// its mode, so it must not let anyone else write in it: whoever can write there can delete or
// replace the database's files and journals. It must also be the user's own, or its owner could
// open it at any time.
void makePrivateFolder(const fs::path& dir)
{
    const bool made = fs::create_directories(dir);
    if (made || fs::is_empty(dir)) {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace);
        return;
    }
    struct stat info {};
    if (::stat(dir.c_str(), &info) != 0)
        throw HostDbError("Não foi possível ler as permissões da pasta \"" + dir.string() + "\": " + std::strerror(errno));
    const fs::perms perms = fs::status(dir).permissions();
    // The effective user is compared because that is who will own the files created here.
    if (info.st_uid != ::geteuid())
        throw HostDbError("A pasta \"" + dir.string()
                          + "\" pertence a outro usuário; nada foi criado. Use uma pasta nova ou vazia, que o "
                            "banco de dados do host fecha só para você.");
    // Either bit is enough to refuse: 0775 has the group's write bit and is turned down, 0755
    // passes.
    if ((perms & (fs::perms::group_write | fs::perms::others_write)) != fs::perms::none)
        throw HostDbError("A pasta \"" + dir.string() + "\" não está vazia e outros usuários podem gravar nela (permissões "
                          + octalMode(perms)
                          + "); nada foi criado. Use uma pasta nova ou vazia, que o banco de dados do host fecha só "
                            "para você, ou tire a permissão de escrita dos outros (chmod go-w).");
}

// Runs before SQLite opens the file, so it never exists with a wider mode; SQLite takes an empty
// file as a new database. O_EXCL fails on a name that is already there, and the umask can only
// take bits away from 0600.
void createPrivateFile(const fs::path& file)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw HostDbError("Não foi possível criar \"" + file.string() + "\": " + reasonOf(errno));
    ::close(fd);
}

Connection openFile(const fs::path& file, int flags)
{
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.string().c_str(), &raw, flags, nullptr);
    // SQLite usually hands back a handle even when opening fails. Owning it before the check
    // closes it on the throw, yet keeps it open while sqlite3_errmsg reads the message from it.
    Connection connection(raw);
    if (rc != SQLITE_OK)
        throw HostDbError("Não foi possível abrir \"" + file.string()
                          + "\": " + sqlite3_errmsg(raw));
    return connection;
}

void createFiles(const fs::path& dir)
{
    createPrivateFile(dir / kMainFile);
    for (const std::string schema : kSchemas)
        createPrivateFile(dir / (schema + ".db"));
    Connection db = openFile(dir / kMainFile, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    for (const std::string schema : kSchemas) {
        sql::Statement attach(db.get(), "attach database ?1 as " + schema);
        attach.bind(1, (dir / (schema + ".db")).string()).run();
    }
    // One transaction spans the main file and the attached ones; if a statement throws, closing
    // the connection rolls it back.
    sql::exec(db.get(), "begin");
    createPersistentObjects(db.get());
    sql::exec(db.get(), "commit");
}

void storeCredential(sqlite3* db, const char* table, const char* name,
                     const std::string& password)
{
    const PasswordHash hash = hashPassword(password);
    sql::Statement insert(db, std::string("insert into main.") + table
                                  + " (name, salt, hash, iterations) values (?, ?, ?, ?)");
    insert.bind(1, std::string(name))
        .bind(2, hash.salt)
        .bind(3, hash.hash)
        .bind(4, std::int64_t{hash.iterations})
        .run();
}

void fill(const fs::path& dir, const CreateOptions& options)
{
    Connection db = openFile(dir / kMainFile, SQLITE_OPEN_READWRITE);
    prepareConnection(db.get());
    sql::exec(db.get(), "begin");
    storeCredential(db.get(), "host_user", kUserName, options.userPassword);
    storeCredential(db.get(), "host_role", kRoleName, options.rolePassword);
    // This is the union of the two conditions below: both sets build on these rows, and when both
    // are chosen the rows must go in just once.
    if (options.demo || options.orders > 0 || options.boxes > 0)
        writeReferenceData(db.get());
    if (options.demo)
        writeDemoData(db.get());
    if (options.orders > 0 || options.boxes > 0)
        writeBulkData(db.get(), options.orders, options.boxes);
    sql::exec(db.get(), "commit");
}

} // namespace

void create(const fs::path& dir, const CreateOptions& options)
{
    if (options.userPassword.empty() || options.rolePassword.empty())
        throw HostDbError("As senhas do usuário e do papel do banco de dados do host são "
                          "obrigatórias.");
    if (options.orders < 0 || options.boxes < 0)
        throw HostDbError("O número de pedidos e de caixas não pode ser negativo.");
    if (fs::exists(dir) && !fs::is_directory(dir))
        throw HostDbError("\"" + dir.string() + "\" existe e não é uma pasta.");
    for (const auto& file : hostFiles(dir)) {
        if (fs::exists(file))
            throw HostDbError("A pasta \"" + dir.string()
                              + "\" já contém um banco de dados do host Kavro (\""
                              + file.filename().string() + "\"); nada foi alterado.");
    }
    makePrivateFolder(dir);
    // The settings need a path that works from any working directory: ./host given in /srv becomes
    // /srv/host.
    const fs::path absolute = fs::absolute(dir).lexically_normal();

    // Set up only after the loop above found none of these names in use, since its destructor
    // deletes them by name.
    PartialFiles partial(absolute);
    createFiles(absolute);
    fill(absolute, options);

    Settings settings;
    settings.set("SERVER NAME", (absolute / kMainFile).string());
    settings.set("USER NAME", kUserName);
    settings.set("PASSWORD", options.userPassword);
    settings.set("ROLE NAME", kRoleName);
    settings.set("ROLE PASSWORD", options.rolePassword);
    settings.set("HOST EXTENSION", (options.extension.empty() ? extensionFile() : options.extension).string());
    settings.write(absolute / kSettingsFile);
    // Comes last, so that a failure to write the settings also clears the database files.
    partial.keep();
}

void setHostSetting(const fs::path& dir, const std::string& name, const std::string& value)
{
    const fs::path mainFile = dir / kMainFile;
    if (!fs::is_regular_file(mainFile))
        throw HostDbError("A pasta \"" + dir.string()
                          + "\" não é um banco de dados do host Kavro: falta o arquivo "
                          + kMainFile + ".");
    Connection db = openFile(mainFile, SQLITE_OPEN_READWRITE);
    prepareConnection(db.get());
    if (value.empty()) {
        sql::Statement remove(db.get(), "delete from main.host_setting where name = ?1");
        remove.bind(1, name).run();
        return;
    }
    // excluded.value is the value this insert brought, so a name already present takes the new one
    // and keeps a single row.
    sql::Statement write(db.get(), "insert into main.host_setting (name, value) values (?1, ?2) "
                                   "on conflict (name) do update set value = excluded.value");
    write.bind(1, name).bind(2, value).run();
}

} // namespace kavro::hostdb
