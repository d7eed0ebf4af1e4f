// The predicate and the in-place edits of the query text, and the text as each database runs it.

#include "LookupFixture.h"

#include "framework/lookup/LookupText.h"

#include <gtest/gtest.h>

namespace kavro::lookup {
namespace {

TEST(Predicado, BuildsEachComparisonWithTheValueAsOneLiteral)
{
    struct Case {
        const char* op;
        QString value;
        QString expected;
    };
    const std::vector<Case> cases{
        {"Contendo", QStringLiteral("ab"), QStringLiteral("LIKE '%ab%' ")},
        {"Iniciado", QStringLiteral(" \tab \r\n"), QStringLiteral("LIKE 'ab%' ")},
        {"Finalizado", QStringLiteral("ab"), QStringLiteral("LIKE '%ab' ")},
        {"=", QStringLiteral("O'Brien"), QStringLiteral("= 'O''Brien' ")},
        {"<>", QStringLiteral("'; drop table x; --"), QStringLiteral("<> '''; drop table x; --' ")},
        {">=", QStringLiteral("a_b%"), QStringLiteral(">= 'a_b%' ")},
        {"", QStringLiteral("x"), QStringLiteral(" 'x' ")},
        {"contendo", QStringLiteral("x"), QStringLiteral("contendo 'x' ")}, // word operators are exact
        // control characters never reach the statement: a NUL would end its text there
        {"Iniciado", QStringLiteral("mer") + QChar(0) + QStringLiteral("c\x01\tado"), QStringLiteral("LIKE 'mercado%' ")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(predicado(QString::fromLatin1(c.op), c.value), c.expected) << c.op;
}

TEST(LookupText, ConditionAndOrderReplaceTheirOwnLinesOnly)
{
    QStringList lines{"SELECT * FROM (", "select a from t", ")", whereAnchor(), orderAnchor()};
    replaceCondition(lines, conditionLine(QStringLiteral("a\"b"), CaseMode::Upper, QStringLiteral("Iniciado"),
                                          QStringLiteral("xç")));
    replaceOrder(lines, QStringLiteral("a"));
    replaceCondition(lines, conditionLine(QStringLiteral("a"), CaseMode::Exact, QStringLiteral("="), QStringLiteral("1")));
    replaceOrder(lines, QStringLiteral("b\""));
    EXPECT_EQ(lines, (QStringList{"SELECT * FROM (", "select a from t", ")", whereAnchor(), "WHERE \"a\" = '1' ",
                                  orderAnchor(), "ORDER BY \"b\"\"\""}));
}

class LookupTextOnTheDatabase : public test::OnEachBackend<test::LookupFixture> {};
KAVRO_ON_EACH_BACKEND(LookupTextOnTheDatabase);

// A lookup dialog's text, after a search and a click on a title, as the database runs it.
TEST_P(LookupTextOnTheDatabase, RunsWithItsSearchAndOrder)
{
    const auto run = [](const QStringList& lines) {
        db::Query query(QStringLiteral("Data_Base"));
        query.setObjectName(QStringLiteral("Query"));
        query.setStatement(lookupStatement(lines));
        query.open();
        EXPECT_EQ(query.sql(), lines) << "the text the dialog edits stays Oracle's";
        QStringList rows;
        for (query.first(); !query.eof(); query.next())
            rows << query.fieldByName("codigo_produto").asString();
        return rows;
    };
    QStringList lines{"SELECT * FROM (", "select codigo_produto, descricao, sequencial_produto from kavro_ven.produto", ")",
                      whereAnchor(), orderAnchor()};
    replaceCondition(lines, conditionLine("descricao", CaseMode::Upper, "Contendo", "o'"));
    EXPECT_EQ(run(lines), QStringList{}) << "an apostrophe is searched for as itself";

    replaceCondition(lines, conditionLine("descricao", CaseMode::Upper, "Contendo", "0 g"));
    replaceOrder(lines, "descricao");
    EXPECT_EQ(run(lines), (QStringList{"1003", "1002", "1001"})) << "170 g, 200 g, 500 g, by description";

    // a column of numbers is searched as the text of its numbers, in every case mode
    for (const CaseMode mode : {CaseMode::Upper, CaseMode::Lower, CaseMode::Exact}) {
        replaceCondition(lines, conditionLine("sequencial_produto", mode, "Finalizado", "3"));
        EXPECT_EQ(run(lines), QStringList{"1003"}) << int(mode);
    }
    replaceCondition(lines, conditionLine("sequencial_produto", CaseMode::Exact, ">=", "3"));
    EXPECT_EQ(run(lines), (QStringList{"1003", "2001"})) << "a comparison stays one of numbers";

    // a caller names the columns as Oracle keeps them, in capitals
    replaceCondition(lines, conditionLine("DESCRICAO", CaseMode::Upper, "Contendo", "0 g"));
    replaceOrder(lines, "DESCRICAO");
    EXPECT_EQ(run(lines), (QStringList{"1003", "1002", "1001"}));
}

} // namespace
} // namespace kavro::lookup
