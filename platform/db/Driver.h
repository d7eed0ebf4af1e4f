#pragma once
// The driver interface under Database and Query: one implementation per database product.

#include "Dialect.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <span>

namespace kavro::db {

// The kind of value a result column holds, as the module reads it: numbers are always floating
// point, dates are date-times, everything else is text.
enum class FieldKind { String, Float, DateTime, Blob };

// One prepared statement, bound by position (1-based) and stepped row by row.
class DriverStatement {
public:
    virtual ~DriverStatement() = default;
    virtual int parameterCount() const = 0;
    // The placeholder at `position` as the statement's text writes it ("?1"), when the driver can
    // tell; empty otherwise.
    virtual QString parameterName(int /*position*/) const { return {}; }
    virtual void bind(int position, const QVariant& value) = 0;
    // Runs to the next row; false when the statement is done. Raises EDatabaseError.
    virtual bool step() = 0;
    virtual void reset() = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    // The kind declared for the column; std::nullopt-like String fallback decided by the value.
    virtual std::optional<FieldKind> declaredKind(int column) const = 0;
    // The value of the current row: null, double, QString, QDateTime or QByteArray.
    virtual QVariant value(int column, std::optional<FieldKind> kind) const = 0;
};

class DriverConnection {
public:
    virtual ~DriverConnection() = default;
    virtual Dialect dialect() const = 0;
    // Prepares one statement of `sql` starting at `offset`; `offset` moves past it. Returns null
    // when only blanks or comments are left.
    virtual std::unique_ptr<DriverStatement> prepare(const QString& sql, qsizetype& offset) = 0;
    // All or nothing for a block of statements that writes. A block takes the database's write
    // lock as it starts, so that it waits for another writer (as long as the connection's busy
    // time-out allows) instead of failing at its first write after it has read.
    virtual void beginBlock() = 0;
    virtual void commitBlock() = 0;
    virtual void rollbackBlock() = 0;
    // One lock for a group of statements that mostly read. A database that locks per statement
    // (SQLite's files) takes its locks once for the group instead of once per statement; one that
    // needs nothing of the kind (a server) does nothing. Nothing of a group is ever undone: what
    // its statements wrote stays written.
    virtual void beginGroup() {}
    virtual void endGroup() {}
    // Whether runBlock can run a block's statements as one unit.
    virtual bool runsBlocksWhole() const { return false; }
    // Runs a block of statements prepared on this connection and bound, all or nothing, as one
    // unit: a server gets them, with the transaction's start and end, in one round trip instead
    // of one each. Each statement keeps its result for step() to read. On an error the block is
    // undone and the first statement's error raised, as beginBlock, step and rollbackBlock would.
    virtual void runBlock(std::span<DriverStatement* const> /*statements*/) {}
};

} // namespace kavro::db
