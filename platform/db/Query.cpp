/*
 * Runs SQL texts of one or more statements with named parameters and holds the resulting rows in
 * memory. open(), execSQL() and appendRecord() share one path: prepare() fills or reuses a cache
 * for the current connection, then runAll() binds values and steps the statements, gathering rows
 * only for open(). The cache grows during a text's first run, as each statement is reached. The
 * database is looked up by name at first use and the query registers with it, so a change of name
 * or the database's end must drop both the statements and the pointer.
 */
#include "Query.h"

#include "Database.h"
#include "DatabaseError.h"
#include "LockGroup.h"
#include "Session.h"

namespace kavro::db {

namespace {
QString key(const QString& name)
{
    return name.toLower();
}

QString foreignPlaceholder(const QString& label, const QString& placeholder)
{
    return QStringLiteral("%1: o parâmetro %2 do comando não tem a forma :nome").arg(label, placeholder);
}
} // namespace

Query::Query(QObject* parent) : QObject(parent), session_(&defaultSession()) {}

Query::Query(const QString& databaseName, QObject* parent) : Query(parent)
{
    databaseName_ = databaseName;
}

Query::~Query()
{
    releaseStatements();
    if (database_)
        database_->unregisterQuery(this);
}

void Query::setDatabaseName(const QString& name)
{
    // The statements belong to the old database's connection, so they go before the pointer does;
    // the new name is looked up at the next run.
    close();
    releaseStatements();
    if (database_)
        database_->unregisterQuery(this);
    database_ = nullptr;
    databaseName_ = name;
}

void Query::setSql(const QStringList& lines)
{
    Statement statement;
    statement.lines = lines;
    setStatement(statement);
}

// Only the Oracle text is parsed here, for paramNames(); prepare() chooses and parses the form for
// the connection's dialect. Emptying the cache is what makes the next run see the new text.
void Query::setStatement(const Statement& statement)
{
    close();
    statement_ = statement;
    parsedOracle_ = parseSql(statement_.lines.join(QLatin1Char('\n')));
    prepared_ = Prepared{};
}

void Query::setInsertStatement(const Statement& statement)
{
    insertStatement_ = statement;
    preparedInsert_ = Prepared{};
}

void Query::setParam(const QString& name, const QVariant& value)
{
    params_.insert(key(name), value);
}

QVariant Query::param(const QString& name) const
{
    return params_.value(key(name));
}

Database& Query::database()
{
    if (!database_) {
        database_ = &session_->find(databaseName_);
        database_->registerQuery(this);
    }
    return *database_;
}

QString Query::label(const Statement& statement) const
{
    if (!objectName().isEmpty())
        return objectName();
    if (!statement.name.isEmpty())
        return statement.name;
    constexpr qsizetype shown = 60;
    const QString text = statement.lines.join(QLatin1Char(' ')).simplified();
    return text.size() > shown ? text.left(shown) + QStringLiteral("...") : text;
}

Query::Prepared& Query::prepare(Prepared& cache, const Statement& statement)
{
    Database& db = database();
    DriverConnection& connection = db.connection();
    // A cache whose first statement was refused holds none and so is built again. So is one made
    // for another connection, whose statements and dialect may not fit this one.
    const bool fresh = cache.statements.empty() || cache.connection != &connection;
    if (fresh) {
        cache = Prepared{};
        cache.source = statement.textFor(connection.dialect());
    }
    if (db.statementMonitor)
        db.statementMonitor(cache.source);
    if (!fresh)
        return cache;
    cache.parsed = parseSql(cache.source);
    cache.label = label(statement);
    if (!cache.parsed.unnamed.isEmpty()) {
        const QString message = foreignPlaceholder(cache.label, cache.parsed.unnamed.first());
        cache = Prepared{};
        throw EDatabaseError(message);
    }
    for (const QString& name : cache.parsed.names)
        cache.keys << key(name);
    // statementAt() prepares through this pointer, so it must be set first.
    cache.connection = &connection;
    if (!statementAt(cache, 0)) {
        const QString message = QStringLiteral("%1: comando SQL vazio").arg(cache.label);
        cache = Prepared{};
        throw EDatabaseError(message);
    }
    return cache;
}

// A statement of a text is prepared when the run reaches it, so that it may name a table an
// earlier statement of the same text creates.
DriverStatement* Query::statementAt(Prepared& prepared, std::size_t index)
{
    while (prepared.statements.size() <= index && !prepared.complete) {
        // The driver moves nextOffset past the statement it prepares. If statement 0 is stored and
        // statement 1 refused, the cache still counts as prepared, so without a return to start
        // the next run would go from 0 straight to what follows 1.
        const qsizetype start = prepared.nextOffset;
        auto next = prepared.connection->prepare(prepared.parsed.text, prepared.nextOffset);
        if (next) {
            try {
                checkPlaceholders(prepared, *next);
            } catch (...) {
                prepared.nextOffset = start; // refused again on the next run, never skipped
                throw;
            }
            prepared.statements.push_back(std::move(next));
        } else {
            prepared.complete = true;
        }
    }
    return index < prepared.statements.size() ? prepared.statements[index].get() : nullptr;
}

void Query::checkPlaceholders(const Prepared& prepared, DriverStatement& statement)
{
    // a placeholder the parser did not turn into a name (SQLite's @name or $name, say) would run
    // with NULL or with another parameter's value: the statement is refused instead
    const int count = statement.parameterCount();
    // The parser wrote ?1, ?2 and so on, so position 2 must carry the name "?2". An empty name
    // passes: in SQLite a statement using only ?3 still counts three positions, the first two
    // nameless.
    for (int position = 1; position <= count; ++position) {
        const QString written = statement.parameterName(position);
        if (!written.isEmpty() && written != QLatin1Char('?') + QString::number(position))
            throw EDatabaseError(foreignPlaceholder(prepared.label, written));
    }
    if (count > prepared.keys.size())
        throw EDatabaseError(QStringLiteral("%1: o comando tem %2 parâmetros, mas só %3 na forma :nome")
                                 .arg(prepared.label)
                                 .arg(count)
                                 .arg(prepared.keys.size()));
}

// Answers without preparing, since the next statement may need a table that this one has yet to
// create. What trails the last statement does not count: "SELECT 1; -- end" is no block.
bool Query::hasStatementAfter(const Prepared& prepared, std::size_t index) const
{
    if (prepared.statements.size() > index + 1)
        return true;
    return !prepared.complete && !isBlankSql(QStringView(prepared.parsed.text).mid(prepared.nextOffset));
}

void Query::bind(const Prepared& prepared, DriverStatement& statement, const QVariantHash& values) const
{
    // The reset comes first because SQLite takes no bindings for a statement still being stepped.
    statement.reset();
    const int count = statement.parameterCount();
    for (int position = 1; position <= count; ++position) {
        // Numbers run through the whole text, so ?2 takes keys[1] in whichever statement it
        // stands. A name set to a null value is found and bound; only a name never set is refused.
        const auto found = values.constFind(prepared.keys[position - 1]);
        if (found == values.constEnd())
            throw EDatabaseError(QStringLiteral("%1: parâmetro '%2' sem valor").arg(prepared.label, prepared.parsed.names[position - 1]));
        statement.bind(position, *found);
    }
}

void Query::runAll(Prepared& prepared, const QVariantHash& values, bool collectRows)
{
    // A text becomes complete only when a run has looked past its last statement, so a block's
    // first run goes through runEach() and later ones may take runWhole(). A lone statement gets
    // no block. When the run throws, the lock group is not told.
    const bool block = hasStatementAfter(prepared, 0);
    if (block && prepared.complete && prepared.connection->runsBlocksWhole())
        runWhole(prepared, values, collectRows);
    else
        runEach(prepared, values, collectRows, block);
    if (LockGroup* group = database().lockGroup())
        group->statementEnded();
}

// The statements one by one, each prepared when the run reaches it; a block between beginBlock
// and commitBlock.
void Query::runEach(Prepared& prepared, const QVariantHash& values, bool collectRows, bool block)
{
    DriverConnection& connection = *prepared.connection;
    if (block)
        connection.beginBlock();
    try {
        for (std::size_t i = 0; DriverStatement* statement = statementAt(prepared, i); ++i) {
            bind(prepared, *statement, values);
            // Rows are kept from the last statement only; those of the others are stepped through
            // and dropped.
            if (collectRows && !hasStatementAfter(prepared, i))
                fetchRows(*statement);
            else
                while (statement->step()) {
                }
            statement->reset();
        }
        if (block)
            connection.commitBlock();
    } catch (...) {
        for (auto& statement : prepared.statements)
            statement->reset();
        if (block) {
            try {
                connection.rollbackBlock();
            } catch (const EDatabaseError&) {
                // the block's own error is the one to report
            }
        }
        throw;
    }
}

// A block whose statements are all prepared, run as one unit by the driver. (The first run of a
// text goes statement by statement: a statement is prepared only once those before it have run.)
void Query::runWhole(Prepared& prepared, const QVariantHash& values, bool collectRows)
{
    std::vector<DriverStatement*> statements;
    for (const auto& statement : prepared.statements)
        statements.push_back(statement.get());
    try {
        // All are bound before any runs, so a missing value is raised with nothing executed. In
        // runEach() it shows only when its statement is reached, after earlier ones have run.
        for (DriverStatement* statement : statements)
            bind(prepared, *statement, values);
        prepared.connection->runBlock(statements);
        if (collectRows)
            fetchRows(*statements.back());
    } catch (...) {
        for (DriverStatement* statement : statements)
            statement->reset();
        throw;
    }
    for (DriverStatement* statement : statements)
        statement->reset();
}

void Query::fetchRows(DriverStatement& statement)
{
    const int columns = statement.columnCount();
    std::vector<std::optional<FieldKind>> declared(columns);
    fields_.clear();
    fields_.reserve(columns);
    for (int c = 0; c < columns; ++c) {
        declared[c] = statement.declaredKind(c);
        fields_.push_back(FieldDef{statement.columnName(c), declared[c].value_or(FieldKind::String)});
    }
    values_.clear();
    rowCount_ = 0;
    while (statement.step()) {
        for (int c = 0; c < columns; ++c)
            values_.push_back(statement.value(c, declared[c]));
        ++rowCount_;
    }
    // a column of an expression declares nothing: its values tell what it holds
    for (int c = 0; c < columns; ++c) {
        if (declared[c])
            continue;
        // The first non-null value decides: NULL, NULL, then a double 2.5 makes the column Float.
        // A column holding only nulls keeps the String it was given above.
        for (int row = 0; row < rowCount_; ++row) {
            const QVariant& value = values_[std::size_t(row) * columns + c];
            if (value.isNull())
                continue;
            const int type = value.typeId();
            fields_[c].kind = type == QMetaType::Double      ? FieldKind::Float
                              : type == QMetaType::QDateTime ? FieldKind::DateTime
                              : type == QMetaType::QByteArray ? FieldKind::Blob
                                                              : FieldKind::String;
            break;
        }
    }
}

void Query::open()
{
    if (active_)
        return;
    // The query becomes active only after the run, so a statement that fails leaves it closed.
    // afterOpen is called before opened() is emitted and already finds the rows, with the first
    // one current.
    runAll(prepare(prepared_, statement_), params_, true);
    active_ = true;
    current_ = 0;
    if (afterOpen)
        afterOpen(*this);
    emit opened();
}

void Query::close()
{
    if (!active_)
        return;
    active_ = false;
    values_.clear();
    rowCount_ = 0;
    fields_.clear();
    current_ = 0;
    emit closed();
}

void Query::execSQL()
{
    runAll(prepare(prepared_, statement_), params_, false);
}

void Query::setRecNo(int row)
{
    // The upper bound is recordCount(), not the last row, because that position is the end. With 3
    // rows, next() from 2 gives 3, where eof() is true; a further next() changes and signals
    // nothing.
    const int bounded = std::clamp(row, 0, recordCount());
    if (bounded == current_)
        return;
    current_ = bounded;
    emit currentChanged(current_);
}

int Query::fieldIndex(const QString& name) const
{
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

Field Query::fieldByName(const QString& name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw EDatabaseError(QStringLiteral("%1: Campo '%2' não encontrado").arg(objectName(), name));
    return Field(fields_[index], eof() ? QVariant() : value(current_, index));
}

QVariant Query::value(int row, int column) const
{
    if (row < 0 || row >= recordCount() || column < 0 || column >= static_cast<int>(fields_.size()))
        return {};
    // Values lie row by row: with 4 columns, row 2, column 1 is at 2 * 4 + 1 = 9.
    return values_[std::size_t(row) * fields_.size() + column];
}

void Query::appendRecord(const QVariantHash& values)
{
    if (!active_)
        throw EDatabaseError(QStringLiteral("%1: não é possível incluir com a consulta fechada").arg(objectName()));
    if (insertStatement_.lines.isEmpty())
        throw EDatabaseError(QStringLiteral("%1: nenhum comando de inclusão definido").arg(objectName()));
    QVariantHash byKey;
    for (auto it = values.begin(); it != values.end(); ++it)
        byKey.insert(key(it.key()), it.value());
    // The database comes first: if the insert throws, the rows in memory are unchanged.
    runAll(prepare(preparedInsert_, insertStatement_), byKey, false);

    // One value for each field, in field order, keeps the array in step with fields_; a field
    // missing from values gets an invalid QVariant. With 3 rows, the new one takes index 3 and the
    // count becomes 4.
    for (const FieldDef& field : fields_)
        values_.push_back(byKey.value(key(field.name)));
    current_ = rowCount_++;
    emit rowAppended(current_);
    emit currentChanged(current_);
}

void Query::setValue(int row, int column, const QVariant& value)
{
    if (row < 0 || row >= recordCount() || column < 0 || column >= static_cast<int>(fields_.size()))
        throw EDatabaseError(QStringLiteral("%1: linha ou coluna inexistente").arg(objectName()));
    values_[std::size_t(row) * fields_.size() + column] = value;
    emit valueChanged(row, column);
}

void Query::releaseStatements()
{
    prepared_ = Prepared{};
    preparedInsert_ = Prepared{};
}

void Query::databaseDestroyed()
{
    // The pointer is cleared so that the destructor does not call a database that is gone; a later
    // run looks the name up again.
    releaseStatements();
    database_ = nullptr;
}

} // namespace kavro::db
