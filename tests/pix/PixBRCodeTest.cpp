/*
 * Checks the text of the dynamic PIX BR Code, first through CRC16 and GerarBRCodeDinamico
 * directly, then through a TPixCD client holding the receiver's data. The two tables work alike: a
 * case takes a fresh copy of one valid base record, changes a few fields and names the payload or
 * error message expected. Payloads are compared whole, so field order, two-digit lengths,
 * trimming, cutting and the closing CRC are checked together. The refusals sit right next to the
 * largest and smallest values still accepted, which pins the limits from both sides.
 */
#include <payments/pix_client/PixBRCode.h>
#include <payments/pix_client/PixCliente.h>
#include <kavro/payments/PixErro.h>

#include <gtest/gtest.h>
#include <limits>

using namespace kavro::pix;

namespace {

// Valid base data, deliberately untidy: blanks around the name, accents, a hyphen in the CEP and a
// scheme on the location. TxId and Valor are left unset, so an unchanged copy yields "***" as txid
// and no field 54.
TPixDadosBRCode Dados()
{
    TPixDadosBRCode d;
    d.NomeRecebedor = QStringLiteral("  Kavro Indústria e Comércio Ltda  ");
    d.CidadeRecebedor = QStringLiteral("São Paulo");
    d.CEPRecebedor = QStringLiteral("01310-100");
    d.Location = QStringLiteral("https://pix.psp.test/qr/v2/abc");
    return d;
}

// 19 characters of host and path plus 58 give 77, the longest location that fits. Field 26 then
// holds 18 characters for the "br.gov.bcb.pix" entry and 4 + 77 for the location, 99 in total, the
// most a two-digit length can state.
const QString kLocation77 = QStringLiteral("pix.psp.test/qr/v2/") + QString(58, u'a');

// A case of the tables below: what changes in the data, and the payload or error expected.
struct Caso {
    const char* nome;
    // A plain function pointer, so the lambdas in the tables cannot capture; they may still use
    // kLocation77 because it lives at namespace scope.
    void (*ajuste)(TPixDadosBRCode&);
    QString esperado;

    // Starts from a new Dados() at each call, so one case cannot leak its changes into the next.
    TPixDadosBRCode DadosDoCaso() const
    {
        TPixDadosBRCode d = Dados();
        ajuste(d);
        return d;
    }
};

// Splits accented letters into base letter and combining mark, for instance "ã" into "a" and
// U+0303, as some keyboards and file systems deliver them.
QString Decomposto(const QString& s) { return s.normalized(QString::NormalizationForm_D); }

} // namespace

TEST(PixBRCode, CrcMatchesPublishedVectors)
{
    EXPECT_EQ(CRC16("123456789"), 0x29B1);  // CRC-16/CCITT-FALSE check value
    // With no input byte the register keeps its starting value, which is what comes back.
    EXPECT_EQ(CRC16(""), 0xFFFF);
    // The Central Bank's static BR Code example, whose field 63 is 1D3D.
    EXPECT_EQ(CRC16("00020126580014br.gov.bcb.pix0136123e4567-e12b-12d1-a456-426655440000"
                    "5204000053039865802BR5913Fulano de Tal6008BRASILIA62070503***6304"),
              0x1D3D);
}

// Every expected payload below was laid out by hand from the EMV fields, and its CRC worked
// out apart from this code base.
TEST(PixBRCode, BuildsTheKnownPayloads)
{
    // The literals are split by field: two digits of id, two of length, then the value. In the
    // first case "2644" is 18 characters for the "br.gov.bcb.pix" entry plus 4 + 22 for the
    // location, and "6207" covers "0503***". The last four characters are the CRC in upper-case
    // hex.
    const Caso casos[] = {
        {"com CEP, sem txid", [](TPixDadosBRCode&) {},
         QStringLiteral("000201" "2644" "0014br.gov.bcb.pix" "2522pix.psp.test/qr/v2/abc" "52040000" "5303986"
                        "5802BR" "5925Kavro Industria e Comerci" "6009Sao Paulo" "610801310100" "6207" "0503***"
                        "63049B9C")},
        {"sem CEP, txid de 26, valor",
         [](TPixDadosBRCode& d) {
             d.Location = QStringLiteral("pix.psp.test/qr/v2/abc"); // no scheme: taken as it is
             // Without a CEP, field 61 is left out altogether rather than sent empty.
             d.CEPRecebedor.clear();
             // 26 characters is the shortest txid accepted; with its own id and length it makes
             // field 62 30 long.
             d.TxId = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
             // Amounts are written with two decimals, so 12.5 becomes "12.50" and the field starts
             // "5405".
             d.Valor = 12.5;
         },
         QStringLiteral("000201" "2644" "0014br.gov.bcb.pix" "2522pix.psp.test/qr/v2/abc" "52040000" "5303986"
                        "540512.50" "5802BR" "5925Kavro Industria e Comerci" "6009Sao Paulo" "6230"
                        "0526ABCDEFGHIJKLMNOPQRSTUVWXYZ" "63049533")},
        {"txid de 35", [](TPixDadosBRCode& d) { d.TxId = QStringLiteral("KAVRO000000000000000000000000000042"); },
         QStringLiteral("000201" "2644" "0014br.gov.bcb.pix" "2522pix.psp.test/qr/v2/abc" "52040000" "5303986"
                        "5802BR" "5925Kavro Industria e Comerci" "6009Sao Paulo" "610801310100" "6239"
                        "0535KAVRO000000000000000000000000000042" "63046531")},
        {"location de 77: campo 26 com 99", [](TPixDadosBRCode& d) { d.Location = kLocation77; },
         QStringLiteral("000201" "2699" "0014br.gov.bcb.pix" "2577") + kLocation77
             + QStringLiteral("52040000" "5303986" "5802BR" "5925Kavro Industria e Comerci" "6009Sao Paulo"
                              "610801310100" "6207" "0503***" "6304333D")},
        {"acentos cortados em 25 e 15",
         [](TPixDadosBRCode& d) {
             // The cut comes after trimming: "Associacao Paulista de Ac" is exactly 25 characters
             // and "Sao Jose dos Ca" exactly 15, with the leading blanks not counted.
             d.NomeRecebedor = QStringLiteral("  Associação Paulista de Açúcar e Álcool ");
             d.CidadeRecebedor = QStringLiteral("São José dos Campos");
             d.CEPRecebedor = QStringLiteral("12227-000");
         },
         QStringLiteral("000201" "2644" "0014br.gov.bcb.pix" "2522pix.psp.test/qr/v2/abc" "52040000" "5303986"
                        "5802BR" "5925Associacao Paulista de Ac" "6015Sao Jose dos Ca" "610812227000" "6207"
                        "0503***" "63041B75")},
        {"valor de 13 caracteres",
         [](TPixDadosBRCode& d) {
             d.CEPRecebedor.clear();
             // Ten digits, the point and two decimals make 13 characters, the longest amount that
             // fits.
             d.Valor = 9999999999.99;
         },
         QStringLiteral("000201" "2644" "0014br.gov.bcb.pix" "2522pix.psp.test/qr/v2/abc" "52040000" "5303986"
                        "54139999999999.99" "5802BR" "5925Kavro Industria e Comerci" "6009Sao Paulo" "6207"
                        "0503***" "6304D8E1")},
    };
    for (const Caso& c : casos) {
        TPixDadosBRCode d = c.DadosDoCaso();
        EXPECT_EQ(GerarBRCodeDinamico(d).toStdString(), c.esperado.toStdString()) << c.nome;
        // typed with combining accents (NFD), name and city give the same code
        d.NomeRecebedor = Decomposto(d.NomeRecebedor);
        // Cutting must count letters and not code points: if the combining marks counted, a
        // decomposed name would be cut earlier and the CRC would change too.
        d.CidadeRecebedor = Decomposto(d.CidadeRecebedor);
        EXPECT_EQ(GerarBRCodeDinamico(d).toStdString(), c.esperado.toStdString()) << c.nome << " (NFD)";
    }
}

TEST(PixBRCode, ReducesEveryCharacterToPrintableAscii)
{
    TPixDadosBRCode d = Dados();
    // "Ø" has no decomposition and becomes a blank. The emoji is a surrogate pair in the QString
    // yet must give one blank, not two. "q" with a tilde has no precomposed form, so its mark has
    // to be dropped on its own. The result is 16 characters long, hence "5916".
    d.NomeRecebedor = QStringLiteral("Øresund 😀 Jose") + QChar(0x0301) + QStringLiteral(" q") + QChar(0x0303);
    const QString qr = GerarBRCodeDinamico(d);
    // no plain letter: one blank per character; a combining accent goes with its letter
    EXPECT_TRUE(qr.contains(QStringLiteral("5916 resund   Jose q6009"))) << qr.toStdString();
    for (QChar c : qr)
        EXPECT_TRUE(c.unicode() >= 0x20 && c.unicode() <= 0x7E);
}

TEST(PixBRCode, RefusesWhatNoFieldCanCarry)
{
    // The CEP limit applies to the digits: "0131-0100-0000" has 12 of them once the hyphens are
    // gone. 1e10 needs 14 characters as "10000000000.00", and 0.004 would be written as 0.00, so
    // it is refused like a negative amount.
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
        {"location de 78", [](TPixDadosBRCode& d) { d.Location = kLocation77 + u'a'; },
         QStringLiteral("Campo excede 77 caracteres: URL")},
        {"location de 78 com https://", [](TPixDadosBRCode& d) { d.Location = QStringLiteral("https://") + kLocation77 + u'a'; },
         QStringLiteral("Campo excede 77 caracteres: URL")},
        {"CEP de 12 dígitos", [](TPixDadosBRCode& d) { d.CEPRecebedor = QStringLiteral("0131-0100-0000"); },
         QStringLiteral("Campo excede 10 caracteres: CEP")},
        {"CEP de 120 dígitos", [](TPixDadosBRCode& d) { d.CEPRecebedor = QString(120, u'7'); },
         QStringLiteral("Campo excede 10 caracteres: CEP")},
        {"valor de 14 caracteres", [](TPixDadosBRCode& d) { d.Valor = 1e10; },
         QStringLiteral("Campo excede 13 caracteres: Valor")},
        {"valor que arredonda a zero", [](TPixDadosBRCode& d) { d.Valor = 0.004; },
         QStringLiteral("Valor inválido no BR Code: 0.0040000000000000001")},
        {"valor negativo", [](TPixDadosBRCode& d) { d.Valor = -5; }, QStringLiteral("Valor inválido no BR Code: -5")},
        {"valor infinito", [](TPixDadosBRCode& d) { d.Valor = std::numeric_limits<double>::infinity(); },
         QStringLiteral("Valor inválido no BR Code: inf")},
        {"valor NaN", [](TPixDadosBRCode& d) { d.Valor = std::numeric_limits<double>::quiet_NaN(); },
         QStringLiteral("Valor inválido no BR Code: nan")},
    };
    for (const Caso& c : casos) {
        try {
            const QString qr = GerarBRCodeDinamico(c.DadosDoCaso());
            // Reached only when nothing was thrown; the code that was built is printed to show
            // what slipped through.
            ADD_FAILURE() << c.nome << ": nenhum erro, " << qr.toStdString();
        } catch (const EPixErro& e) {
            EXPECT_EQ(e.mensagem(), c.esperado) << c.nome;
        }
    }
    // The accepted side of the limits refused above: 26 and 35 characters of txid, 10 digits of
    // CEP and the smallest amount that still rounds up to a cent.
    TPixDadosBRCode limites = Dados();
    limites.TxId = QString(26, u'a');
    limites.CEPRecebedor = QString(10, u'1');
    limites.Valor = 0.005; // the amount's own rounding gives 0.01
    EXPECT_TRUE(GerarBRCodeDinamico(limites).contains(QStringLiteral("54040.01"))) << GerarBRCodeDinamico(limites).toStdString();
    limites.TxId = QString(35, u'9');
    EXPECT_NO_THROW(GerarBRCodeDinamico(limites));
}

TEST(PixBRCode, ClientBuildsWithTheReceiverItHolds)
{
    TPixCD cliente;
    cliente.Recebedor.setNome(QStringLiteral("  Kavro Indústria e Comércio Ltda  "));
    cliente.Recebedor.setCidade(Decomposto(QStringLiteral("São Paulo")));
    cliente.Recebedor.setCEP(QStringLiteral("01310-100"));
    // The city was set in decomposed form and reads back already reduced to plain ASCII.
    EXPECT_EQ(cliente.Recebedor.Cidade().toStdString(), "Sao Paulo");
    // Same receiver and location as the first known payload, so the whole text, CRC included, must
    // come out the same as from the free function.
    EXPECT_EQ(cliente.GerarQRCodeDinamico(QStringLiteral("pix.psp.test/qr/v2/abc")).toStdString(),
              "00020126440014br.gov.bcb.pix2522pix.psp.test/qr/v2/abc5204000053039865802BR"
              "5925Kavro Industria e Comerci6009Sao Paulo61080131010062070503***63049B9C");
    try {
        // The empty txid is allowed, which leaves the amount as the only reason to refuse. The
        // client must pass the builder's exception on unchanged.
        cliente.GerarQRCodeDinamico(QStringLiteral("pix.psp.test/qr/v2/abc"), {}, 1e10);
        ADD_FAILURE() << "valor de 14 caracteres aceito";
    } catch (const EPixErro& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Campo excede 13 caracteres: Valor"));
    }
}
