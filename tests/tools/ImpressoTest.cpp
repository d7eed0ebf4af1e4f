// What a payer and a bank clerk read on a slip kavro-boleto prints, read back from the PDF as
// they would: the words and their boxes (pdftotext -bbox) and the codes (zbarimg on the page at
// 300 dpi). For every printed case: no word crosses a line of the slip's grid, the amount
// printed is the bar code's amount and the QR code's, and the named fields hold their texts
// whole. KAVRO_BOLETO_TESTADO runs the same table against another build of the program.
#include "support/TempDir.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineF>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

using kavro::test::TempDir;

namespace {

// Runs a table of boleto titles through the program's `linha` and `pdf` commands and checks that
// both accept or refuse each one alike. Each case starts from the same example title, changes it
// in memory and writes it as JSON to a temporary folder that the cases share. A refused case ends
// at its status, its message and the absence of a PDF. A printed one goes on to external tools:
// pdftotext gives the words with their boxes, and pdftoppm and zbarimg give the codes. Field and
// grid positions are kept in design pixels and converted to page points just before they are
// compared with the words.
QString Programa()
{
    const QString outro = qEnvironmentVariable("KAVRO_BOLETO_TESTADO");
    return outro.isEmpty() ? QStringLiteral(KAVRO_BOLETO) : outro;
}

// What a finished process left behind. A status of -1 stands for a crash and matches neither 0 nor
// 1, the two values the table expects.
struct Execucao {
    int status = -1;
    QString saida;
    QString erro;
};

// Blocks until the process ends, for at most two minutes. The check is an EXPECT because an ASSERT
// cannot be used in a function that returns a value. It also fails when the program cannot be
// started, so a missing pdftotext or zbarimg is reported here by its name.
Execucao Rodar(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    EXPECT_TRUE(p.waitForFinished(120000)) << programa.toStdString();
    // exitCode() means something only after a normal exit, so a crash is mapped to -1 instead.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

struct Palavra {
    QString texto;
    QRectF caixa;   // points, from the page's top-left corner
};

// Gives the words in the order pdftotext writes them, which the callers keep when they join them
// into phrases. With no readable PDF there is no match and the result is empty, which the test
// reports as a failure.
std::vector<Palavra> PalavrasDoPdf(const QString& pdf)
{
    const QString html = Rodar(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}).saida;
    // The text group stops at the first `<`. That is enough because a `<` inside a word arrives
    // escaped as an entity, so a bare one can only open the closing tag.
    static const QRegularExpression palavra(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<Palavra> palavras;
    for (auto it = palavra.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        QString texto = m.captured(5);
        texto.replace(QStringLiteral("&amp;"), QStringLiteral("&")).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
        texto.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        // The rectangle is built from two corners, since the tool gives minimum and maximum
        // coordinates and not a width and height. y grows downwards, so yMin is the top.
        palavras.push_back({texto, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                          QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return palavras;
}

// Returns one entry per code, each still carrying the symbology prefix zbarimg puts before the
// data. The caller needs that prefix to tell the bar code from a QR code. The image is written
// beside the PDF, so it goes away with the same temporary folder.
QStringList CodigosDoPdf(const QString& pdf)
{
    const QString prefixo = pdf + QStringLiteral("-pagina");
    // -singlefile renders the first page alone and adds no page number to the name. Without it the
    // image would not be at the prefix plus .png, where the next command looks for it.
    Rodar(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                      QStringLiteral("-singlefile"), pdf, prefixo});
    // The output ends in a newline, which would otherwise add an empty code to the list.
    return Rodar(QStringLiteral("zbarimg"), {QStringLiteral("-q"), prefixo + QStringLiteral(".png")})
        .saida.split(u'\n', Qt::SkipEmptyParts);
}

// The slip's grid, in design pixels (96 per inch) from a part's top-left corner: the lines that
// separate its fields. A word that crosses one has left its field.
constexpr double kPontosPorPixel = 0.75;
// Left margin shared by both parts: 37 pixels are 27.75 points. The tops below work the same way,
// 24 pixels being 18 points and 720 being 540.
constexpr double kEsquerda = 37;
constexpr double kPartes[] = {24, 720};   // the payer's receipt and the compensation slip
// Each line is exactly vertical or horizontal and runs from its smaller coordinate to its larger
// one. Cruza depends on both: it tells the two kinds apart by x1 == x2 and takes the first end as
// the lower bound. A line entered backwards would never be reported as crossed.
const std::vector<QLineF> kGrade = {
    {0, 28, 720, 28},    {0, 54, 720, 54},    {0, 88, 720, 88},    {0, 110, 720, 110},  {0, 132, 720, 132},
    {0, 250, 720, 250},  {530, 28, 530, 250}, {105, 88, 105, 132}, {235, 88, 235, 132}, {310, 88, 310, 110},
    {365, 88, 365, 132}, {180, 110, 180, 132}, {150, 6, 150, 28},  {225, 6, 225, 28},
};

// A field's box in a part, in design pixels from the part's corner.
struct Campo {
    // Used only in failure messages; the field is found by its box.
    const char* nome;
    QRectF caixa;
};
// The boxes follow the grid above, so the two must change together. This one lies between the
// lines at 54 and 88 and ends at the vertical line at 530.
const Campo kBeneficiario{"Beneficiário", QRectF(0, 54, 530, 34)};
const Campo kNumeroDocumento{"Nº do documento", QRectF(105, 88, 130, 22)};
const Campo kValorDocumento{"(=) Valor do documento", QRectF(530, 110, 190, 22)};
const Campo kPagador{"Pagador", QRectF(0, 250, 720, 56)};
const Campo kCabecalho{"Número do banco", QRectF(150, 0, 75, 28)};

// Moves a box from a part's corner to the page, then scales it. The amount box in the receipt
// starts at (530 + 37) * 0.75 = 425.25 and (110 + 24) * 0.75 = 100.5 points and measures 142.5 by
// 16.5. The offsets apply to the position only, never to the size.
QRectF NaPagina(const QRectF& caixa, double parte)
{
    return QRectF((caixa.left() + kEsquerda) * kPontosPorPixel, (caixa.top() + parte) * kPontosPorPixel,
                  caixa.width() * kPontosPorPixel, caixa.height() * kPontosPorPixel);
}

// A word crosses when its shrunk box has parts strictly on both sides of the line and overlaps the
// line's length. A word from x = 100 to 140 shrinks to 100.5 to 139.5, so a vertical line at 139
// crosses it and one at 139.75 does not. A box one point wide or less has nothing left to cross a
// vertical line.
bool Cruza(const QRectF& palavra, const QLineF& linha)
{
    // Half a point of the glyphs' own box may touch a line without leaving the field.
    const QRectF miolo = palavra.adjusted(0.5, 0.5, -0.5, -0.5);
    // Exact comparison of doubles works here because both ends go through the same arithmetic on
    // the way to the page.
    if (linha.x1() == linha.x2())
        return miolo.left() < linha.x1() && miolo.right() > linha.x1() && miolo.bottom() > linha.y1()
               && miolo.top() < linha.y2();
    return miolo.top() < linha.y1() && miolo.bottom() > linha.y1() && miolo.right() > linha.x1() && miolo.left() < linha.x2();
}

// The words inside a field's box of the receipt, joined.
QString TextoNoCampo(const std::vector<Palavra>& palavras, const Campo& campo)
{
    // The box grows by the same half point that Cruza forgives, so a word that passes the grid
    // check by that margin still counts as inside. Only the receipt, the first part, is looked at.
    const QRectF caixa = NaPagina(campo.caixa, kPartes[0]).adjusted(-0.5, -0.5, 0.5, 0.5);
    QStringList dentro;
    // The whole word must fit. One that sticks out is dropped from the text, so the expected
    // phrase is no longer found and the case fails.
    for (const Palavra& p : palavras)
        if (caixa.contains(p.caixa))
            dentro << p.texto;
    // Single spaces between the words are what lets an expected text of several words match.
    return dentro.join(u' ');
}

// Drops the separators and reads the rest as cents: "1.234,56" becomes 123456. This holds only for
// amounts printed with two decimals, since "12,5" would read as 125. Empty or non-numeric text
// gives -1, which no bar code amount can equal.
qint64 CentavosDoTexto(const QString& impresso)
{
    QString digitos = impresso;
    digitos.remove(u'.').remove(u',');
    bool ok = false;
    const qint64 c = digitos.toLongLong(&ok);
    return ok ? c : -1;
}

// The amount of a BR Code (field 54), in cents; -1 where it has none.
qint64 CentavosDoBRCode(const QString& codigo)
{
    // Walks the code field by field: two characters of id, two digits of length, then the value.
    // Nested fields are jumped over with the one that holds them, so a "54" inside field 26 is not
    // taken for the amount. The bound keeps the id and length within the text.
    for (qsizetype i = 0; i + 4 <= codigo.size();) {
        const int tamanho = codigo.mid(i + 2, 2).toInt();
        // In "54042.68" the length 04 selects "2.68", which gives 268. The product is rounded
        // because a binary fraction may land just below the whole cent, and a plain cast would
        // then lose one.
        if (codigo.mid(i, 2) == u"54")
            return qint64(std::llround(codigo.mid(i + 4, tamanho).toDouble() * 100));
        i += 4 + tamanho;
    }
    return -1;
}

// A static BR Code with an amount, its CRC right (CRC-16/CCITT-FALSE).
QString BRCodeEstatico(const QString& valor)
{
    // Writes id, length and value, so campo("54", "2.68") gives "54042.68". The length is padded
    // to two digits, which limits a value to 99 characters; nested fields are built first and
    // passed as the value.
    const auto campo = [](const char* id, const QString& v) {
        return QString::fromLatin1(id) + QStringLiteral("%1").arg(v.size(), 2, 10, QChar(u'0')) + v;
    };
    // The closing "6304" is the id and length of the checksum field itself. It must be in the text
    // before the loop runs, because the checksum covers it.
    QString codigo = campo("00", QStringLiteral("01")) + campo("26", campo("00", QStringLiteral("br.gov.bcb.pix"))
                                                                         + campo("01", QStringLiteral("financeiro@kavro.com.br")))
                     + campo("52", QStringLiteral("0000")) + campo("53", QStringLiteral("986")) + campo("54", valor)
                     + campo("58", QStringLiteral("BR")) + campo("59", QStringLiteral("Kavro Industria")) + campo("60", QStringLiteral("Sao Paulo"))
                     + campo("62", campo("05", QStringLiteral("***"))) + QStringLiteral("6304");
    quint16 crc = 0xFFFF;
    for (const char c : codigo.toUtf8()) {
        // The byte enters at the top half of the register. It goes through quint8 first, since a
        // signed char above 127 would otherwise spread its sign bit over the upper bits.
        crc ^= quint16(quint8(c)) << 8;
        for (int b = 0; b < 8; ++b)
            crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    // Padded to four digits to match the length 04 already written; a checksum of 0x1AB must
    // appear as 01AB. toUpper() applies to these digits only, not to the rest of the code.
    return codigo + QStringLiteral("%1").arg(crc, 4, 16, QChar(u'0')).toUpper();
}

// Read again for each case, so no change made by one case reaches the next.
QJsonObject Base()
{
    QFile f(QStringLiteral(KAVRO_EXEMPLOS "/boleto-itau-pix.json"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Sets a value at a dotted path, going down one object per call. "Conta.CodigoBanco" opens Conta
// and sets CodigoBanco in it. A missing object on the way starts empty and is created, and a key
// that itself contains a dot cannot be reached.
void Definir(QJsonObject& o, const QString& caminho, const QJsonValue& valor)
{
    const qsizetype ponto = caminho.indexOf(u'.');
    if (ponto < 0) {
        o[caminho] = valor;
        return;
    }
    QJsonObject dentro = o[caminho.left(ponto)].toObject();
    Definir(dentro, caminho.mid(ponto + 1), valor);
    // toObject() returned a copy, so the change is lost unless the inner object is put back.
    o[caminho.left(ponto)] = dentro;
}

// Lines are numbered from 1, so finding "Instrução 11:" on the page shows that the last of eleven
// was printed.
QJsonArray Linhas(int n)
{
    QJsonArray linhas;
    for (int i = 1; i <= n; ++i)
        linhas.append(QStringLiteral("Instrução %1: após o vencimento cobrar multa de 2% e juros de mora.").arg(i));
    return linhas;
}

// Another bank on the Itaú example: Caixa with its SIGCB fields, any other with a free field.
void Banco(QJsonObject& t, const char* banco)
{
    Definir(t, QStringLiteral("Conta.CodigoBanco"), QString::fromLatin1(banco));
    // Wrapped in QByteArray to compare the text; two plain char pointers would compare addresses.
    if (QByteArray(banco) == "104") {
        Definir(t, QStringLiteral("Conta.CodigoBeneficiario"), QStringLiteral("005507"));
        t[QStringLiteral("Carteira")] = QStringLiteral("RG");
        t[QStringLiteral("NossoNumero")] = QStringLiteral("19");
    } else if (QByteArray(banco) != "341") {
        // Has 25 digits, the length of the free field that closes a boleto's 44-digit bar code.
        t[QStringLiteral("CampoLivre")] = QStringLiteral("0500940144816060680935031");
    }
}

const QString kNome98 = QStringLiteral("Companhia Brasileira de Distribuição e Comércio de Produtos Alimentícios e Bebidas do Nordeste");
// Built from the name above at start-up, so it must stay below it in the same source.
const QString kNome130 = kNome98 + QStringLiteral(" e Centro-Oeste Sociedade Anônima Limitada");

struct Caso {
    const char* nome;
    // Edits a fresh copy of the example before it is written to disk.
    std::function<void(QJsonObject&)> mudar;
    int status;                  // 0: printed; 1: refused with `mensagem`
    // A part of the expected error text, looked for in the output of both commands; it is not read
    // when status is 0.
    const char* mensagem = "";
    std::vector<std::pair<Campo, QString>> campos = {};   // texts a field must hold whole
    // Looked for in the words of the whole page joined by spaces, so the position is not checked,
    // unlike `campos`.
    QStringList textos = {};                               // texts the page must show
};

} // namespace

// Failures do not stop the table: a case that cannot go on records its failure and moves to the
// next one.
TEST(SlipAsPrinted, BankDigitAmountsFieldsInstructionsAndGuarantor)
{
    const Caso casos[] = {
        // The bank digit, per bank.
        {"Itaú 341-7", [](QJsonObject&) {}, 0, "", {{kCabecalho, QStringLiteral("341-7")}}},
        {"Caixa 104-0", [](QJsonObject& t) { Banco(t, "104"); }, 0, "", {{kCabecalho, QStringLiteral("104-0")}}},
        {"Sicredi 748-X", [](QJsonObject& t) { Banco(t, "748"); }, 0, "", {{kCabecalho, QStringLiteral("748-X")}}},
        {"Sicoob 756-0", [](QJsonObject& t) { Banco(t, "756"); }, 0, "", {{kCabecalho, QStringLiteral("756-0")}}},
        {"Bradesco 237-2", [](QJsonObject& t) { Banco(t, "237"); }, 0, "", {{kCabecalho, QStringLiteral("237-2")}}},
        {"a bank without a name prints its code", [](QJsonObject& t) { Banco(t, "999"); }, 0, "", {}, {QStringLiteral("999-")}},
        // The amount: more than two decimals is refused; two print and code the same cents.
        {"2.675", [](QJsonObject& t) { t[QStringLiteral("ValorDocumento")] = 2.675; }, 1, "mais de duas casas decimais: 2.675"},
        {"0.015", [](QJsonObject& t) { t[QStringLiteral("ValorDocumento")] = 0.015; }, 1, "mais de duas casas decimais: 0.015"},
        {"0.045", [](QJsonObject& t) { t[QStringLiteral("ValorDocumento")] = 0.045; }, 1, "mais de duas casas decimais: 0.045"},
        {"2.68 with a static PIX code of 2.68",
         [](QJsonObject& t) {
             // The title, the PIX charge and the QR code each carry an amount, and the two cases
             // after this one show that a difference is refused. All three must be set for the
             // slip to print.
             t[QStringLiteral("ValorDocumento")] = 2.68;
             Definir(t, QStringLiteral("EmissaoQrCode.ValorOriginal"), 2.68);
             Definir(t, QStringLiteral("QRCodePix.QrCode"), BRCodeEstatico(QStringLiteral("2.68")));
         },
         0, "", {{kValorDocumento, QStringLiteral("2,68")}}},
        {"a PIX code charging another amount",
         [](QJsonObject& t) {
             // Title and charge agree here, so the code's amount is the only one left to object
             // to.
             t[QStringLiteral("ValorDocumento")] = 2.68;
             Definir(t, QStringLiteral("EmissaoQrCode.ValorOriginal"), 2.68);
             Definir(t, QStringLiteral("QRCodePix.QrCode"), BRCodeEstatico(QStringLiteral("2.67")));
         },
         1, "O QR code do PIX cobra R$ 2,67 e o boleto R$ 2,68"},
        {"a PIX charge of another amount",
         [](QJsonObject& t) { Definir(t, QStringLiteral("EmissaoQrCode.ValorOriginal"), 1234.50); }, 1,
         "(EmissaoQrCode.ValorOriginal) é de R$ 1.234,50 e o boleto de R$ 1.234,56"},
        // Long texts stay in their boxes; CPF/CNPJ and CEP whole.
        {"payee name of 98 characters",
         [](QJsonObject& t) { Definir(t, QStringLiteral("Beneficiario.Nome"), kNome98); }, 0, "",
         {{kBeneficiario, QStringLiteral("CPF/CNPJ: 11.222.333/0001-81")}, {kBeneficiario, QStringLiteral("CEP 01310-100")}}},
        {"payee name of 130 characters",
         [](QJsonObject& t) { Definir(t, QStringLiteral("Beneficiario.Nome"), kNome130); }, 0, "",
         {{kBeneficiario, QStringLiteral("CPF/CNPJ: 11.222.333/0001-81")}, {kBeneficiario, QStringLiteral("CEP 01310-100")}}},
        {"payer name of 130 characters",
         [](QJsonObject& t) { Definir(t, QStringLiteral("Pagador.Nome"), kNome130); }, 0, "",
         {{kPagador, QStringLiteral("CPF/CNPJ: 04.252.011/0001-10")}, {kPagador, QStringLiteral("CEP 13010-050")}}},
        {"document number of 28 characters",
         [](QJsonObject& t) { t[QStringLiteral("NumeroDocumento")] = QStringLiteral("NF-000123456/2025-PEDIDO-987"); }, 0,
         "", {{kNumeroDocumento, QStringLiteral("NF-000123456/2025-PEDIDO-987")}}},
        {"document number that cannot fit",
         [](QJsonObject& t) { t[QStringLiteral("NumeroDocumento")] = QString(60, u'7'); }, 1,
         "O campo \"Nº do documento\" não cabe no boleto"},
        // Instruction lines: all of them printed, or the title refused saying how many fit.
        {"14 instruction lines beside the QR code",
         [](QJsonObject& t) { t[QStringLiteral("Instrucoes")] = Linhas(14); }, 1, "e cabem 11 em letra de 6 pt ao lado do QR code"},
        {"14 instruction lines without PIX",
         [](QJsonObject& t) {
             // Without the QR code the limit and the letter size differ from the case above: 9
             // lines at 7 pt against 11 at 6 pt. The cases with exactly 11 and 9 lines check the
             // same limits from the accepted side.
             t[QStringLiteral("Instrucoes")] = Linhas(14);
             Definir(t, QStringLiteral("EmissaoQrCode.Gerar"), 0);
         },
         1, "e cabem 9 em letra de 7 pt"},
        {"the 11 lines that fit beside the QR code",
         [](QJsonObject& t) { t[QStringLiteral("Instrucoes")] = Linhas(11); }, 0, "", {}, {QStringLiteral("Instrução 11:")}},
        {"the 9 lines that fit without PIX",
         [](QJsonObject& t) {
             t[QStringLiteral("Instrucoes")] = Linhas(9);
             Definir(t, QStringLiteral("EmissaoQrCode.Gerar"), 0);
         },
         0, "", {}, {QStringLiteral("Instrução 9:")}},
        // The guarantor and the write-off code.
        {"guarantor",
         [](QJsonObject& t) {
             Definir(t, QStringLiteral("SacadorAvalista.Nome"), QStringLiteral("Fomento Paulista Securitizadora S.A."));
             Definir(t, QStringLiteral("SacadorAvalista.CNPJCPF"), QStringLiteral("33.000.167/0001-01"));
         },
         0, "", {}, {QStringLiteral("Sacador/Avalista"), QStringLiteral("Código de baixa"),
                     QStringLiteral("Fomento Paulista Securitizadora S.A. - CPF/CNPJ: 33.000.167/0001-01")}},
        // Both commands check a title alike.
        {"no payer name", [](QJsonObject& t) { Definir(t, QStringLiteral("Pagador.Nome"), QString()); }, 1,
         "Título sem nome do pagador."},
    };

    TempDir pasta;
    const QString arquivo = QString::fromStdString((pasta / "titulo.json").string());
    const QString pdf = QString::fromStdString((pasta / "boleto.pdf").string());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QJsonObject titulo = Base();
        c.mudar(titulo);
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            ADD_FAILURE() << "cannot write the title";
            continue;
        }
        f.write(QJsonDocument(titulo).toJson());
        // Must come before the program runs, or buffered text might not yet be on disk.
        f.close();
        // The path is shared by the cases. A PDF left from the previous one would break the check
        // that a refusal writes nothing, or be read back as this case's slip.
        QFile::remove(pdf);

        const Execucao linha = Rodar(Programa(), {QStringLiteral("linha"), arquivo});
        const Execucao impresso = Rodar(Programa(), {QStringLiteral("pdf"), arquivo, pdf});
        EXPECT_EQ(impresso.status, c.status) << impresso.erro.toStdString();
        EXPECT_EQ(linha.status, c.status) << "linha: " << linha.erro.toStdString();
        if (c.status != 0) {
            EXPECT_TRUE(impresso.erro.contains(QString::fromUtf8(c.mensagem))) << impresso.erro.toStdString();
            EXPECT_TRUE(linha.erro.contains(QString::fromUtf8(c.mensagem))) << linha.erro.toStdString();
            EXPECT_FALSE(QFile::exists(pdf));
            continue;
        }

        const std::vector<Palavra> palavras = PalavrasDoPdf(pdf);
        if (palavras.empty()) {
            ADD_FAILURE() << "no PDF to read back";
            continue;
        }
        // Words are tested against both parts, 14 lines each, wherever they stand on the page; a
        // line far from the word simply does not cross it.
        for (const Palavra& p : palavras)
            for (double parte : kPartes)
                for (const QLineF& l : kGrade) {
                    const QLineF naPagina((l.x1() + kEsquerda) * kPontosPorPixel, (l.y1() + parte) * kPontosPorPixel,
                                          (l.x2() + kEsquerda) * kPontosPorPixel, (l.y2() + parte) * kPontosPorPixel);
                    EXPECT_FALSE(Cruza(p.caixa, naPagina))
                        << "\"" << p.texto.toStdString() << "\" crosses the line at " << l.x1() << "," << l.y1();
                }
        for (const auto& [campo, texto] : c.campos)
            EXPECT_TRUE(TextoNoCampo(palavras, campo).contains(texto))
                << campo.nome << ": \"" << TextoNoCampo(palavras, campo).toStdString() << "\"";
        QStringList todas;
        for (const Palavra& p : palavras)
            todas << p.texto;
        for (const QString& texto : c.textos)
            EXPECT_TRUE(todas.join(u' ').contains(texto)) << texto.toStdString();

        // Printed amount = bar code amount = QR code amount.
        const QStringList codigos = CodigosDoPdf(pdf);
        // The prefixes are cut by their length, 5 characters for "I2/5:" and 8 for "QR-Code:".
        // Other symbologies are ignored.
        QString barras;
        QStringList qrCodes;
        for (const QString& codigo : codigos) {
            if (codigo.startsWith(QStringLiteral("I2/5:")))
                barras = codigo.mid(5);
            else if (codigo.startsWith(QStringLiteral("QR-Code:")))
                qrCodes << codigo.mid(8);
        }
        // Without the full 44 digits the positions used below would point at the wrong ones, so
        // the case stops here.
        if (barras.size() != 44) {
            ADD_FAILURE() << "no bar code read: " << codigos.join(u' ').toStdString();
            continue;
        }
        EXPECT_TRUE(linha.saida.contains(barras)) << linha.saida.toStdString();
        // The ten digits after the first nine are the amount in cents. In 3419910470000123456 they
        // are 0000123456, that is R$ 1.234,56.
        const qint64 centavos = barras.mid(9, 10).toLongLong();
        // The field's label may share the box with the amount, so only the last word is read as a
        // number.
        EXPECT_EQ(CentavosDoTexto(TextoNoCampo(palavras, kValorDocumento).section(u' ', -1)), centavos);
        for (const QString& qr : qrCodes) {
            // The printed code must be the title's own text, character for character.
            EXPECT_EQ(qr, titulo[QStringLiteral("QRCodePix")][QStringLiteral("QrCode")].toString());
            // A code with no amount field gives -1 and has nothing to compare; the check above
            // still covers its text.
            if (CentavosDoBRCode(qr) >= 0) {
                EXPECT_EQ(CentavosDoBRCode(qr), centavos);
            }
        }
    }
}
