// kavro-boleto: bank slips and their PIX charges from the command line, for the people who
// integrate or support them. Everything it does goes through the payments library.
//
//   kavro-boleto pdf TITULO.json SAIDA.pdf     writes the slip
//   kavro-boleto linha TITULO.json             prints the bar code and the digitable line
//   kavro-boleto pix TITULO.json [--operacao imediata|vencimento|location]
//                                              runs a PIX operation at the PSP, prints JSON
//
// Exit status: 0 done; 1 the title cannot be read or makes no valid slip; 2 wrong use;
// 3 the PSP refused or could not be reached; 4 the output could not be written.
#include "TituloJson.h"

#include <kavro/payments/Payments.h>

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>
#include <initializer_list>

namespace {

using kavro::payments::TTitulo;

enum Saida { kOk = 0, kTituloInvalido = 1, kUsoIncorreto = 2, kFalhaPsp = 3, kFalhaGravacao = 4 };

// A failure that ends the program with its exit status and message.
struct Falha {
    Saida codigo;
    QString mensagem;
};

const char* const kAjuda =
    "Uso:\n"
    "  kavro-boleto pdf TITULO.json SAIDA.pdf\n"
    "      grava o boleto do título em SAIDA.pdf\n"
    "  kavro-boleto linha TITULO.json\n"
    "      mostra o código de barras e a linha digitável do título\n"
    "  kavro-boleto pix TITULO.json [--operacao imediata|vencimento|location]\n"
    "      gera a cobrança PIX do título no PSP e mostra o copia-e-cola, a location e o status em JSON\n"
    "      (padrão: imediata; o segredo do cliente vem da variável KAVRO_PIX_CLIENT_SECRET)\n"
    "  kavro-boleto --versao | --ajuda   (também -v, --version, -h, --help)\n";

void Escrever(FILE* destino, const QString& texto)
{
    const QByteArray utf8 = texto.toUtf8();
    std::fwrite(utf8.constData(), 1, std::size_t(utf8.size()), destino);
}

void LerTitulo(const QString& arquivo, TTitulo& titulo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw Falha{kTituloInvalido, QStringLiteral("Não foi possível ler o título %1: %2").arg(arquivo, f.errorString())};
    try {
        kavro::tools::LerTituloJson(f.readAll(), titulo);
    } catch (const kavro::tools::ETituloJson& e) {
        throw Falha{kTituloInvalido, QStringLiteral("%1: %2").arg(arquivo, QString::fromUtf8(e.what()))};
    }
}

int Linha(const TTitulo& titulo)
{
    const QString codigo = titulo.CodigoBarras();
    Escrever(stdout, QStringLiteral("Código de barras: %1\nLinha digitável: %2\n").arg(codigo, titulo.LinhaDigitavel()));
    return kOk;
}

int Pdf(const TTitulo& titulo, const QString& saida)
{
    // The slip is made in memory first: a title that makes no slip leaves no file behind.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    kavro::payments::GravarPDFBoleto(titulo, pdf);
    QSaveFile arquivo(saida);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(pdf.data()) != pdf.data().size() || !arquivo.commit())
        throw Falha{kFalhaGravacao, QStringLiteral("Não foi possível gravar %1: %2").arg(saida, arquivo.errorString())};
    return kOk;
}

// The charge's status as the PSP reports it, queried through the title's location.
QString StatusNoPsp(TTitulo& titulo, const kavro::payments::TQrCodePIX& gerado)
{
    auto& e = titulo.EmissaoQrCode();
    e.idLocation = gerado.idLocation;
    e.Location = gerado.Location;
    e.TXID = gerado.IdTX;
    const auto consulta = kavro::payments::ConsultarCobrancaImediataTXId(titulo);
    return QJsonDocument::fromJson(consulta->RetornoJson.toUtf8()).object().value(QStringLiteral("status")).toString();
}

int Pix(TTitulo& titulo, const QString& operacao)
{
    auto& e = titulo.EmissaoQrCode();
    if (e.Gerar != 1)
        throw Falha{kTituloInvalido, QStringLiteral("O título não usa PIX: EmissaoQrCode.Gerar deve ser 1.")};
    if (e.CodigoBanco != 341)
        throw Falha{kTituloInvalido,
                    QStringLiteral("PSP não atendido: EmissaoQrCode.CodigoBanco deve ser 341 (Banco Itaú).")};
    e.ClientSecret = qEnvironmentVariable("KAVRO_PIX_CLIENT_SECRET");

    kavro::payments::TQrCodePIX gerado;
    if (operacao == u"imediata")
        gerado = kavro::payments::GerarCobrancaImediataPix(titulo);
    else if (operacao == u"vencimento")
        gerado = kavro::payments::GerarCobrancaPix(titulo);
    else if (operacao == u"location")
        gerado = kavro::payments::GerarLocationPix(titulo);
    else
        throw Falha{kUsoIncorreto, QStringLiteral("Operação PIX desconhecida: %1 (use imediata, vencimento ou location).")
                                       .arg(operacao)};
    if (gerado.QrCode.isEmpty()) {
        const QString motivo = titulo.UltimoErroPix.trimmed();
        throw Falha{kFalhaPsp, QStringLiteral("O PSP recusou a operação %1: %2")
                                   .arg(operacao, motivo.isEmpty() ? QStringLiteral("sem detalhes na resposta.") : motivo)};
    }

    QJsonObject resultado{{QStringLiteral("operacao"), operacao},
                          {QStringLiteral("copiaECola"), gerado.QrCode},
                          {QStringLiteral("location"), gerado.Location},
                          {QStringLiteral("idLocation"), gerado.idLocation},
                          {QStringLiteral("txid"), gerado.IdTX}};
    // Only an immediate charge can be looked up again through its location.
    if (operacao == u"imediata")
        resultado.insert(QStringLiteral("status"), StatusNoPsp(titulo, gerado));
    Escrever(stdout, QString::fromUtf8(QJsonDocument(resultado).toJson(QJsonDocument::Indented)));
    return kOk;
}

// --help (-h, --ajuda) and --version (-v, --versao) are answered wherever they stand before "--".
bool Pedido(const QStringList& args, std::initializer_list<const char16_t*> nomes)
{
    for (const QString& arg : args) {
        if (arg == u"--")
            return false;
        for (const char16_t* nome : nomes)
            if (arg == QStringView(nome))
                return true;
    }
    return false;
}

int Executar(const QStringList& args)
{
    if (Pedido(args, {u"--ajuda", u"-h", u"--help"})) {
        Escrever(stdout, QString::fromUtf8(kAjuda));
        return kOk;
    }
    if (Pedido(args, {u"--versao", u"-v", u"--version"})) {
        Escrever(stdout, QStringLiteral("kavro-boleto %1\n").arg(QStringLiteral(KAVRO_VERSION)));
        return kOk;
    }
    const QString comando = args.value(0);
    const auto uso = [](const QString& motivo) { return Falha{kUsoIncorreto, motivo + u'\n' + QString::fromUtf8(kAjuda)}; };
    if (comando == u"pdf" && args.size() != 3)
        throw uso(QStringLiteral("pdf pede o título e o arquivo de saída."));
    if (comando == u"linha" && args.size() != 2)
        throw uso(QStringLiteral("linha pede o título."));
    QString operacao = QStringLiteral("imediata");
    if (comando == u"pix") {
        if (args.size() == 4 && args[2] == u"--operacao")
            operacao = args[3];
        else if (args.size() != 2)
            throw uso(QStringLiteral("pix pede o título e, se quiser, --operacao imediata|vencimento|location."));
    } else if (comando != u"pdf" && comando != u"linha") {
        throw uso(comando.isEmpty()            ? QStringLiteral("Falta o comando.")
                  : comando.startsWith(u'-') ? QStringLiteral("Opção desconhecida: %1.").arg(comando)
                                             : QStringLiteral("Comando desconhecido: %1.").arg(comando));
    }

    TTitulo titulo;
    LerTitulo(args[1], titulo);
    try {
        if (comando == u"pdf")
            return Pdf(titulo, args[2]);
        if (comando == u"linha")
            return Linha(titulo);
        return Pix(titulo, operacao);
    } catch (const kavro::payments::EBoletoErro& e) {
        throw Falha{kTituloInvalido, e.mensagem()};
    } catch (const kavro::payments::EPixErro& e) {
        throw Falha{kFalhaPsp, e.mensagem()};
    }
}

// Qt's own notes (a missing runtime folder, fonts) are no business of the tool's users; only
// what stops Qt reaches them.
void SoFalhasGraves(QtMsgType tipo, const QMessageLogContext&, const QString& mensagem)
{
    if (tipo == QtCriticalMsg || tipo == QtFatalMsg)
        Escrever(stderr, mensagem + u'\n');
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(SoFalhasGraves);
    // Slips are drawn without a window: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = QGuiApplication::arguments();
    args.removeFirst();
    try {
        return Executar(args);
    } catch (const Falha& f) {
        Escrever(stderr, QStringLiteral("kavro-boleto: %1\n").arg(f.mensagem.trimmed()));
        return f.codigo;
    } catch (const std::exception& e) {
        Escrever(stderr, QStringLiteral("kavro-boleto: %1\n").arg(QString::fromUtf8(e.what())));
        return kTituloInvalido;
    }
}
