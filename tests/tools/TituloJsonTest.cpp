// A title file's dates, as kavro-boleto reads them into the title.
#include "support/DayCountTable.h"

#include "TituloJson.h"
#include "platform/core/Convert.h"

#include <cmath>
#include <gtest/gtest.h>

using kavro::test::dayCountReadings;

// The PIX due date travels as a day count (whole days): it is the date the file gave, whatever
// the zone did at that date's midnight.
TEST(TituloJson, PixDueDateIsTheDayCountOfTheFilesDate)
{
    for (const auto& r : dayCountReadings()) {
        const std::string where = r.date.toString(Qt::ISODate).toStdString();
        const QByteArray json = QStringLiteral(R"({"Vencimento": "%1", "EmissaoQrCode": {"Vencimento": "%1"}})")
                                    .arg(r.date.toString(Qt::ISODate))
                                    .toUtf8();
        kavro::payments::TTitulo titulo;
        kavro::tools::LerTituloJson(json, titulo);
        EXPECT_EQ(titulo.Vencimento, r.date) << where;
        EXPECT_EQ(titulo.EmissaoQrCode().Vencimento, std::floor(r.days)) << where;
        const QDateTime lido = kavro::fromDays(titulo.EmissaoQrCode().Vencimento);
        EXPECT_EQ(lido.date(), r.date) << where;
        EXPECT_EQ(lido.time(), QTime(0, 0)) << where;
    }
}
