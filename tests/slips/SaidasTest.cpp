// The slip outputs: the PDF file and its name, the printer rule, printing and the preview, the
// pictures of the page.
#include "LeituraImpressa.h"
#include "TitulosDeTeste.h"
#include "support/TempDir.h"

#include <kavro/payments/SaidasBoleto.h>
#include <platform/core/Clock.h>
#include <kavro/payments/BoletoErro.h>
#include <payments/slip_engine/Relatorio.h>

#include <QApplication>
#include <QDialog>
#include <QRegularExpression>
#include <QDir>
#include <QFileInfo>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <gtest/gtest.h>

using namespace kavro::slips;
using kavro::test::kBRCode;
using kavro::test::TituloItau;

namespace {

// The workstation of the tests: the printers it is told to have, prints that go to PDF files
// in a folder, and a preview that is looked at and closed.
class EstacaoDeTeste : public TEstacaoImpressao {
public:
    // The base DefinirEstacaoImpressao hands back the station it replaces, and that one is kept so
    // that the destructor can put it back. From here on the code under test prints through this
    // object, so it has to stay alive for the whole call it serves.
    explicit EstacaoDeTeste(QString pasta) : pasta_(std::move(pasta)) { anterior_ = DefinirEstacaoImpressao(this); }
    // Restores in reverse: with two stations alive at once, the one built last must go first, or a
    // dead one would be reinstalled. Local variables give that order by themselves.
    ~EstacaoDeTeste() override { DefinirEstacaoImpressao(anterior_); }

    QStringList impressoras;
    // When true, jobs are sent to a file in a folder that does not exist, which makes the printing
    // fail without any real printer.
    bool impressoraQuebrada = false;
    // Its length also numbers the output files, so an entry must be added once per job and not
    // removed. It is mutable, like the members below, because the overridden methods are const.
    mutable QStringList escolhidas;   // the printer name of every print job and preview
    mutable int visualizacoes = 0;
    mutable int paginasVisualizadas = 0;
    // Stays a null image until a preview has run, which the tests use to tell that the window was
    // really drawn.
    mutable QImage tela;

    QStringList Impressoras() const override { return impressoras; }

    void PrepararImpressora(QPrinter& impressora, const QString& nome) const override
    {
        // The name goes in before the size is read below: the first job finds a size of 1 and
        // prints to impressao-1.pdf, which is what Impressao(1) returns to the test.
        escolhidas << nome;
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(impressoraQuebrada ? pasta_ + QStringLiteral("/nao-existe/impressao.pdf")
                                                        : Impressao(escolhidas.size()));
    }

    // Stands in for the modal run of the dialog, which would wait for a user. The window is shown,
    // measured, captured and rejected in one go, and the returned 0 equals QDialog::Rejected.
    int ExecutarVisualizacao(QDialog& visualizacao) const override
    {
        ++visualizacoes;
        visualizacao.resize(900, 700);
        visualizacao.show();
        // Showing a window only queues its layout and paint work; the events are run here so that
        // the preview has its pages before they are counted and grabbed.
        QApplication::processEvents();
        if (const auto* paginas = visualizacao.findChild<QPrintPreviewWidget*>())
            paginasVisualizadas = paginas->pageCount();
        // Taken while the dialog is still open, since reject() hides it.
        tela = visualizacao.grab().toImage();
        visualizacao.reject();
        return 0;
    }

    // The PDF the n-th job printed to.
    QString Impressao(int n) const { return pasta_ + QStringLiteral("/impressao-%1.pdf").arg(n); }

private:
    QString pasta_;
    // Not owned: only the pointer to put back on destruction.
    TEstacaoImpressao* anterior_ = nullptr;
};

// Gives each test its own temporary folder through TMPDIR and a clock stopped at 23:15:42 on 13
// December 2025. File names carry the moment, so the expected names can be written out in full,
// ending in 13122025231542.
class SaidasTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An unset variable and an empty one both read as empty here, so TearDown treats the two
        // alike and unsets it.
        temporaria_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", QByteArray::fromStdString(Caminho("").toStdString()));
        kavro::setLocalClock([] { return QDateTime(QDate(2025, 12, 13), QTime(23, 15, 42)); });
    }
    void TearDown() override
    {
        // The clock set in SetUp lasts beyond the test object, so it is cleared here, or later
        // tests in the same process would read the fixed moment.
        kavro::setLocalClock({});
        if (temporaria_.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", temporaria_);
    }

    QString Caminho(const char* nome) const
    {
        // Joining with an empty name can leave a slash at the end; cleanPath drops it, so paths
        // built from this one compare equal as plain strings.
        return QDir::cleanPath(QString::fromStdString((pasta_ / nome).string()));
    }
    QStringList Pdfs() const
    {
        // Lists bare names, sorted, and regular files only: a folder whose name ends in .pdf does
        // not count.
        return QDir(Caminho("")).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    }

    kavro::test::TempDir pasta_;
    QByteArray temporaria_;
};

} // namespace

// The name is Tit, the bank number, the document number, the date as day, month and year, then the
// time: Tit + 123 + 9 + 13122025 + 231542.
TEST_F(SaidasTeste, GerarPdfNamesTheFileByTitleAndMomentAndWritesOneA4Page)
{
    auto t = TituloItau();
    t->NossoNumero = QStringLiteral("123");
    t->NumeroDocumento = QStringLiteral("9");
    // Starts with an old line to show that the call replaces the list with the title's
    // instructions and does not append to it.
    QStringList mensagem{QStringLiteral("linha antiga")};

    const QString caminho = GerarPDF(*t, QString(), QStringLiteral("A"), mensagem);

    EXPECT_EQ(caminho, Caminho("Tit123913122025231542.pdf"));
    EXPECT_EQ(mensagem, t->Instrucoes);
    const QString info = kavro::test::InfoDoPdf(caminho);
    // The line break in the pattern pins the count to exactly 1; without it, 10 or 12 pages would
    // match as well.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
    const QString texto = kavro::test::TextoDoPdf(caminho);
    EXPECT_TRUE(texto.contains(t->LinhaDigitavel()));
    EXPECT_TRUE(texto.contains(QStringLiteral("Comercial Andrade & Filhos Ltda")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Não receber após 30 dias do vencimento.")));
}

// Each row fixes what an operation and an origin lead to. Operations match by exact case, so "i"
// does nothing, while the PDF file itself is written in each case. Origin "A" skips the search for
// a PDF printer.
TEST_F(SaidasTeste, GerarPdfPrintsOrPreviewsByOperationOnTheFirstPdfPrinter)
{
    // The order and the spelling matter: the match in second place is in lower case and CutePDF
    // comes after it. A search for upper-case "PDF" alone would pick the third name and fail the
    // rows.
    const QStringList comPdf{QStringLiteral("HP LaserJet 4250"), QStringLiteral("Microsoft Print to pdf"),
                             QStringLiteral("CutePDF Writer")};
    const QStringList semPdf{QStringLiteral("HP LaserJet 4250")};
    struct Caso {
        const char* operacao;
        const char* origem;
        QStringList impressoras;
        bool imprime;
        bool visualiza;
        // Null means that no job or preview was prepared at all; an empty string means that one
        // was, with no printer name, which leaves the default printer.
        const char* impressora;   // the report's printer the job or the preview got
    };
    const Caso casos[] = {
        {"I", "", comPdf, true, false, "Microsoft Print to pdf"},
        {"Imprimir", "P", comPdf, true, false, "Microsoft Print to pdf"},
        {"I", "A", comPdf, true, false, ""},
        {"I", "", semPdf, true, false, ""},
        {"V", "", comPdf, false, true, "Microsoft Print to pdf"},
        {"Visualizar", "A", comPdf, false, true, ""},
        {"X", "", comPdf, false, false, nullptr},
        {"i", "", comPdf, false, false, nullptr},
        {"", "", comPdf, false, false, nullptr},
    };
    const auto t = TituloItau();
    for (const Caso& c : casos) {
        // A new station per row starts the counters at zero, so the row's only job is number 1.
        EstacaoDeTeste estacao(Caminho(""));
        estacao.impressoras = c.impressoras;
        QStringList mensagem;
        const QString caminho =
            GerarPDF(*t, QString::fromLatin1(c.operacao), QString::fromLatin1(c.origem), mensagem);
        const std::string nome = std::string(c.operacao) + "/" + c.origem;

        EXPECT_TRUE(QFileInfo::exists(caminho)) << nome;
        EXPECT_EQ(estacao.visualizacoes, c.visualiza ? 1 : 0) << nome;
        // A preview also passes through PrepararImpressora and is given a file name, but it must
        // not write that file; only a real print does.
        EXPECT_EQ(QFileInfo::exists(estacao.Impressao(1)), c.imprime) << nome;
        EXPECT_EQ(estacao.escolhidas, c.impressora ? QStringList{QString::fromLatin1(c.impressora)} : QStringList())
            << nome;
        if (c.imprime) {
            EXPECT_TRUE(kavro::test::TextoDoPdf(estacao.Impressao(1)).contains(t->LinhaDigitavel())) << nome;
        }
        if (c.visualiza) {
            EXPECT_EQ(estacao.paginasVisualizadas, 1) << nome;
        }
        // The clock stands still, so a file left here would push the next row to a "-2" name, and
        // a left-over print would make a row that does not print look as if it had.
        QFile::remove(caminho);
        QFile::remove(estacao.Impressao(1));
    }
}

TEST_F(SaidasTeste, GerarPdfFailsWithoutAPathAndLeavesNoFile)
{
    // A title that makes no valid slip: nothing is written and the instructions stay.
    auto invalido = TituloItau();
    // Without a due date the title is refused, and the checks below show that this happens before
    // the message list or the folder is touched.
    invalido->Vencimento = QDate();
    QStringList mensagem{QStringLiteral("antes")};
    EXPECT_THROW(GerarPDF(*invalido, QStringLiteral("I"), QString(), mensagem), EBoletoErro);
    EXPECT_EQ(mensagem, QStringList{QStringLiteral("antes")});
    EXPECT_TRUE(Pdfs().isEmpty());

    // A name already taken (here by a folder): the slip goes under the next free name and
    // what held the name stays.
    ASSERT_TRUE(QDir().mkpath(Caminho("Tit12345678NF 482113122025231542.pdf")));
    EXPECT_EQ(GerarPDF(*TituloItau(), QString(), QStringLiteral("A"), mensagem), Caminho("Tit12345678NF 482113122025231542-2.pdf"));
    EXPECT_TRUE(QFileInfo(Caminho("Tit12345678NF 482113122025231542.pdf")).isDir());
    // rmdir only removes an empty folder, so its success also shows that nothing was written
    // inside it.
    ASSERT_TRUE(QDir().rmdir(Caminho("Tit12345678NF 482113122025231542.pdf")));
    ASSERT_TRUE(QFile::remove(Caminho("Tit12345678NF 482113122025231542-2.pdf")));

    // A temporary folder that does not exist: no file anywhere else, the current folder included.
    qputenv("TMPDIR", QByteArray::fromStdString(Caminho("nao-existe").toStdString()));
    const QDir atual = QDir::current();
    // Compared with a list taken beforehand, not with an empty one, because the working folder may
    // hold PDF files of its own.
    const QStringList antes = atual.entryList({QStringLiteral("*.pdf")});
    EXPECT_THROW(GerarPDF(*TituloItau(), QString(), QString(), mensagem), EBoletoErro);
    EXPECT_EQ(atual.entryList({QStringLiteral("*.pdf")}), antes);

    // A printer that refuses the job: the file is there, the error reaches the caller.
    qputenv("TMPDIR", QByteArray::fromStdString(Caminho("").toStdString()));
    EstacaoDeTeste estacao(Caminho(""));
    estacao.impressoraQuebrada = true;
    EXPECT_THROW(GerarPDF(*TituloItau(), QStringLiteral("I"), QString(), mensagem), EBoletoErro);
}

// With the clock stopped both calls arrive at the same name, so the second one has to find the
// next free name instead of overwriting the first.
TEST_F(SaidasTeste, GerarPdfTwiceInOneSecondKeepsBothFiles)
{
    const auto t = TituloItau();
    QStringList mensagem;
    const QString primeiro = GerarPDF(*t, QString(), QStringLiteral("A"), mensagem);
    const QString segundo = GerarPDF(*t, QString(), QStringLiteral("A"), mensagem);
    EXPECT_NE(primeiro, segundo);
    EXPECT_TRUE(segundo.endsWith(QStringLiteral("-2.pdf"))) << segundo.toStdString();
    // The size checks make sure that both files hold a slip and that neither is just an empty file
    // reserving its name.
    EXPECT_GT(QFileInfo(primeiro).size(), 1000);
    EXPECT_GT(QFileInfo(segundo).size(), 1000);
}

TEST_F(SaidasTeste, TitleNumbersNeverLeaveTheTemporaryFolder)
{
    auto t = TituloItau();
    t->NossoNumero = QStringLiteral("77");
    t->NumeroDocumento = QStringLiteral("../NF 12/2025");
    QStringList mensagem;
    const QString caminho = GerarPDF(*t, QString(), QStringLiteral("A"), mensagem);
    // Each slash turns into an underscore, while dots and spaces stay: "../NF 12/2025" becomes
    // ".._NF 12_2025", which is a plain file name and no longer a path.
    EXPECT_EQ(caminho, Caminho("Tit77.._NF 12_202513122025231542.pdf"));
    EXPECT_EQ(Pdfs(), QStringList{QStringLiteral("Tit77.._NF 12_202513122025231542.pdf")});
}

TEST_F(SaidasTeste, ImprimirAndVisualizarUseTheDefaultPrinter)
{
    EstacaoDeTeste estacao(Caminho(""));
    // A PDF printer is on offer on purpose: called directly, Imprimir does not look for one, and
    // the name it passes is empty.
    estacao.impressoras = {QStringLiteral("Some PDF printer")};
    const auto t = TituloItau();

    Imprimir(*t);
    EXPECT_EQ(estacao.escolhidas, QStringList{QString()});
    EXPECT_TRUE(kavro::test::TextoDoPdf(estacao.Impressao(1)).contains(t->LinhaDigitavel()));

    t->EmissaoQrCode().Gerar = 1;
    t->QRCodePix().QrCode = kBRCode;
    Visualizar(*t);
    EXPECT_EQ(estacao.visualizacoes, 1);
    EXPECT_EQ(estacao.paginasVisualizadas, 1);
    ASSERT_FALSE(estacao.tela.isNull());
    // The picture is only saved for a person to look at when the variable names a folder; the
    // result of the test does not depend on it.
    if (const QByteArray capturas = qgetenv("KAVRO_TEST_SCREENSHOTS"); !capturas.isEmpty())
        estacao.tela.save(QString::fromLocal8Bit(capturas) + QStringLiteral("/visualizacao-boleto.png"));

    estacao.impressoraQuebrada = true;
    // Caught by hand because the text of the error is checked as well as its type.
    try {
        Imprimir(*t);
        ADD_FAILURE() << "printed on a printer that cannot print";
    } catch (const EBoletoErro& e) {
        EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("Não foi possível imprimir"))) << e.what();
    }
}

TEST_F(SaidasTeste, PicturesAreTheGeneralLayoutWhateverTheBank)
{
    auto caixa = kavro::test::TituloDoBanco(QStringLiteral("104"));
    caixa->EmissaoQrCode().Gerar = 1;
    caixa->QRCodePix().QrCode = kBRCode;

    const QImage pagina = ImagemBoleto(*caixa);
    EXPECT_EQ(pagina.format(), QImage::Format_Mono);
    // An A4 page at 96 dots per inch: 210 / 25.4 x 96 gives 793.7 and 297 / 25.4 x 96 gives
    // 1122.5, both rounded up.
    EXPECT_EQ(pagina.size(), QSize(794, 1123));
    // Caixa's own layout has no QR code; the general one carries it on the receipt and on the
    // compensation slip, and the bar code reads even at screen resolution.
    QStringList lidos = kavro::test::CodigosLidos(pagina, Caminho("pagina.png"));
    // The order in which the reader reports codes is not part of the rule; sorting puts "I2/5:"
    // ahead of "QR-Code:".
    lidos.sort();
    EXPECT_EQ(lidos, (QStringList{QStringLiteral("I2/5:") + caixa->CodigoBarras(), QStringLiteral("QR-Code:") + kBRCode,
                                  QStringLiteral("QR-Code:") + kBRCode}));

    const QImage ficha = ImagemFichaCompensacao(*caixa);
    EXPECT_EQ(ficha.size(), QSize(727, 403));
    // The slip is cut out of the page pixel for pixel and reaches its lower edge: 720 + 403 =
    // 1123. The receipt lies outside the cut, so one QR code is left instead of two.
    EXPECT_EQ(ficha, pagina.copy(35, 720, 727, 403));
    lidos = kavro::test::CodigosLidos(ficha, Caminho("ficha.png"));
    lidos.sort();
    EXPECT_EQ(lidos, (QStringList{QStringLiteral("I2/5:") + caixa->CodigoBarras(), QStringLiteral("QR-Code:") + kBRCode}));
}
