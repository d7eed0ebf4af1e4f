// kavro-boleto run as its users run it: a separate process, example titles, files on disk, and
// for PIX the local PSP of the tests.
#include "PixPspFixture.h"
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

// Starts the kavro-boleto program with real arguments and judges it by exit status, standard
// output, standard error and the files it leaves. Titles come from the examples folder, either as
// they are or changed in memory and written to a temporary folder. The plain tests cover the
// printed line, the PDFs, running without a display and the error messages. The PIX tests build on
// a fixture with a local PSP, compare what the program prints with the charge that PSP stored, and
// pass the client secret through the environment. That variable must be set before the program
// starts and removed afterwards, because a plain test expects it to be missing.
struct Resultado {
    int status = -1;
    QString saida;
    QString erro;
};

// Each call is a new process that inherits the environment of the test at that moment, which is
// how qputenv in the PIX tests reaches it. A crash is reported as -1, a status that none of the
// tests expects.
Resultado Executar(const QStringList& argumentos)
{
    QProcess p;
    // The arguments go as a list with no shell between, so spaces and accents in them need no
    // quoting.
    p.start(QStringLiteral(KAVRO_BOLETO), argumentos);
    EXPECT_TRUE(p.waitForFinished(120000)) << "kavro-boleto did not finish";
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QString Exemplo(const char* nome)
{
    return QStringLiteral(KAVRO_EXEMPLOS "/%1.json").arg(QString::fromLatin1(nome));
}

// Text that is not valid JSON gives an empty object, so a bad file shows up later as missing
// fields and not here.
QJsonObject LerJson(const QString& arquivo)
{
    QFile f(arquivo);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Returns the full path, ready to be used as an argument. The QFile closes when it goes out of
// scope, so the content is on disk before the caller can start the program. A second call with the
// same name replaces the content.
QString Gravar(const TempDir& pasta, const char* nome, const QByteArray& conteudo)
{
    const QString caminho = QString::fromStdString((pasta / nome).string());
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
    return caminho;
}

QString Gravar(const TempDir& pasta, const char* nome, const QJsonObject& titulo)
{
    return Gravar(pasta, nome, QJsonDocument(titulo).toJson());
}

// -layout keeps the words in the places they have on the page, so a field printed on one line can
// be searched for as one string.
QString TextoDoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Compares the whole output, so an extra line or a changed label fails too, not only a wrong
// digit.
TEST(KavroBoleto, LinhaPrintsTheBarCodeAndTheDigitableLine)
{
    const Resultado r = Executar({QStringLiteral("linha"), Exemplo("boleto-itau-pix")});
    EXPECT_EQ(r.status, 0) << r.erro.toStdString();
    // Both lines carry the same data in a different order. The amount 0000123456 sits after the
    // first nine digits of the bar code and at the very end of the digitable line. The bar code's
    // fifth digit, 9, stands alone in the line before that last group.
    EXPECT_EQ(r.saida, QStringLiteral("Código de barras: 34199104700001234561091234567800057123457000\n"
                                      "Linha digitável: 34191.09123 34567.800056 71234.570001 9 10470000123456\n"));
}

TEST(KavroBoleto, PdfOfEveryExampleTitle)
{
    TempDir pasta;
    const QStringList exemplos = QDir(QStringLiteral(KAVRO_EXEMPLOS)).entryList({QStringLiteral("*.json")});
    // Pins the number of examples. If the folder were empty or the path wrong, the loop would
    // check nothing and the test would pass; adding an example means changing this number.
    EXPECT_EQ(exemplos.size(), 4);
    for (const QString& exemplo : exemplos) {
        const QString titulo = QStringLiteral(KAVRO_EXEMPLOS "/") + exemplo;
        const Resultado linha = Executar({QStringLiteral("linha"), titulo});
        // An ASSERT, because after a failure the digitable line would be empty, and every text
        // contains the empty string.
        ASSERT_EQ(linha.status, 0) << exemplo.toStdString() << ": " << linha.erro.toStdString();
        // Takes what follows the label; trimmed() removes the final newline, which would keep the
        // text from matching inside the PDF.
        const QString digitavel = linha.saida.section(QStringLiteral("Linha digitável: "), 1).trimmed();

        const QString pdf = QString::fromStdString((pasta / "boleto.pdf").string());
        const Resultado r = Executar({QStringLiteral("pdf"), titulo, pdf});
        EXPECT_EQ(r.status, 0) << exemplo.toStdString() << ": " << r.erro.toStdString();
        const QString texto = TextoDoPdf(pdf);
        EXPECT_TRUE(texto.contains(digitavel)) << exemplo.toStdString();
        EXPECT_TRUE(texto.contains(LerJson(titulo)[QStringLiteral("Pagador")][QStringLiteral("Nome")].toString()))
            << exemplo.toStdString();
        // The next example writes to the same path, and a slip left there could be read in its
        // place.
        QFile::remove(pdf);
    }
}

TEST(KavroBoleto, NeedsNoDisplayWhateverQtIsToldAndAnswersVersion)
{
    QProcess p;
    // Starts from the real environment so that the search paths and other settings the program may
    // need stay in place; only the display settings are changed.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.remove(QStringLiteral("DISPLAY"));
    ambiente.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // The xcb platform needs a display server, and both display variables were just removed. A
    // program that followed this setting would abort, so an exit status of 0 shows that it did
    // not.
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    p.setProcessEnvironment(ambiente);
    p.start(QStringLiteral(KAVRO_BOLETO), {QStringLiteral("linha"), Exemplo("boleto-itau-pix")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(p.readAllStandardOutput().contains("Linha digitável: "));

    // Both spellings must answer alike. Only the major version is compared, so a minor release
    // does not break the test.
    for (const char* opcao : {"--versao", "--version"}) {
        const Resultado r = Executar({QString::fromLatin1(opcao)});
        EXPECT_EQ(r.status, 0) << opcao;
        EXPECT_TRUE(r.saida.startsWith(QStringLiteral("kavro-boleto 1."))) << opcao << ": " << r.saida.toStdString();
    }
}

// Each row is one command line with its exit status and a part of its message. Status 2 is for a
// wrong command line or a missing secret, 1 for a title that cannot be read or is refused, and 4
// for an output that cannot be written.
TEST(KavroBoleto, ClearErrorsAndExitStatus)
{
    TempDir pasta;
    QJsonObject titulo = LerJson(Exemplo("boleto-itau-pix"));
    // Works on a copy, so each variant differs from the example only by its own change. The file
    // is written as soon as the lambda is called, that is, while the table is being built and
    // before any program runs.
    const auto variante = [&](const char* nome, const std::function<void(QJsonObject&)>& mudar) {
        QJsonObject t = titulo;
        mudar(t);
        return Gravar(pasta, nome, t);
    };
    const QString semVencimento = variante("sem-vencimento.json", [](QJsonObject& t) { t.remove(QStringLiteral("Vencimento")); });
    // Shared by the rows that must fail before writing anything; the check after the loop looks
    // for it once for them all.
    const QString saida = QString::fromStdString((pasta / "saida.pdf").string());

    struct Caso {
        QStringList argumentos;
        int status;
        const char* mensagem;
    };
    // The `pix` row without a secret needs KAVRO_PIX_CLIENT_SECRET to be unset in the test's own
    // environment. The row with a title that does not use PIX runs under the same condition yet
    // expects 1 and not 2, so that check must come before the one for the secret.
    const Caso casos[] = {
        {{}, 2, "Falta o comando."},
        {{QStringLiteral("imprimir"), Exemplo("boleto-caixa")}, 2, "Comando desconhecido: imprimir."},
        {{QStringLiteral("pdf"), Exemplo("boleto-caixa")}, 2, "pdf pede o título (ou a lista) e a saída."},
        {{QStringLiteral("pix"), Exemplo("boleto-itau-pix"), QStringLiteral("--operacao"), QStringLiteral("estorno")},
         2, "Operação PIX desconhecida: estorno"},
        {{QStringLiteral("linha"), QStringLiteral("/nao/existe.json")}, 1,
         "Não foi possível ler /nao/existe.json: o arquivo ou a pasta não existe."},
        // A file no title reaches is refused at its bound, not read until memory runs out.
        {{QStringLiteral("linha"), QStringLiteral("/dev/zero")}, 1, "/dev/zero tem mais de 1 MiB"},
        {{QStringLiteral("pdf"), QStringLiteral("/dev/zero"), saida}, 1, "/dev/zero tem mais de 64 MiB"},
        // The secret is named when it is missing, before any request.
        {{QStringLiteral("pix"), Exemplo("boleto-itau-pix")}, 2,
         "Falta o segredo do cliente PIX: defina a variável de ambiente KAVRO_PIX_CLIENT_SECRET."},
        {{QStringLiteral("linha"), Gravar(pasta, "quebrado.json", QByteArray("{\"Conta\": {"))}, 1, "JSON inválido"},
        {{QStringLiteral("linha"), variante("digitado.json",
                                            [](QJsonObject& t) {
                                                // toObject() gives a copy, so the changed object has
                                                // to be stored back. The accented key is a new one
                                                // beside the fields already there, and the program
                                                // must name it with its full path instead of
                                                // ignoring it.
                                                QJsonObject conta = t[QStringLiteral("Conta")].toObject();
                                                conta[QStringLiteral("Agência")] = QStringLiteral("0057");
                                                t[QStringLiteral("Conta")] = conta;
                                            })},
         1, "Campo desconhecido no título: Conta.Agência."},
        {{QStringLiteral("linha"), variante("valor-texto.json",
                                            [](QJsonObject& t) { t[QStringLiteral("ValorDocumento")] = QStringLiteral("12,50"); })},
         1, "O campo ValorDocumento do título deve ser um número"},
        {{QStringLiteral("linha"), variante("nosso-numero.json",
                                            [](QJsonObject& t) { t[QStringLiteral("NossoNumero")] = QStringLiteral("123456789"); })},
         1, "tem mais de 8 dígitos, o máximo do banco 341"},
        {{QStringLiteral("pdf"), semVencimento, saida}, 1, "Data de vencimento não informada."},
        {{QStringLiteral("pdf"), Exemplo("boleto-caixa"), QStringLiteral("/nao/existe/boleto.pdf")}, 4,
         "Não foi possível gravar /nao/existe/boleto.pdf"},
        {{QStringLiteral("pix"), Exemplo("boleto-caixa")}, 1, "O título não usa PIX: EmissaoQrCode.Gerar deve ser 1."},
        {{QStringLiteral("pix"), variante("segredo.json",
                                          [](QJsonObject& t) {
                                              QJsonObject e = t[QStringLiteral("EmissaoQrCode")].toObject();
                                              // Refused for being in the title at all, whatever
                                              // its value.
                                              e[QStringLiteral("ClientSecret")] = QStringLiteral("s3gr3do");
                                              t[QStringLiteral("EmissaoQrCode")] = e;
                                          })},
         1, "EmissaoQrCode.ClientSecret do título não vai no arquivo do título"},
    };
    for (const Caso& c : casos) {
        const Resultado r = Executar(c.argumentos);
        // Names the command line in each failure, since the rows carry no name of their own.
        const std::string nome = c.argumentos.join(u' ').toStdString();
        EXPECT_EQ(r.status, c.status) << nome << ": " << r.erro.toStdString();
        EXPECT_TRUE(r.erro.startsWith(QStringLiteral("kavro-boleto: "))) << nome << ": " << r.erro.toStdString();
        EXPECT_TRUE(r.erro.contains(QString::fromUtf8(c.mensagem))) << nome << ": " << r.erro.toStdString();
        // An error must leave standard output empty, so that a script reading it never takes a
        // message for a result.
        EXPECT_TRUE(r.saida.isEmpty()) << nome;
    }
    EXPECT_FALSE(QFile::exists(saida)) << "a title without a slip leaves no file";
}

// `pix` against the local PSP over TLS, in production with the client certificate.
class KavroBoletoPix : public kavro::test::PixPspTeste {
protected:
    // The base must be set up first: the certificate and key paths are read from its title, and
    // the new file goes into its folder.
    void SetUp() override
    {
        PixPspTeste::SetUp();
        // Read by each program started later, since a child process copies the environment at its
        // start.
        qputenv("KAVRO_PIX_CLIENT_SECRET", kavro::test::kClientSecret.toUtf8());
        QJsonObject titulo = LerJson(Exemplo("boleto-itau-pix"));
        QJsonObject e = titulo[QStringLiteral("EmissaoQrCode")].toObject();
        e[QStringLiteral("Ambiente")] = 1;
        e[QStringLiteral("ClientID")] = kavro::test::kClientID;
        // Certificate and key come from the fixture's title, replacing whatever paths the example
        // names.
        e[QStringLiteral("ArqCertificado")] = titulo_.EmissaoQrCode().ArqCertificado;
        e[QStringLiteral("ArqChavePrivada")] = titulo_.EmissaoQrCode().ArqChavePrivada;
        e[QStringLiteral("CompradorDocumento")] = kavro::test::kCnpjValido;
        titulo[QStringLiteral("EmissaoQrCode")] = e;
        arquivo_ = Gravar(pasta_, "titulo-pix.json", titulo);
    }
    // Removes the secret so that later tests in the same process start without it, then lets the
    // base close down.
    void TearDown() override
    {
        qunsetenv("KAVRO_PIX_CLIENT_SECRET");
        PixPspTeste::TearDown();
    }

    // Path of the title prepared in SetUp. The tests read it back when they need a variant that
    // keeps the certificate and client settings.
    QString arquivo_;
};

// Compares the program's output with the charge the PSP holds under the printed txid, so the code
// and location are checked against their source and not against fixed text.
TEST_F(KavroBoletoPix, ImmediateChargePrintsTheCodeTheLocationAndTheStatus)
{
    const Resultado r = Executar({QStringLiteral("pix"), arquivo_});
    ASSERT_EQ(r.status, 0) << r.erro.toStdString();
    const QJsonObject saida = QJsonDocument::fromJson(r.saida.toUtf8()).object();
    const QString txid = saida[QStringLiteral("txid")].toString();
    const auto cob = psp_->Cob(txid);
    // Must stop the test when no charge is found, because the lines below dereference the
    // optional.
    ASSERT_TRUE(cob.has_value()) << r.saida.toStdString();
    EXPECT_EQ(saida[QStringLiteral("operacao")].toString(), QStringLiteral("imediata"));
    EXPECT_EQ(saida[QStringLiteral("copiaECola")].toString(), (*cob)[QStringLiteral("pixCopiaECola")].toString());
    EXPECT_EQ(saida[QStringLiteral("location")].toString(), (*cob)[QStringLiteral("loc")][QStringLiteral("location")].toString());
    EXPECT_EQ(saida[QStringLiteral("status")].toString(), QStringLiteral("ATIVA"));
    // The title's number 1234.56 must reach the PSP as text with a point and two decimals.
    EXPECT_EQ((*cob)[QStringLiteral("valor")][QStringLiteral("original")].toString(), QStringLiteral("1234.56"));
    // The secret went to the token service and nowhere into what the tool printed.
    EXPECT_FALSE(r.saida.contains(kavro::test::kClientSecret));
}

// The steps share one PSP and one environment, so their order matters: each forced answer or
// changed secret has to be undone before the next step.
TEST_F(KavroBoletoPix, DueDateChargeAndPspRefusals)
{
    const Resultado vencimento = Executar({QStringLiteral("pix"), arquivo_, QStringLiteral("--operacao"), QStringLiteral("vencimento")});
    ASSERT_EQ(vencimento.status, 0) << vencimento.erro.toStdString();
    const QJsonObject saida = QJsonDocument::fromJson(vencimento.saida.toUtf8()).object();
    // Looked up with CobV, not Cob, which shows that --operacao vencimento created the other kind
    // of charge.
    const auto cobv = psp_->CobV(saida[QStringLiteral("txid")].toString());
    ASSERT_TRUE(cobv.has_value());
    EXPECT_EQ(saida[QStringLiteral("copiaECola")].toString(), (*cobv)[QStringLiteral("pixCopiaECola")].toString());
    EXPECT_EQ((*cobv)[QStringLiteral("calendario")][QStringLiteral("dataDeVencimento")].toString(), QStringLiteral("2025-04-10"));

    // The token service refuses: the client's error, status 3.
    psp_->ResponderTokenCom(401);
    // The forced 401 stays in force until ResponderTokenCom(0) below restores the normal answers;
    // without that call the next step would fail at the token and never reach the charge.
    const Resultado recusado = Executar({QStringLiteral("pix"), arquivo_});
    EXPECT_EQ(recusado.status, 3);
    EXPECT_TRUE(recusado.erro.startsWith(QStringLiteral("kavro-boleto: Erro HTTP: 401"))) << recusado.erro.toStdString();
    EXPECT_TRUE(recusado.saida.isEmpty());

    // A charge the PSP refuses (no PIX key): no code to print, status 3.
    psp_->ResponderTokenCom(0);
    // Starts from the prepared title and not from the example, so the missing key is the only
    // thing the PSP can object to.
    QJsonObject titulo = LerJson(arquivo_);
    QJsonObject e = titulo[QStringLiteral("EmissaoQrCode")].toObject();
    e[QStringLiteral("ChavePIX")] = QString();
    titulo[QStringLiteral("EmissaoQrCode")] = e;
    const Resultado semChave = Executar({QStringLiteral("pix"), Gravar(pasta_, "sem-chave.json", titulo)});
    EXPECT_EQ(semChave.status, 3);
    EXPECT_TRUE(semChave.erro.startsWith(QStringLiteral("kavro-boleto: O PSP recusou a operação imediata: ")))
        << semChave.erro.toStdString();
    EXPECT_TRUE(semChave.erro.contains(QStringLiteral("chave"))) << "the PSP's own reason: " << semChave.erro.toStdString();

    // A wrong secret: no token, no charge.
    qputenv("KAVRO_PIX_CLIENT_SECRET", "errado");
    // Uses the title that worked at the start of the test, so the secret is the only difference.
    const Resultado semSegredo = Executar({QStringLiteral("pix"), arquivo_});
    EXPECT_EQ(semSegredo.status, 3) << semSegredo.erro.toStdString();
    // Put back so that the last case is refused for its amount and not for the secret.
    qputenv("KAVRO_PIX_CLIENT_SECRET", kavro::test::kClientSecret.toUtf8());

    // A refusal made before any request is the title's fault: status 1, and no request went out.
    QJsonObject semValor = LerJson(arquivo_);
    QJsonObject emissao = semValor[QStringLiteral("EmissaoQrCode")].toObject();
    emissao[QStringLiteral("ValorOriginal")] = 0;
    semValor[QStringLiteral("EmissaoQrCode")] = emissao;
    // The steps above have already sent requests, so the check compares the count before and after
    // instead of expecting zero.
    const auto antes = psp_->Requisicoes().size();
    const Resultado zero = Executar({QStringLiteral("pix"), Gravar(pasta_, "zero.json", semValor)});
    // Status 1 and not 3 separates a refusal made by the program itself from one that came from
    // the PSP.
    EXPECT_EQ(zero.status, 1) << zero.erro.toStdString();
    EXPECT_TRUE(zero.erro.contains(QStringLiteral("Valor original deve ser maior que zero"))) << zero.erro.toStdString();
    EXPECT_EQ(psp_->Requisicoes().size(), antes);
    // Belongs to the wrong-secret run above: the rejected value must not be repeated in the error
    // message.
    EXPECT_FALSE(semSegredo.erro.contains(QStringLiteral("errado")));
}
