#include "SqliteErrors.h"

#include "platform/db/DatabaseError.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <sqlite3.h>

namespace kavro::db {

namespace {

struct AttachedFile {
    QString schema;
    QString file;
};

// The files behind the connection's schemas; temporary and in-memory ones have none.
QList<AttachedFile> attachedFiles(sqlite3* db)
{
    QList<AttachedFile> files;
    for (int i = 0;; ++i) {
        const char* schema = sqlite3_db_name(db, i);
        if (!schema)
            break;
        const char* file = sqlite3_db_filename(db, schema);
        if (file && *file)
            files.append({QString::fromUtf8(schema), QString::fromUtf8(file)});
    }
    return files;
}

QString quotedList(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted << QLatin1Char('"') + name + QLatin1Char('"');
    return quoted.join(QStringLiteral(", "));
}

// Files the connection can only read: SQLite opens a file it may not write read-only, and
// says so only when a statement tries to write.
QStringList readOnlyFiles(sqlite3* db)
{
    QStringList names;
    for (const AttachedFile& attached : attachedFiles(db)) {
        if (sqlite3_db_readonly(db, attached.schema.toUtf8().constData()) == 1 || !QFileInfo(attached.file).isWritable())
            names << attached.file;
    }
    return names;
}

// Folders of the connection's files in which no journal can be made.
QStringList readOnlyFolders(sqlite3* db)
{
    QStringList names;
    for (const AttachedFile& attached : attachedFiles(db)) {
        const QString folder = QFileInfo(attached.file).absolutePath();
        if (!names.contains(folder) && !QFileInfo(folder).isWritable())
            names << folder;
    }
    return names;
}

QString mainFile(sqlite3* db)
{
    const char* file = sqlite3_db_filename(db, "main");
    return file && *file ? QString::fromUtf8(file) : QStringLiteral("(em memória)");
}

} // namespace

void throwSqliteError(sqlite3* db, int rc, const QString& message)
{
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY)
        throw EDatabaseBusy();
    if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN) {
        // a journal that cannot be made beside its file: the folder is closed to writing
        const QStringList folders = readOnlyFolders(db);
        if (!folders.isEmpty())
            throw EDatabaseError(QStringLiteral("Não é possível gravar na pasta %1 do banco de dados: o usuário não "
                                                "tem permissão de escrita nela. Dê essa permissão e tente de novo (%2).")
                                     .arg(quotedList(folders), message));
        const QStringList files = readOnlyFiles(db);
        if (!files.isEmpty())
            throw EDatabaseError(QStringLiteral("O arquivo %1 do banco de dados só pode ser lido: o usuário não tem "
                                                "permissão de escrita nele. Dê essa permissão e tente de novo (%2).")
                                     .arg(quotedList(files), message));
    }
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        throw EDatabaseError(QStringLiteral("O banco de dados \"%1\" está danificado: um de seus arquivos não pôde ser "
                                            "lido. Verifique-o com kavro-hostdb verificar e restaure-o de uma cópia de "
                                            "segurança (%2).")
                                 .arg(QDir::toNativeSeparators(QFileInfo(mainFile(db)).absolutePath()), message));
    throw EDatabaseError(message);
}

} // namespace kavro::db
