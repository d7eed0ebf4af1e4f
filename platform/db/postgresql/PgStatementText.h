#pragma once
// Cuts a text of statements into the single statements a PostgreSQL server prepares, and turns
// the numbered placeholders the parser leaves (?1, ?2 ...) into the server's ($1, $2 ...).

#include <QString>
#include <optional>
#include <vector>

namespace kavro::db {

struct PgStatementText {
    QString text;             // one statement, placeholders as $1 ... $k
    std::vector<int> numbers; // the text's placeholder number behind each $i (i from 1), in order
};

// The statement of `sql` that starts at `offset`, up to its closing ';' or the end of the text;
// `offset` moves past it. std::nullopt when only blanks, semicolons and comments are left.
// Nothing inside a string literal (also E'' and dollar-quoted), a quoted identifier or a
// comment ends a statement or is a placeholder. Each statement numbers its own placeholders
// from $1, in order of first use, because the server wants every $i it is given to be used.
std::optional<PgStatementText> nextPgStatement(const QString& sql, qsizetype& offset);

} // namespace kavro::db
