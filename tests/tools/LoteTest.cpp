// kavro-boleto over lists of titles: the formats, the outputs, refusals with their positions,
// stopping at the first, the check-only mode and the starter titles.
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

using kavro::test::TempDir;

namespace {

// What one run of the program gave back. The -1 default is also what a run that did not end
// normally reports, so it can't be mistaken for the 0, 1 or 2 the tests expect.
struct Resultado {
    int status = -1;
    QString saida;
    QString erro;
};

// Runs the program once to its end: feeds it the whole input, then collects both output channels
// as UTF-8. A run still going after five minutes fails the test.
Resultado Executar(const QStringList& argumentos, const QByteArray& entrada = {})
{
    QProcess p;
    p.start(QStringLiteral(KAVRO_BOLETO), argumentos);
    p.write(entrada);
    // Ends the program's standard input; without this a run that reads its titles from "-" would
    // go on waiting for more.
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(300000));
    // An exit code means something only after a normal exit, so a crash is turned into -1 here.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Reads the example file anew on each call, so a caller may change its object without touching
// another title.
QJsonObject Exemplo()
{
    QFile f(QStringLiteral(KAVRO_EXEMPLOS "/boleto-itau-pix.json"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(f.readAll()).object();
}

// The example title with its own nosso número; `semPagador` leaves it without a payer name.
QJsonObject Titulo(int n, bool semPagador = false)
{
    QJsonObject t = Exemplo();
    // Gives titles distinct, predictable numbers: n = 3 becomes "10000003", which the file name
    // pattern tests look for.
    t[QStringLiteral("NossoNumero")] = QString::number(10000000 + n);
    if (semPagador) {
        // toObject() hands out a copy, so the payer without its name has to be stored back into
        // the title to take effect.
        QJsonObject pagador = t[QStringLiteral("Pagador")].toObject();
        pagador.remove(QStringLiteral("Nome"));
        t[QStringLiteral("Pagador")] = pagador;
    }
    return t;
}

// Writes a file in the test's folder and returns its path. The QFile closes on return, so the
// content is on disk before the program is started on it; a name used twice is overwritten.
QString Gravar(const TempDir& pasta, const char* nome, const QByteArray& conteudo)
{
    const QString caminho = QString::fromStdString((pasta / nome).string());
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
    return caminho;
}

// The titles as one JSON array, in order, so that a title's position in messages is its index here
// plus one.
QByteArray Lista(const QList<QJsonObject>& titulos)
{
    QJsonArray a;
    for (const QJsonObject& t : titulos)
        a.append(t);
    return QJsonDocument(a).toJson();
}

// Asks pdfinfo for the page count: from "Pages:   2" it drops the six characters of the label,
// trims and gives 2. Without such a line, as when the tool can't start or the file can't be read,
// the result is -1, which no expectation accepts.
int PaginasDoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(60000);
    for (const QByteArray& linha : p.readAllStandardOutput().split('\n'))
        if (linha.startsWith("Pages:"))
            return linha.mid(6).trimmed().toInt();
    return -1;
}

} // namespace

TEST(KavroBoletoLote, FolderMergedFileAndStopAtTheFirst)
{
    TempDir pasta;
    // The refused title stands between two good ones, so the run shows both what happens before a
    // refusal and what happens after it.
    const QString lista = Gravar(pasta, "lista.json", Lista({Titulo(1), Titulo(2, true), Titulo(3)}));
    const QString saida = QString::fromStdString((pasta / "saida").string());

    // A file per title; the refused one reported with its position, the others written.
    Resultado r = Executar({QStringLiteral("pdf"), lista, saida});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("kavro-boleto: título 2: Título sem nome do pagador."))) << r.erro.toStdString();
    EXPECT_TRUE(r.erro.contains(QStringLiteral("3 título(s): 2 gravado(s), 1 recusado(s)"))) << r.erro.toStdString();
    // Files are numbered by position in the list, not by count written: the refused title 2 leaves
    // a gap and the third is still boleto-3.
    EXPECT_EQ(QDir(saida).entryList(QDir::Files), (QStringList{QStringLiteral("boleto-1.pdf"), QStringLiteral("boleto-3.pdf")}));
    EXPECT_EQ(PaginasDoPdf(QDir(saida).filePath(QStringLiteral("boleto-3.pdf"))), 1);

    // One merged file, a page per title written.
    const QString unico = QString::fromStdString((pasta / "todos.pdf").string());
    r = Executar({QStringLiteral("pdf"), lista, unico, QStringLiteral("--um-arquivo")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(PaginasDoPdf(unico), 2);

    // Stop at the first: nothing written, in either form.
    const QString parado = QString::fromStdString((pasta / "parado").string());
    // Title 1 is valid and comes before the refusal, yet with --parar it must not be left behind
    // either.
    r = Executar({QStringLiteral("pdf"), lista, parado, QStringLiteral("--parar")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("nada foi gravado"))) << r.erro.toStdString();
    EXPECT_TRUE(QDir(parado).entryList(QDir::Files).isEmpty());
    const QString paradoUnico = QString::fromStdString((pasta / "parado.pdf").string());
    r = Executar({QStringLiteral("pdf"), lista, paradoUnico, QStringLiteral("--um-arquivo"), QStringLiteral("--parar")});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(QFile::exists(paradoUnico));

    // All valid: status 0.
    r = Executar({QStringLiteral("pdf"), Gravar(pasta, "boa.json", Lista({Titulo(1), Titulo(2)})), unico, QStringLiteral("--um-arquivo")});
    EXPECT_EQ(r.status, 0) << r.erro.toStdString();
    EXPECT_EQ(PaginasDoPdf(unico), 2);
}

TEST(KavroBoletoLote, JsonLinesFromStandardInputNamedByPattern)
{
    TempDir pasta;
    QByteArray linhas;
    // The compact form has no line breaks inside a title, which one title per line depends on.
    for (const QJsonObject& t : {Titulo(1), Titulo(2, true), Titulo(3)})
        linhas += QJsonDocument(t).toJson(QJsonDocument::Compact) + "\n";
    // A fourth line cut off in the middle of an object: it must be reported as invalid JSON
    // without losing the titles read before it.
    linhas += "{\"Conta\": \n";
    const QString saida = QString::fromStdString((pasta / "saida").string());
    // "-" takes the titles from standard input. The dots in the pattern walk into nested objects,
    // here Pagador, then Endereco, then Cidade.
    Resultado r = Executar({QStringLiteral("pdf"), QStringLiteral("-"), saida, QStringLiteral("--nome"),
                            QStringLiteral("{NossoNumero}-{Pagador.Endereco.Cidade}")},
                           linhas);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("linha 2 (título 2): Título sem nome do pagador."))) << r.erro.toStdString();
    EXPECT_TRUE(r.erro.contains(QStringLiteral("linha 4 (título 4): JSON inválido"))) << r.erro.toStdString();
    EXPECT_EQ(QDir(saida).entryList(QDir::Files),
              (QStringList{QStringLiteral("10000001-Campinas.pdf"), QStringLiteral("10000003-Campinas.pdf")}));

    // Two titles the pattern names alike: the second is refused, the first kept.
    r = Executar({QStringLiteral("pdf"), Gravar(pasta, "iguais.json", Lista({Titulo(1), Titulo(1)})), saida,
                  QStringLiteral("--nome"), QStringLiteral("{NossoNumero}")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("título 2: o arquivo 10000001.pdf seria também o do título 1."))) << r.erro.toStdString();
    // A pattern with a folder in it is wrong use.
    r = Executar({QStringLiteral("pdf"), Gravar(pasta, "um.json", Lista({Titulo(1)})), saida, QStringLiteral("--nome"),
                  QStringLiteral("../{n}.pdf")});
    // Status 2 stands for a wrong command line, apart from the 1 given when titles were refused.
    EXPECT_EQ(r.status, 2);
}

TEST(KavroBoletoLote, CsvWithHeaderChecked)
{
    TempDir pasta;
    const QByteArray csv =
        "Conta.CodigoBanco;Conta.Agencia;Conta.Conta;Carteira;NossoNumero;Vencimento;ValorDocumento;Beneficiario.Nome;"
        "Pagador.Nome;Pagador.CNPJCPF;Instrucoes\n"
        "341;0057;12345;109;12345678;2025-04-10;1234,56;Kavro Ltda;Comercial Andrade;04.252.011/0001-10;"
        "\"Multa de 2%.\nNão receber após 30 dias.\"\n"
        "341;0057;12345;109;12345679;2025-04-10;2,675;Kavro Ltda;Comercial Andrade;04.252.011/0001-10;\n"
        "341;0057;12345;109;12345680;2025-04-10;abc;Kavro Ltda;Comercial Andrade;04.252.011/0001-10;\n";
    const QString arquivo = Gravar(pasta, "titulos.csv", csv);
    const Resultado r = Executar({QStringLiteral("verificar"), arquivo});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.erro.contains(QStringLiteral("linha 4 (título 2): Valor do título com mais de duas casas decimais: 2.675.")))
        << r.erro.toStdString();
    EXPECT_TRUE(r.erro.contains(QStringLiteral("linha 5 (título 3): O campo ValorDocumento do título deve ser um número")))
        << r.erro.toStdString();
    EXPECT_TRUE(r.erro.contains(QStringLiteral("3 título(s): 1 válido(s), 2 recusado(s)"))) << r.erro.toStdString();
    // Checking alone leaves no PDF beside the CSV file.
    EXPECT_TRUE(QDir(QString::fromStdString(pasta.path().string())).entryList({QStringLiteral("*.pdf")}).isEmpty());

    // The valid row makes the same slip as the pdf command prints.
    const QString saida = QString::fromStdString((pasta / "saida").string());
    // Still status 1, because the same two rows are refused; only the first one yields a file.
    EXPECT_EQ(Executar({QStringLiteral("pdf"), arquivo, saida}).status, 1);
    EXPECT_EQ(QDir(saida).entryList(QDir::Files), QStringList{QStringLiteral("boleto-1.pdf")});
}

TEST(KavroBoletoLote, StarterTitlesPassTheCheck)
{
    TempDir pasta;
    // One bank is asked for by number and the other by name.
    for (const char* banco : {"341", "caixa"}) {
        const Resultado exemplo = Executar({QStringLiteral("exemplo"), QString::fromLatin1(banco)});
        ASSERT_EQ(exemplo.status, 0) << banco << exemplo.erro.toStdString();
        // What the program printed is fed back to it as a file, so the starter title must be
        // complete enough to pass the check unedited.
        const QString arquivo = Gravar(pasta, "exemplo.json", exemplo.saida.toUtf8());
        const Resultado r = Executar({QStringLiteral("verificar"), arquivo});
        EXPECT_EQ(r.status, 0) << banco << ": " << r.erro.toStdString();
        EXPECT_TRUE(r.erro.contains(QStringLiteral("1 título(s): 1 válido(s), 0 recusado(s)"))) << r.erro.toStdString();
    }
    // A bank without a starter title counts as wrong use, hence 2 and not 1.
    const Resultado outro = Executar({QStringLiteral("exemplo"), QStringLiteral("237")});
    EXPECT_EQ(outro.status, 2);
    EXPECT_TRUE(outro.erro.contains(QStringLiteral("Não há exemplo para o banco \"237\""))) << outro.erro.toStdString();
}
