/*
 * Pins down the number, text and date conversions behind PIX charges and the way a title's fields
 * reach the PIX records. The conversion tests run literal tables through free functions, with
 * amounts held as integers counting ten-thousandths. The record tests fill a TTitulo through the
 * references its accessors return, then read what the mapping functions and the payment query hand
 * back.
 */
#include <payments/pix_records/PixConversoes.h>
#include <payments/pix_records/TituloPix.h>
#include <kavro/payments/PixErro.h>

#include "support/DayCountTable.h"

#include <gtest/gtest.h>
#include <limits>

using namespace kavro::pix;
using kavro::slips::TTitulo;

TEST(PixRegistros, FixedPointRoundsTiesToEven)
{
    // 0.03125 and 0.09375 are exact in binary, so times 10000 they are true ties: 312.5 goes to
    // the even 312 and 937.5 to the even 938. Rounding halves up would give 313 for the first.
    // 1.23456 is no tie; 12345.6 simply goes to 12346.
    const std::pair<double, std::int64_t> casos[] = {
        {0.03125, 312}, {0.09375, 938}, {12.5, 125000}, {1.23456, 12346}, {-0.03125, -312},
        {0.0, 0},       {99999999.99, 999999999900},
    };
    for (const auto& [valor, esperado] : casos)
        EXPECT_EQ(ParaPontoFixo(valor), esperado) << valor;
    EXPECT_DOUBLE_EQ(DePontoFixo(125000), 12.5);
    EXPECT_DOUBLE_EQ(DePontoFixo(312), 0.0312);
}

TEST(PixRegistros, FixedPointRefusesWhatItCannotHold)
{
    // 1e15 times 10000 is 1e19, past the 64-bit limit of about 9.22e18, while the 9e14 below gives
    // 9e18 and fits. The largest double would itself become infinite when multiplied, yet must be
    // reported as out of range, so finiteness is judged on the amount as given.
    const std::pair<double, const char*> casos[] = {
        {std::numeric_limits<double>::quiet_NaN(), "Valor original inválido: nan"},
        {std::numeric_limits<double>::infinity(), "Valor original inválido: inf"},
        {-std::numeric_limits<double>::infinity(), "Valor original inválido: -inf"},
        {1e15, "Valor original fora do intervalo aceito: 1000000000000000"},
        {-1e15, "Valor original fora do intervalo aceito: -1000000000000000"},
        {std::numeric_limits<double>::max(), "Valor original fora do intervalo aceito: 1.7976931348623157e+308"},
    };
    for (const auto& [valor, mensagem] : casos) {
        try {
            const std::int64_t v = ParaPontoFixo(valor, QStringLiteral("Valor original"));
            ADD_FAILURE() << valor << " convertido em " << v;
        } catch (const EPixErro& e) {
            EXPECT_EQ(e.mensagem(), QString::fromUtf8(mensagem)) << valor;
        }
    }
    // the largest amounts that fit still convert
    EXPECT_EQ(ParaPontoFixo(900000000000000.0), 9000000000000000000);
    EXPECT_EQ(ParaPontoFixo(-900000000000000.0), -9000000000000000000);
}

TEST(PixRegistros, FixedPointTravelsAsTwoDecimalText)
{
    // Halves of a cent also go to the even neighbour: 350 is 3.5 cents and becomes 0.04, 250 is
    // 2.5 cents and becomes 0.02.
    const std::pair<std::int64_t, const char*> casos[] = {
        {125000, "12.50"}, {312, "0.03"}, {350, "0.04"}, {250, "0.02"}, {0, "0.00"}, {999999999900, "99999999.99"},
    };
    for (const auto& [valor, texto] : casos)
        EXPECT_EQ(PontoFixoParaTexto(valor), QString::fromLatin1(texto)) << valor;
    // The lowest value has no positive counterpart in 64 bits, so a conversion that flipped the
    // sign first would overflow here.
    EXPECT_EQ(PontoFixoParaTexto(std::numeric_limits<std::int64_t>::min()), QStringLiteral("-922337203685477.58"));
    // -0.004 rounds to zero and must lose its minus sign.
    EXPECT_EQ(PontoFixoParaTexto(-40), QStringLiteral("0.00"));
    EXPECT_EQ(TextoParaPontoFixo(QStringLiteral("12.50")), 125000);
    EXPECT_EQ(TextoParaPontoFixo(QStringLiteral("0.1")), 1000);
    // an answer beyond the fixed point reads as no amount instead of overflowing
    EXPECT_EQ(TextoParaPontoFixo(QStringLiteral("99999999999999999.00")), 0);
    // This text is exactly 2^63 - 1 ten-thousandths, which a double cannot hold, so parsing
    // through one would miss the expected value.
    EXPECT_EQ(TextoParaPontoFixo(QStringLiteral("922337203685477.5807")), std::numeric_limits<std::int64_t>::max());
}

TEST(PixRegistros, DocumentDigitsAndDayCountedDates)
{
    EXPECT_EQ(DigitosDocumento(QStringLiteral("529.982.247-25")), QStringLiteral("52998224725"));
    EXPECT_EQ(DigitosDocumento(QStringLiteral("CPF: --")), QString());
    // Day 0 is 30 December 1899; whole days count from there and the fraction is the time, so .75
    // of 24 hours is 18:00.
    EXPECT_EQ(DiasParaDataHora(0), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_EQ(DiasParaDataHora(45658.75), QDateTime(QDate(2025, 1, 1), QTime(18, 0)));
    EXPECT_DOUBLE_EQ(DataHoraParaDias(QDateTime(QDate(2025, 1, 1), QTime(18, 0))), 45658.75);
}

// A record keeps the workstation's reading: a day count reads back as that reading, and a PSP's
// payment time (an instant, in UTC or with its offset) counts as its local reading.
TEST(PixRegistros, DayCountedTimesAreTheWorkstationsReading)
{
    using kavro::test::sameDayCount;
    for (const auto& r : kavro::test::dayCountReadings()) {
        const std::string where = r.text().toStdString();
        // Checked before the skip below, so readings that the local clock never shows are covered
        // in this direction too.
        EXPECT_EQ(DiasParaDataHora(r.days).date(), r.date) << where;
        EXPECT_EQ(DiasParaDataHora(r.days).time(), r.time) << where;
        if (!r.seenLocally())
            continue; // no instant shows this reading here
        // Both forms below name the same instant, which has to be brought to local time before
        // counting. Where the local zone differs, counting the UTC or -03:00 wall clock would
        // shift the result by that difference.
        const QDateTime instante = QDateTime(r.date, r.time).toUTC();
        EXPECT_TRUE(sameDayCount(r.days, DataHoraParaDias(instante))) << where << " from UTC";
        EXPECT_TRUE(sameDayCount(r.days, DataHoraParaDias(instante.toOffsetFromUtc(-3 * 3600)))) << where << " from -03:00";
    }
}

TEST(PixRegistros, FreshTitleUsesNoPix)
{
    TTitulo t;
    EXPECT_EQ(t.EmissaoQrCode().Gerar, 0);
    EXPECT_EQ(t.EmissaoQrCode().CodigoBanco, 0.0);
    EXPECT_TRUE(t.EmissaoQrCode().TXID.isEmpty());
    EXPECT_FALSE(t.EmissaoQrCode().AlterarValor);
    EXPECT_TRUE(t.QRCodePix().QrCode.isEmpty());
}

TEST(PixRegistros, RecordsCopyEveryFieldFromTheTitle)
{
    TTitulo t;
    // A reference into the title, so these writes are what the mapping functions read. Within each
    // record no two compared fields of a type share a value, so a swapped assignment shows up.
    auto& e = t.EmissaoQrCode();
    e.ChavePIX = QStringLiteral("k"); e.RecebedorNome = QStringLiteral("n"); e.RecebedorCEP = QStringLiteral("c");
    e.RecebedorCidade = QStringLiteral("ci"); e.RecebedorUF = QStringLiteral("uf"); e.Ambiente = 2; e.TimeOut = 3;
    e.CodigoBanco = 341; e.ClientID = QStringLiteral("id"); e.ClientSecret = QStringLiteral("s");
    e.ArqChavePrivada = QStringLiteral("key"); e.ArqCertificado = QStringLiteral("crt");
    e.CompradorDocumento = QStringLiteral("doc"); e.CompradorNome = QStringLiteral("nome"); e.Vencimento = 45000;
    e.DiasPagarAposVenc = 4; e.ValorOriginal = 5; e.ValorAbatimento = 99; e.MultaModaliade = 1; e.MultaValorPerc = 6;
    e.JurosModaliade = 7; e.JurosValorPerc = 8; e.DescontoModaliade = 3; e.DescontoValorPerc = 9;
    e.TempoExpiracao = 10; e.AlterarValor = true; e.TXID = QStringLiteral("tx"); e.idLocation = QStringLiteral("11");
    e.Location = QStringLiteral("loc");

    const TConfiguracaoPix c = ConfiguracaoDoTitulo(e);
    EXPECT_EQ(c.ChavePIX, QStringLiteral("k")); EXPECT_EQ(c.RecebedorNome, QStringLiteral("n"));
    EXPECT_EQ(c.RecebedorCEP, QStringLiteral("c")); EXPECT_EQ(c.RecebedorCidade, QStringLiteral("ci"));
    EXPECT_EQ(c.RecebedorUF, QStringLiteral("uf")); EXPECT_EQ(c.Ambiente, 2); EXPECT_EQ(c.TimeOut, 3);
    EXPECT_EQ(c.CodigoBanco, 341.0); EXPECT_EQ(c.ClientID, QStringLiteral("id")); EXPECT_EQ(c.ClientSecret, QStringLiteral("s"));
    EXPECT_EQ(c.ArqChavePrivada, QStringLiteral("key")); EXPECT_EQ(c.ArqCertificado, QStringLiteral("crt"));

    const TCobranca b = CobrancaDoTitulo(e);
    EXPECT_EQ(b.CompradorDocumento, QStringLiteral("doc")); EXPECT_EQ(b.CompradorNome, QStringLiteral("nome"));
    EXPECT_EQ(b.Vencimento, 45000.0); EXPECT_EQ(b.DiasPagarAposVenc, 4); EXPECT_EQ(b.ValorOriginal, 5.0);
    EXPECT_EQ(b.MultaModaliade, 1); EXPECT_EQ(b.MultaValorPerc, 6.0); EXPECT_EQ(b.JurosModaliade, 7);
    EXPECT_EQ(b.JurosValorPerc, 8.0); EXPECT_EQ(b.DescontoModaliade, 3); EXPECT_EQ(b.DescontoValorPerc, 9.0);
    EXPECT_EQ(b.TempoExpiracao, 10); EXPECT_TRUE(b.AlterarValor); EXPECT_EQ(b.QR_TXID, QStringLiteral("tx"));
    EXPECT_EQ(b.QR_IDLOCATION, QStringLiteral("11")); EXPECT_EQ(b.QR_LOCATION, QStringLiteral("loc"));
}

TEST(PixRegistros, FreedPaymentQueryLeavesTheTitlesResultIntact)
{
    TTitulo t;
    t.EmissaoQrCode().Gerar = 1;
    t.EmissaoQrCode().idLocation = QStringLiteral("0");  // no location query, no charge id: no request at all
    t.QRCodePix().idLocation = QStringLiteral("7");
    t.QRCodePix().Location = QStringLiteral("pix.psp.test/qr/v2/x");
    {
        // The query owns its QrCodePIX, filled from the title's result: writing to it and freeing
        // it at the end of this block must not reach the title.
        std::unique_ptr<TConsultaImediata> consulta = ConsultarCobrancaImediataTXId(t);
        EXPECT_EQ(consulta->QrCodePIX->idLocation, QStringLiteral("7"));
        consulta->QrCodePIX->Location = QStringLiteral("alterado na cópia");
    }
    EXPECT_EQ(t.QRCodePix().idLocation, QStringLiteral("7"));
    EXPECT_EQ(t.QRCodePix().Location, QStringLiteral("pix.psp.test/qr/v2/x"));
    // Writing after the query is gone shows that the title's storage was not freed along with it.
    t.QRCodePix().QrCode = QStringLiteral("ainda utilizável");
    EXPECT_EQ(t.QRCodePix().QrCode, QStringLiteral("ainda utilizável"));
}
