#include <platform/pix/PixBRCode.h>
#include <platform/pix/PixErro.h>

#include <gtest/gtest.h>

using namespace kavro::pix;

namespace {

QString ComCrc(const QString& semCrc)
{
    const QString base = semCrc + QStringLiteral("6304");
    return base + QStringLiteral("%1").arg(CRC16(base.toLatin1()), 4, 16, QChar(u'0')).toUpper();
}

TPixDadosBRCode Dados()
{
    TPixDadosBRCode d;
    d.NomeRecebedor = QStringLiteral("  Kavro Indústria e Comércio Ltda  ");
    d.CidadeRecebedor = QStringLiteral("São Paulo");
    d.CEPRecebedor = QStringLiteral("01310-100");
    d.Location = QStringLiteral("https://pix.psp.test/qr/v2/abc");
    return d;
}

} // namespace

TEST(PixBRCode, CrcMatchesPublishedVectors)
{
    EXPECT_EQ(CRC16("123456789"), 0x29B1);  // CRC-16/CCITT-FALSE check value
    EXPECT_EQ(CRC16(""), 0xFFFF);
    // The Central Bank's static BR Code example, whose field 63 is 1D3D.
    EXPECT_EQ(CRC16("00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-426655440000"
                    "5204000053039865802BR5913Fulano de Tal6008BRASILIA62070503***6304"),
              0x1D3D);
}

TEST(PixBRCode, LaysOutEveryFieldWithStarsWhenThereIsNoTxid)
{
    const QString esperado = ComCrc(QStringLiteral(
        "000201"
        "2644" "0014br.gov.bcb.pix" "2522pix.psp.test/qr/v2/abc"
        "52040000" "5303986" "5802BR"
        "5925Kavro Industria e Comerci"
        "6009Sao Paulo"
        "610801310100"
        "6207" "0503***"));
    EXPECT_EQ(GerarBRCodeDinamico(Dados()), esperado);
}

TEST(PixBRCode, CarriesTxidAndAmountWhenGiven)
{
    TPixDadosBRCode d = Dados();
    d.Location = QStringLiteral("pix.psp.test/qr/v2/abc");  // no scheme: taken as it is
    d.CEPRecebedor.clear();
    d.TxId = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    d.Valor = 12.5;
    const QString esperado = ComCrc(QStringLiteral(
        "000201"
        "2644" "0014br.gov.bcb.pix" "2522pix.psp.test/qr/v2/abc"
        "52040000" "5303986" "540512.50" "5802BR"
        "5925Kavro Industria e Comerci"
        "6009Sao Paulo"
        "6230" "0526ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    EXPECT_EQ(GerarBRCodeDinamico(d), esperado);
}

TEST(PixBRCode, CutsAndReducesNameAndCityToPrintableAscii)
{
    TPixDadosBRCode d = Dados();
    d.NomeRecebedor = QStringLiteral("Açúcar & Álcool Ñandú Øresund Ltda");
    d.CidadeRecebedor = QStringLiteral("São José dos Campos");
    const QString qr = GerarBRCodeDinamico(d);
    // 25 characters: the Ø has no plain letter and becomes a blank
    EXPECT_TRUE(qr.contains(QStringLiteral("5925Acucar & Alcool Nandu  re"))) << qr.toStdString();
    EXPECT_TRUE(qr.contains(QStringLiteral("6015Sao Jose dos Ca"))) << qr.toStdString();
    for (QChar c : qr)
        EXPECT_TRUE(c.unicode() >= 0x20 && c.unicode() <= 0x7E);
}

TEST(PixBRCode, RefusesMissingFieldsAndMalformedTxids)
{
    struct Caso {
        const char* nome;
        void (*ajuste)(TPixDadosBRCode&);
        QString mensagem;
    };
    const Caso casos[] = {
        {"sem nome", [](TPixDadosBRCode& d) { d.NomeRecebedor = QStringLiteral("   "); },
         QStringLiteral("Nome do Recebedor não informado")},
        {"sem cidade", [](TPixDadosBRCode& d) { d.CidadeRecebedor.clear(); },
         QStringLiteral("Cidade do Recebedor não informada")},
        {"url em branco", [](TPixDadosBRCode& d) { d.Location = QStringLiteral("   "); },
         QStringLiteral("Campo obrigatório, não informado: URL")},
        {"txid curto", [](TPixDadosBRCode& d) { d.TxId = QString(25, u'A'); },
         QStringLiteral("Chave TxId inferior a 26 Caracteres")},
        {"txid longo", [](TPixDadosBRCode& d) { d.TxId = QString(36, u'A'); },
         QStringLiteral("Chave TxId excede 35 Caracteres")},
        {"txid com hífen", [](TPixDadosBRCode& d) { d.TxId = QString(25, u'A') + u'-'; },
         QStringLiteral("Caracteres inválidos no TxId")},
    };
    for (const Caso& c : casos) {
        TPixDadosBRCode d = Dados();
        c.ajuste(d);
        try {
            GerarBRCodeDinamico(d);
            ADD_FAILURE() << c.nome << ": nenhum erro";
        } catch (const EPixErro& e) {
            EXPECT_EQ(e.mensagem(), c.mensagem) << c.nome;
        }
    }
    TPixDadosBRCode limites = Dados();
    limites.TxId = QString(26, u'a');
    EXPECT_NO_THROW(GerarBRCodeDinamico(limites));
    limites.TxId = QString(35, u'9');
    EXPECT_NO_THROW(GerarBRCodeDinamico(limites));
}
