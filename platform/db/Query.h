#pragma once
#include "Field.h"
#include "SqlParser.h"
#include "Statement.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace kavro::db {

class Database;
class DriverStatement;
class Session;

// A statement with named parameters on a database named by its alias. Opening fetches every
// row into memory; rows can be appended (written at once through the insert statement) and
// edited in memory without being written back. Prepared statements are kept between openings,
// so a query run in a loop is prepared once.
class Query : public QObject {
    Q_OBJECT
public:
    explicit Query(QObject* parent = nullptr);
    Query(const QString& databaseName, QObject* parent = nullptr);
    ~Query() override;

    void setSession(Session& session) { session_ = &session; }
    const QString& databaseName() const { return databaseName_; }
    void setDatabaseName(const QString& name);

    // The statement: its Oracle lines, and the SQLite form where one exists.
    const QStringList& sql() const { return statement_.lines; }
    void setSql(const QStringList& lines);
    void setStatement(const Statement& statement);
    // The insert statement through which appended rows are written.
    void setInsertStatement(const Statement& statement);

    // Parameters by name, case-insensitive; a name used twice in the text receives one value.
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;
    QStringList paramNames() const { return parsedOracle_.names; }

    void open();
    void close();
    void execSQL();
    bool active() const { return active_; }

    // Rows fetched by the last opening.
    int recordCount() const { return rowCount_; }
    bool isEmpty() const { return rowCount_ == 0; }
    bool eof() const { return current_ >= recordCount(); }
    int recNo() const { return current_; }
    void first() { setRecNo(0); }
    void next() { setRecNo(current_ + 1); }
    void setRecNo(int row);

    const std::vector<FieldDef>& fields() const { return fields_; }
    int fieldIndex(const QString& name) const; // -1 when absent
    // The named field of the current row; an unknown name raises EDatabaseError.
    Field fieldByName(const QString& name) const;
    QVariant value(int row, int column) const;

    // Appends a row whose fields take `values` by name, writes it at once through the insert
    // statement (its parameters named after the fields) and makes it the current row.
    void appendRecord(const QVariantHash& values);
    // Changes a value in memory only; the database is not written.
    void setValue(int row, int column, const QVariant& value);

    std::function<void(Query&)> afterOpen;

    // Called by the database.
    void releaseStatements();
    void databaseDestroyed();

signals:
    void opened();
    void closed();
    void rowAppended(int row);
    void valueChanged(int row, int column);
    void currentChanged(int row);

private:
    struct Prepared {
        DriverConnection* connection = nullptr; // the connection the statements belong to
        QString source;
        QString label; // how messages name the statement
        ParsedSql parsed;
        QStringList keys; // the parameter names in lower case, by position
        std::vector<std::unique_ptr<DriverStatement>> statements; // prepared so far
        qsizetype nextOffset = 0; // where the text not yet prepared starts
        bool complete = false;    // every statement of the text is prepared
    };

    Database& database();
    // The query's name, else the statement's, else the start of its text.
    QString label(const Statement& statement) const;
    Prepared& prepare(Prepared& cache, const Statement& statement);
    DriverStatement* statementAt(Prepared& prepared, std::size_t index);
    // Refuses a statement whose placeholders the named parameters cannot all reach.
    static void checkPlaceholders(const Prepared& prepared, DriverStatement& statement);
    bool hasStatementAfter(const Prepared& prepared, std::size_t index) const;
    void bind(const Prepared& prepared, DriverStatement& statement, const QVariantHash& values) const;
    void runAll(Prepared& prepared, const QVariantHash& values, bool collectRows);
    void runEach(Prepared& prepared, const QVariantHash& values, bool collectRows, bool block);
    void runWhole(Prepared& prepared, const QVariantHash& values, bool collectRows);
    void fetchRows(DriverStatement& statement);

    Session* session_ = nullptr;
    QString databaseName_;
    Database* database_ = nullptr;

    Statement statement_;
    ParsedSql parsedOracle_;
    Statement insertStatement_;
    QVariantHash params_; // keys in lower case
    Prepared prepared_;
    Prepared preparedInsert_;

    bool active_ = false;
    std::vector<FieldDef> fields_;
    // The rows one after the other, fields_.size() values each: one block of memory for all of
    // them, however many there are.
    std::vector<QVariant> values_;
    int rowCount_ = 0;
    int current_ = 0;
};

} // namespace kavro::db
