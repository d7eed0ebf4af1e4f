#pragma once
// Values between the module and a PostgreSQL server, in the server's text format: results read
// as the module reads every database (numbers as floating point, dates and timestamps as
// date-times, bytea as bytes, everything else as text), parameters written as the server parses
// them.

#include "platform/db/Driver.h"

#include <QByteArray>
#include <QVariant>

namespace kavro::db {

// The kind a column of this type OID holds.
FieldKind pgFieldKind(unsigned int typeOid);

// A result value in the server's text format; `dateStyle` is the session's DateStyle setting
// ("ISO, MDY" and the like), which decides how dates come back as text.
QVariant pgValue(unsigned int typeOid, const char* text, int length, const QString& dateStyle);

// A parameter value: text for the server to parse, or raw bytes (binary format) for a byte array.
struct PgParam {
    bool null = true;
    bool binary = false;
    QByteArray data;
};
PgParam pgParam(const QVariant& value);

} // namespace kavro::db
