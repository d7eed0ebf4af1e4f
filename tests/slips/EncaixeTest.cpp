// Every text of a slip inside its box: the fitting rules on their own, and the worst titles
// printed and read back with pdftotext -bbox, each word inside the box of the text it belongs
// to. With KAVRO_TEST_SCREENSHOTS set to a folder, the worst pages are kept there as PNG.
#include "LeituraImpressa.h"
#include "TitulosDeTeste.h"
#include "support/TempDir.h"

#include <payments/slip_outputs/LayoutBoleto.h>
#include <kavro/payments/SaidasBoleto.h>
#include <payments/slip_engine/Boleto.h>
#include <kavro/payments/BoletoErro.h>
#include <payments/slip_engine/EncaixeTexto.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace kavro::slips;

namespace {

// Long enough that at the smallest size it still does not fit one line of the box in the first
// test, which forces the cut.
const QString kNomeLongo = QStringLiteral(
    "Companhia Brasileira de Distribuição e Comércio de Produtos Alimentícios e Bebidas do Nordeste e Centro-Oeste "
    "Sociedade Anônima Limitada em Recuperação");

// A word as found on the printed page. Its box is in PDF points, while the layout's boxes use 1/96
// inch, so the two must be brought to one unit before they are compared.
struct Palavra {
    QString texto;
    QRectF caixa;
};

std::vector<Palavra> Palavras(const QString& pdf)
{
    // With -bbox pdftotext writes one word element with its four coordinates for each word; the
    // final "-" sends that to standard output, which SaidaDe returns.
    const QString html = kavro::test::SaidaDe(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    static const QRegularExpression palavra(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<Palavra> r;
    for (auto it = palavra.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString texto = m.captured(5);
        // The output is markup, so & and quotes arrive escaped. They are turned back because the
        // word is later looked up in the layout's plain text.
        texto.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        r.push_back({texto, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                   QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return r;
}

} // namespace

TEST(Encaixe, ShrinksThenCutsNamesAndNeverCutsWholePieces)
{
    // The height of 12 has room for one line at either size, so a long text cannot escape by
    // wrapping.
    const QRectF linha(0, 0, 200, 12);
    // Fits at its size.
    TTextoImpresso t = Encaixar(QStringLiteral("Pagador"), {{Cortavel(QStringLiteral("Ana"))}}, linha, {7.5, 6});
    EXPECT_EQ(t.pontos, 7.5);
    EXPECT_EQ(t.linhas, QStringList{QStringLiteral("Ana")});
    // Too long at 7.5 on one line: smaller first, then the name cut, the document whole.
    t = Encaixar(QStringLiteral("Pagador"), {{Cortavel(kNomeLongo), Inteiro(QStringLiteral(" - CPF/CNPJ: 04.252.011/0001-10"))}},
                 linha, {7.5, 6});
    EXPECT_EQ(t.pontos, 6);
    // An ASSERT, because the next checks read linhas[0], which must exist.
    ASSERT_EQ(t.linhas.size(), 1);
    EXPECT_TRUE(t.linhas[0].endsWith(QStringLiteral("… - CPF/CNPJ: 04.252.011/0001-10"))) << t.linhas[0].toStdString();
    // Measured with the font and size the fitting chose, so the ellipsis and the document are
    // counted in the width.
    EXPECT_LE(TMedidaTexto(t.fonte, t.pontos).Largura(t.linhas[0]), linha.width());
    // Two lines of room: the name wraps onto the second before anything is cut.
    t = Encaixar(QStringLiteral("Pagador"), {{Cortavel(QStringLiteral("Comercial Andrade e Filhos de Campinas Ltda")),
                                               Inteiro(QStringLiteral(" - CPF/CNPJ: 04.252.011/0001-10"))}},
                 QRectF(0, 0, 200, 24), {7.5, 6});
    // The space at the line break is dropped by the wrapping, so joining the lines with one space
    // must give back the full text. An ellipsis or a lost word would make it differ.
    EXPECT_EQ(t.linhas.join(u' '), QStringLiteral("Comercial Andrade e Filhos de Campinas Ltda - CPF/CNPJ: 04.252.011/0001-10"));
    // A whole piece wider than the box at the smallest size is an error naming the field.
    try {
        // Eighty digits without a space offer no place to break, and an Inteiro piece may not be
        // shortened, so an error is the one outcome left.
        Encaixar(QStringLiteral("Nº do documento"), {{Inteiro(QString(80, u'7'))}}, linha, {7.5, 6});
        ADD_FAILURE() << "a document number was cut or ran over";
    } catch (const EBoletoErro& e) {
        EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("O campo \"Nº do documento\" não cabe no boleto"))) << e.what();
    }
    // More lines than the box holds: the same.
    EXPECT_THROW(Encaixar(QStringLiteral("Pagador"), {{Cortavel(QStringLiteral("a"))}, {Cortavel(QStringLiteral("b"))}},
                          QRectF(0, 0, 200, 9), {7.5, 6}),
                 EBoletoErro);
}

TEST(Encaixe, WorstTitlesPrintEveryWordInsideItsBox)
{
    struct Caso {
        const char* nome;
        std::function<void(TTitulo&)> mudar;
    };
    const Caso casos[] = {
        {"longest names, the most lines beside the QR code",
         [](TTitulo& t) {
             t.Beneficiario.Nome = kNomeLongo;
             t.Beneficiario.Endereco = {QStringLiteral("Avenida Brigadeiro Faria Lima, Conjunto Empresarial Torre Norte"),
                                        QStringLiteral("3477"), QStringLiteral("Bloco B, 14º andar, salas 1401 a 1410"),
                                        QStringLiteral("Itaim Bibi"), QStringLiteral("São Paulo"), QStringLiteral("SP"),
                                        QStringLiteral("04538-133")};
             t.Pagador.Nome = kNomeLongo;
             t.Pagador.Endereco.Bairro = QStringLiteral("Jardim das Palmeiras Imperiais do Alto da Serra");
             t.Pagador.Endereco.CEP = QStringLiteral("13010-050");
             t.SacadorAvalista = {kNomeLongo, QStringLiteral("33.000.167/0001-01")};
             t.NumeroDocumento = QStringLiteral("NF-000123456/2025-PEDIDO-987");
             // The QR block needs both this switch and a code. With it the instructions get a
             // narrower box and a smaller font.
             t.EmissaoQrCode().Gerar = 1;
             t.QRCodePix().QrCode = kavro::test::kBRCode;
             t.ImprimeFichaRegistro = TSimNao::tSim;
             t.Instrucoes.clear();
             // Eleven lines here against nine in the case without PIX: beside the QR code the font
             // goes from 7 down to 6, so more lines fit in the same height.
             for (int i = 1; i <= 11; ++i)
                 t.Instrucoes << QStringLiteral("Instrução %1: após o vencimento cobrar multa de 2% e juros de mora.").arg(i);
         }},
        {"the most lines without PIX, a long place of payment",
         [](TTitulo& t) {
             t.LocalPagamento = QStringLiteral("Pagável em qualquer banco, casa lotérica ou correspondente bancário até o "
                                               "vencimento; após o vencimento somente nas agências do banco beneficiário");
             t.Instrucoes.clear();
             for (int i = 1; i <= 9; ++i)
                 t.Instrucoes << QStringLiteral("Instrução %1: após o vencimento cobrar multa de 2% e juros de mora.").arg(i);
         }},
        {"Caixa's notice on the receipt", [](TTitulo& t) { t.Conta = kavro::test::TituloDoBanco(QStringLiteral("104"))->Conta;
                                                            // Only the account was taken from the Caixa title,
                                                            // so wallet and number have to be set as well; Caixa
                                                            // accepts RG or SR and refuses an Itaú wallet.
                                                            t.Carteira = QStringLiteral("RG"); t.NossoNumero = QStringLiteral("19"); }},
    };
    kavro::test::TempDir pasta;
    const QString capturas = qEnvironmentVariable("KAVRO_TEST_SCREENSHOTS");
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto t = kavro::test::TituloItau();
        c.mudar(*t);
        const QString pdf = QString::fromStdString((pasta / "boleto.pdf").string());
        try {
            GravarPDFBoleto(*t, pdf);
        } catch (const EBoletoErro& e) {
            // FAIL leaves the whole test at once, since without a PDF there is nothing to read
            // back.
            FAIL() << e.what();
        }
        // The layout is filled a second time from the same title to learn where each text should
        // be. The PDF tells where it really went.
        const std::vector<TTextoImpresso> textos = LayoutPreenchido(*t)->TextosDaPagina();
        const std::vector<Palavra> palavras = Palavras(pdf);
        // Guards the loop below: if pdftotext gave nothing, there would be no word to check and
        // the test would pass without looking at the page.
        ASSERT_GT(palavras.size(), 100u);
        for (const Palavra& p : palavras) {
            bool dentro = false;
            for (const TTextoImpresso& texto : textos) {
                // From 1/96 inch to points of 1/72 inch: 72 / 96 = 0.75, so a left edge at 381
                // becomes 285.75.
                const QRectF caixa(texto.caixa.left() * 0.75, texto.caixa.top() * 0.75, texto.caixa.width() * 0.75,
                                   texto.caixa.height() * 0.75);
                // Position and text must both match. With position alone, a word that ran over
                // into a neighbour's box would count as inside. The margins of half a point at the
                // sides and one point above and below allow for differences in how the word's box
                // is measured.
                if (caixa.adjusted(-0.5, -1, 0.5, 1).contains(p.caixa) && texto.linhas.join(u' ').contains(p.texto)) {
                    dentro = true;
                    break;
                }
            }
            EXPECT_TRUE(dentro) << "\"" << p.texto.toStdString() << "\" at " << p.caixa.left() << "," << p.caixa.top();
        }
        // Every instruction line printed, and the documents whole.
        const QString texto = kavro::test::TextoDoPdf(pdf);
        // Each instruction is searched as one string, so it must have stayed on a single printed
        // line, without a wrap or a cut.
        for (const QString& linha : t->Instrucoes)
            EXPECT_TRUE(texto.contains(linha)) << linha.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("CPF/CNPJ: 04.252.011/0001-10")));
        // The PNG is made in the temporary folder and has to be copied out before that folder goes
        // away. The number follows the order of the cases.
        if (!capturas.isEmpty())
            QFile::copy(kavro::test::PaginaEmPng(pdf, 150), QDir(capturas).filePath(QStringLiteral("boleto-pior-%1.png").arg(++n)));
        QFile::remove(pdf);
    }
}

// Reads the images out of the PDF instead of looking at the page. Lossy compression would blur the
// edges between modules, and a picture enlarged before it is stored would be wider than one pixel
// per module.
TEST(Encaixe, QrCodeGoesIntoThePdfLosslessInOneBit)
{
    auto t = kavro::test::TituloItau();
    t->EmissaoQrCode().Gerar = 1;
    t->QRCodePix().QrCode = kavro::test::kBRCode;
    kavro::test::TempDir pasta;
    const QString pdf = QString::fromStdString((pasta / "boleto.pdf").string());
    GravarPDFBoleto(*t, pdf);
    // pdfimages -list: one row per image with its encoding and bits per component.
    const QStringList linhas = kavro::test::SaidaDe(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                   .split(u'\n', Qt::SkipEmptyParts)
                                   .mid(2);
    // The first two rows, the column titles and the rule under them, were dropped by mid(2), so
    // what remains is one row per image.
    ASSERT_EQ(linhas.size(), 2);   // the receipt and the compensation slip
    for (const QString& linha : linhas) {
        // The columns are padded with spaces; simplified() reduces each run to one so that split
        // gives a fixed position per column: 3 is the width, 7 the bits per component and 8 the
        // encoding.
        const QStringList c = linha.simplified().split(u' ');
        EXPECT_EQ(c.value(3), QStringLiteral("51")) << linha.toStdString();   // version 8: 49 modules and the quiet zone
        EXPECT_NE(c.value(8), QStringLiteral("jpeg")) << linha.toStdString();
        EXPECT_EQ(c.value(7), QStringLiteral("1")) << linha.toStdString();    // bits per component
    }
}
