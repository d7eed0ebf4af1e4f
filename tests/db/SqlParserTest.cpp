/*
 * Checks how parseSql() turns :name parameters into numbered placeholders and lists their names in
 * order of first use. One test body runs over a table of cases, so a new rule is covered by adding
 * a row. Where no names are expected, the text must come back unchanged.
 */
#include "platform/db/SqlParser.h"

#include <gtest/gtest.h>

using kavro::db::parseSql;

struct ParserCase {
    const char* sql;
    const char* text;
    std::vector<QString> names;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the SQL for a case
// instead of the raw bytes of the struct.
void PrintTo(const ParserCase& c, std::ostream* os)
{
    *os << c.sql;
}

class SqlParserCases : public testing::TestWithParam<ParserCase> {};

TEST_P(SqlParserCases, FindsOnlyRealParameters)
{
    const auto& c = GetParam();
    const auto parsed = parseSql(QString::fromUtf8(c.sql));
    EXPECT_EQ(parsed.text, QString::fromUtf8(c.text));
    EXPECT_EQ(parsed.names, QStringList(c.names.begin(), c.names.end()));
}

// In the third row :p and :P share ?1 under the spelling met first, so :q becomes ?2.
INSTANTIATE_TEST_SUITE_P(Table, SqlParserCases, testing::Values(
    ParserCase{"select * from t where a = :a", "select * from t where a = ?1", {"a"}},
    ParserCase{"select :1 from dual", "select ?1 from dual", {"1"}},
    ParserCase{"where x = :p and y = :P and z = :q", "where x = ?1 and y = ?1 and z = ?2", {"p", "q"}},
    ParserCase{"where s = ':lit' and t = :real", "where s = ':lit' and t = ?1", {"real"}},
    ParserCase{"where s = 'it''s :no' and t = :yes", "where s = 'it''s :no' and t = ?1", {"yes"}},
    ParserCase{"select \"a:b\" from t", "select \"a:b\" from t", {}},
    ParserCase{"select 1 -- :c\n, :d from t", "select 1 -- :c\n, ?1 from t", {"d"}},
    ParserCase{"select /* :c */ :d", "select /* :c */ ?1", {"d"}},
    ParserCase{"select x::text, :y", "select x::text, ?1", {"y"}},
    ParserCase{"begin v := :n; end;", "begin v := ?1; end;", {"n"}},
    ParserCase{"select sequencial_pedido from p where p.sequencial_pedido = :sequencial_pedido",
               "select sequencial_pedido from p where p.sequencial_pedido = ?1", {"sequencial_pedido"}},
    ParserCase{"select 'unterminated :x", "select 'unterminated :x", {}}));
