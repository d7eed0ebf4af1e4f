// Which layout a title prints on, the QR block of the general layout, and what a printed page
// gives back to a reader and a scanner.
#include "LeituraImpressa.h"
#include "TitulosDeTeste.h"
#include "support/TempDir.h"

#include <payments/slip_outputs/LayoutBoleto.h>
#include <kavro/payments/SaidasBoleto.h>
#include <payments/slip_engine/Boleto.h>
#include <kavro/payments/BoletoErro.h>
#include <payments/slip_engine/Interleaved2de5.h>

#include <gtest/gtest.h>
#include <numeric>

using namespace kavro::slips;
using kavro::test::kBRCode;
using kavro::test::TituloDoBanco;

namespace {

// A title of the bank, its billing registered or not, with PIX data.
std::unique_ptr<TTitulo> TituloComPix(const char* banco, int registrada, int gerar, const QString& qrCode,
                                      TSimNao fichaRegistro = TSimNao::tNao)
{
    // The title starts out valid for its bank, and the settings after it are the ones that decide
    // the layout, the copies and the QR code.
    auto t = TituloDoBanco(QString::fromLatin1(banco));
    t->CobrancaRegistrada = registrada;
    t->ImprimeFichaRegistro = fichaRegistro;
    t->EmissaoQrCode().Gerar = gerar;
    t->QRCodePix().QrCode = qrCode;
    return t;
}

} // namespace

TEST(Layouts, ChosenByTheBankThenRegisteredBilling)
{
    struct Caso {
        const char* banco;
        int registrada;
        const char* layout;
    };
    // Banks 104 and 021 keep their own layout whatever the billing is. Bank 399 is the one here
    // where billing decides: 0 gives TBoletoSemRegistro, while 1 and 2 both count as registered.
    // Bank 341 stays on TBoleto even with 0.
    const Caso casos[] = {
        {"399", 0, "TBoletoSemRegistro"}, {"399", 1, "TBoleto"},    {"399", 2, "TBoleto"},
        {"104", 0, "TBoleto104"},         {"104", 1, "TBoleto104"}, {"021", 0, "TBoleto021"},
        {"021", 1, "TBoleto021"},         {"341", 0, "TBoleto"},    {"001", 1, "TBoleto"},
    };
    for (const Caso& c : casos) {
        auto t = TituloDoBanco(QString::fromLatin1(c.banco));
        t->CobrancaRegistrada = c.registrada;
        EXPECT_EQ(CriarLayoutBoleto(*t)->Nome(), QString::fromLatin1(c.layout)) << c.banco << " " << c.registrada;
    }
}

TEST(Layouts, QrBlockShowsTheCodeAndNarrowsTheInstructionsOnlyWhenPixIsOn)
{
    struct Caso {
        const char* nome;
        int gerar;
        QString qrCode;
        TSimNao ficha;
        bool comQr;
    };
    // Gerar and the code are varied separately, since either one missing must switch the block
    // off. A code left over from earlier use must not print once Gerar is 0.
    const Caso casos[] = {
        {"PIX on with a code", 1, kBRCode, TSimNao::tSim, true},
        {"PIX on, no registration copy", 1, kBRCode, TSimNao::tNao, true},
        {"Gerar 0 with a stale code", 0, kBRCode, TSimNao::tSim, false},
        {"Gerar 1 with an empty code", 1, QString(), TSimNao::tSim, false},
    };
    for (const Caso& c : casos) {
        const auto t = TituloComPix("341", 1, c.gerar, c.qrCode, c.ficha);
        const auto layout = LayoutPreenchido(*t);
        // The images and memos are members of TBoleto, so the layout must really be one. The
        // ASSERT stops the test before a null pointer is used.
        const auto* boleto = dynamic_cast<const TBoleto*>(layout.get());
        ASSERT_NE(boleto, nullptr);
        // The order matters to the loop: index 1 is the pair of the registration copy, the one
        // that depends on ficha.
        const std::pair<const TQRImage*, const TQRMemo*> partes[] = {{&boleto->ImgQRCode, &boleto->txtInstrucoes},
                                                                      {&boleto->ImgQRCode2, &boleto->txtInstrucoes2},
                                                                      {&boleto->ImgQRCode3, &boleto->txtInstrucoes3}};
        for (int i = 0; i < 3; ++i) {
            const auto [imagem, memo] = partes[i];
            // The registration copy's block is done only when that copy is printed.
            const bool feito = i != 1 || c.ficha == TSimNao::tSim;
            const bool mostra = c.comQr && feito;
            EXPECT_EQ(imagem->Enabled, mostra) << c.nome << " part " << i;
            // The picture's box is the same with or without a code; what changes is Enabled and
            // the memo beside it.
            EXPECT_EQ(imagem->Caixa, QRectF(381, 140, 123, 97)) << c.nome;
            EXPECT_TRUE(imagem->Stretch);
            // The memo gives up 502 - 368 = 134 units of width, against the picture's 123. Without
            // a QR code it must keep the full width and the larger font.
            EXPECT_EQ(memo->Caixa.width(), mostra ? 368.0 : 502.0) << c.nome << " part " << i;
            EXPECT_EQ(memo->FontSize, mostra ? 6.0 : 7.0) << c.nome << " part " << i;
            EXPECT_EQ(memo->Lines, t->Instrucoes);
            if (mostra) {
                EXPECT_EQ(imagem->Picture.size(), QSize(51, 51)) << "a 188-byte code is version 8";
            }
        }
    }
}

TEST(Layouts, InterleavedTwoOfFiveAtTheStandardProportions)
{
    const auto t = kavro::test::TituloItau();
    const std::vector<int> elementos = ElementosInterleaved2de5(t->CodigoBarras());
    // The list holds alternating bar and space widths in narrow units. Each digit takes five of
    // them, 2 wide and 3 narrow, or 2×3 + 3 = 9 units, so the whole is 4 + 44×9 + 5 = 405.
    ASSERT_EQ(elementos.size(), 4u + 44u * 5u + 3u);
    // 44 digits: start, 22 pairs of 2 wide and 3 narrow bars and spaces each, stop; with wide
    // elements of three narrow ones the whole is 405 narrow units, 102.87 mm.
    EXPECT_EQ(std::accumulate(elementos.begin(), elementos.end(), 0), 405);
    EXPECT_EQ(std::vector<int>(elementos.begin(), elementos.begin() + 4), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(std::vector<int>(elementos.end() - 3, elementos.end()), (std::vector<int>{3, 1, 1}));
    // Digits are coded in pairs, one in the bars and the other in the spaces between them, so
    // three digits leave one without a partner.
    EXPECT_THROW(ElementosInterleaved2de5(QStringLiteral("123")), EBoletoErro);
}

// Each layout printed to PDF, rendered at 300 dpi and scanned: the bar code reads back as the
// title's 44 digits, and a QR code, where one is printed, as the title's PIX code.
TEST(Layouts, PrintedPageReadsBackWithItsCodes)
{
    struct Caso {
        const char* nome;
        std::unique_ptr<TTitulo> titulo;
        int qrCodes;
        bool fichaRegistro;
        QStringList textos;
    };
    // With PIX on, TBoleto prints a QR code on the receipt and the compensation slip, and a third
    // on the registration copy if that is asked for. The other layouts expect 0 even though their
    // titles carry a code.
    Caso casos[] = {
        {"TBoleto with PIX and the registration copy", TituloComPix("341", 1, 1, kBRCode, TSimNao::tSim), 3, true,
         {QStringLiteral("Recibo do Pagador"), QStringLiteral("Ficha de Registro"),
          QStringLiteral("Autenticação mecânica - Ficha de Compensação")}},
        {"TBoleto with a stale code", TituloComPix("341", 1, 0, kBRCode), 0, false, {}},
        {"TBoleto, 399 registered, without the copy", TituloComPix("399", 1, 1, kBRCode), 2, false, {}},
        {"TBoletoSemRegistro", TituloComPix("399", 0, 1, kBRCode, TSimNao::tSim), 0, false, {}},
        {"TBoleto104", TituloComPix("104", 1, 1, kBRCode), 0, false, {QStringLiteral("SAC CAIXA: 0800 726 0101")}},
        {"TBoleto021", TituloComPix("021", 1, 1, kBRCode), 0, false, {}},
    };
    kavro::test::TempDir pasta;
    for (Caso& c : casos) {
        const QString pdf = QString::fromStdString((pasta / "boleto.pdf").string());
        GravarPDFBoleto(*c.titulo, pdf);

        const QString texto = kavro::test::TextoDoPdf(pdf);
        EXPECT_TRUE(texto.contains(c.titulo->LinhaDigitavel())) << c.nome;
        EXPECT_TRUE(texto.contains(c.titulo->Pagador.Nome)) << c.nome;
        for (const QString& instrucao : c.titulo->Instrucoes)
            EXPECT_TRUE(texto.contains(instrucao)) << c.nome << ": " << instrucao.toStdString();
        for (const QString& esperado : c.textos)
            EXPECT_TRUE(texto.contains(esperado)) << c.nome << ": " << esperado.toStdString();
        // Compared with the flag rather than just expected, so the copy's caption must also be
        // absent where the copy was not asked for.
        EXPECT_EQ(texto.contains(QStringLiteral("Ficha de Registro")), c.fichaRegistro) << c.nome;

        QStringList esperados;
        for (int i = 0; i < c.qrCodes; ++i)
            esperados << QStringLiteral("QR-Code:") + kBRCode;
        esperados << QStringLiteral("I2/5:") + c.titulo->CodigoBarras();
        QStringList lidos = kavro::test::CodigosLidos(kavro::test::PaginaEmPng(pdf, 300));
        // The order in which zbarimg reports codes depends on how it scans the picture, so both
        // lists are sorted. Comparing whole lists also catches a code too many, such as a stale QR
        // code.
        lidos.sort();
        esperados.sort();
        EXPECT_EQ(lidos, esperados) << c.nome;
    }
}

TEST(Layouts, PrintedBarCodeIs103MillimetresByThirteen)
{
    kavro::test::TempDir pasta;
    const auto t = kavro::test::TituloItau();
    const QString pdf = QString::fromStdString((pasta / "boleto.pdf").string());
    GravarPDFBoleto(*t, pdf);
    const QImage pagina = QImage(kavro::test::PaginaEmPng(pdf, 300)).convertToFormat(QImage::Format_Grayscale8);
    // Below the compensation slip's last caption only the bars are printed.
    const int topo = 1041 * 300 / 96;
    // Starts empty and grows to the smallest rectangle around the dark pixels. If no bar was
    // printed it stays empty and both measures fail.
    QRect barras;
    for (int y = topo; y < pagina.height(); ++y)
        for (int x = 0; x < pagina.width(); ++x)
            if (qGray(pagina.pixel(x, y)) < 128)
                barras |= QRect(x, y, 1, 1);
    // At 300 dpi one pixel is about 0.085 mm. The 405 narrow units at 3 pixels each make 1215
    // pixels, or 102.87 mm, and the tolerance of 0.2 mm is a little over two pixels.
    const double mm = 25.4 / 300;
    EXPECT_NEAR(barras.width() * mm, 102.87, 0.2);
    EXPECT_NEAR(barras.height() * mm, 13.0, 0.2);
}
