// The predicate and the in-place edits of the query text.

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

} // namespace
} // namespace kavro::lookup
