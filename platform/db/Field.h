#pragma once
#include "Driver.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace kavro::db {

// A result column of a query.
struct FieldDef {
    QString name;
    FieldKind kind = FieldKind::String;
};

// A field of the current row, read in the form the caller asks for. With no current row every
// field reads as null: empty text and 0. A field is a copy: it stays valid, and keeps the value
// it was read with, after its query moves on, closes, reopens or is gone.
class Field {
public:
    Field(FieldDef def, QVariant value) : def_(std::move(def)), value_(std::move(value)) {}

    const QString& name() const { return def_.name; }
    FieldKind kind() const { return def_.kind; }
    bool isNull() const { return value_.isNull() || !value_.isValid(); }

    QVariant asVariant() const { return value_; }
    QString asString() const;
    double asFloat() const;
    int asInteger() const;
    QDateTime asDateTime() const;

    // The same conversions for a bare value.
    static QString toString(const QVariant& value);
    static double toFloat(const QVariant& value);
    static int toInteger(const QVariant& value);

private:
    FieldDef def_;
    QVariant value_;
};

} // namespace kavro::db
