#pragma once
#include "Dialect.h"

#include <QString>
#include <QStringList>

namespace kavro::db {

// A statement as the module keeps it: the Oracle text line by line, and the SQLite and
// PostgreSQL forms where those need another text (empty otherwise).
struct Statement {
    QStringList lines = {};
    QString sqlite = {};
    QString postgresql = {};
    // The name it is kept under (empty for a text made on the spot), for the messages.
    QString name = {};

    QString textFor(Dialect dialect) const;
};

// Reads `<dir>/<name>.sql` and, when present, `<dir>/sqlite/<name>.sql` and
// `<dir>/postgresql/<name>.sql` from the resources
// (`dir` like ":/kavro_session/sql"). A missing Oracle text raises EDatabaseError.
Statement loadStatement(const QString& dir, const QString& name);

} // namespace kavro::db
