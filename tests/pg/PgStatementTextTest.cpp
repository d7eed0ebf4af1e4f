/*
 * Checks how nextPgStatement cuts SQL into statements and turns ?n marks into $n placeholders.
 * cutAll() passes the same offset back in until no statement is left and keeps each piece as a
 * Cut. One test compares the pieces, the other the renumbering.
 */
#include "platform/db/postgresql/PgStatementText.h"
#include "support/QtPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace kavro::db;

namespace {

struct Cut {
    QString text;
    // The entry at index i is the ?n that $(i+1) stands for, so {2, 1} sends parameter 2 as $1.
    std::vector<int> numbers;
};

std::vector<Cut> cutAll(const QString& sql)
{
    std::vector<Cut> cuts;
    qsizetype offset = 0;
    while (auto statement = nextPgStatement(sql, offset))
        cuts.push_back({statement->text.trimmed(), statement->numbers});
    // The offset has to reach the end even if only blanks or comments remain, or some text was
    // left unread.
    EXPECT_EQ(offset, sql.size());
    return cuts;
}

} // namespace

TEST(PgStatementText, CutsAtSemicolonsOutsideLiteralsNamesAndComments)
{
    struct Case {
        const char* what;
        QString sql;
        QStringList statements;
    };
    // A comment before a semicolon stays with its statement, while a piece made only of blanks or
    // comments yields none.
    const std::vector<Case> cases = {
        {"two statements", "select 1; select 2", {"select 1", "select 2"}},
        {"blanks, empty statements and a closing semicolon", " ;; select 1 ;\n ; ", {"select 1"}},
        {"a literal", "select 'a;b'; select 2", {"select 'a;b'", "select 2"}},
        {"a doubled quote inside a literal", "select 'it''s;'; select 2", {"select 'it''s;'", "select 2"}},
        {"an escape string", "select E'\\';x'; select 2", {"select E'\\';x'", "select 2"}},
        {"a quoted name", "select 1 \"a;b\"; select 2", {"select 1 \"a;b\"", "select 2"}},
        {"a line comment", "select 1 -- one; two\n; select 2", {"select 1 -- one; two", "select 2"}},
        {"nested block comments", "select 1 /* a /* b; */ c; */; select 2", {"select 1 /* a /* b; */ c; */", "select 2"}},
        {"a dollar-quoted body", "do $$ begin perform 1; end $$; select 2", {"do $$ begin perform 1; end $$", "select 2"}},
        {"a tagged dollar quote", "select $f$a;$$;b$f$; select 2", {"select $f$a;$$;b$f$", "select 2"}},
        {"a dollar inside a name is no quote", "select a$b; select 2", {"select a$b", "select 2"}},
        {"only a comment is left", "select 1; -- the end", {"select 1"}},
        {"nothing at all", "  -- nothing\n /* here */ ", {}},
    };
    for (const Case& c : cases) {
        QStringList statements;
        for (const Cut& cut : cutAll(c.sql))
            statements << cut.text;
        EXPECT_EQ(statements, c.statements) << c.what;
    }
}

TEST(PgStatementText, NumbersEachStatementsOwnPlaceholdersInOrderOfFirstUse)
{
    const auto cuts = cutAll("insert into t values (?2, ?1, ?2); select ?3::int, '?1', \"?1\" -- ?1\n; select 1");
    ASSERT_EQ(cuts.size(), 3u);
    // ?2 comes first and becomes $1, ?1 becomes $2, and the second ?2 reuses $1.
    EXPECT_EQ(cuts[0].text, "insert into t values ($1, $2, $1)");
    EXPECT_EQ(cuts[0].numbers, (std::vector<int>{2, 1}));
    // only the placeholder outside the literal, the name and the comment is one; a cast stays
    EXPECT_EQ(cuts[1].text, "select $1::int, '?1', \"?1\" -- ?1");
    // Numbering starts again in each statement, so ?3 is $1 here.
    EXPECT_EQ(cuts[1].numbers, (std::vector<int>{3}));
    EXPECT_TRUE(cuts[2].numbers.empty());
}
