// kavro-boleto: bank slips and their PIX charges from the command line, for the people who
// integrate or support them and for the back office that prints them by the hundred.
// Everything it does goes through the payments library.
//
//   kavro-boleto pdf LISTA SAIDA [--um-arquivo] [--nome PADRAO] [--parar]
//                                              writes the slip of one title, or of a list
//   kavro-boleto verificar LISTA [--parar]     checks titles, writing nothing
//   kavro-boleto linha TITULO.json             prints the bar code and the digitable line
//   kavro-boleto pix TITULO.json [--operacao imediata|vencimento|location]
//                                              runs a PIX operation at the PSP, prints JSON
//   kavro-boleto exemplo BANCO                 prints a starter title
//
// Exit status: 0 done; 1 a title cannot be read or makes no valid slip; 2 wrong use (a missing
// setting included); 3 the PSP refused or could not be reached; 4 the output could not be
// written.
#include "Comum.h"
#include "Exemplo.h"
#include "ListaTitulos.h"
#include "Lote.h"
#include "TituloJson.h"

#include <kavro/payments/Payments.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>
#include <initializer_list>
#include <new>

namespace {

using kavro::payments::TTitulo;
using namespace kavro::tools;

const char* const kAjuda =
    "Uso:\n"
    "  kavro-boleto pdf LISTA SAIDA [--um-arquivo] [--nome PADRAO] [--parar]\n"
    "      grava os boletos dos títulos de LISTA (um título JSON, uma lista JSON, JSON por linha\n"
    "      ou CSV; - lê da entrada padrão). Um título só: SAIDA é o PDF. Uma lista: SAIDA é uma\n"
    "      pasta com um PDF por título, chamado pelo PADRAO (padrão: boleto-{n}.pdf; {n} é o\n"
    "      número do título na lista, {Membro} um campo do título); com --um-arquivo, SAIDA é um\n"
    "      só PDF, uma página por título. Com --parar, o primeiro título recusado para tudo e\n"
    "      nada é gravado.\n"
    "  kavro-boleto verificar LISTA [--parar]\n"
    "      confere os títulos sem gravar nada: código de barras, linha digitável, cada campo no\n"
    "      seu quadro, as instruções, o CRC e o valor do código PIX\n"
    "  kavro-boleto linha TITULO.json\n"
    "      mostra o código de barras e a linha digitável do título\n"
    "  kavro-boleto pix TITULO.json [--operacao imediata|vencimento|location]\n"
    "      gera a cobrança PIX do título no PSP e mostra o copia-e-cola, a location e o status em JSON\n"
    "      (padrão: imediata; o segredo do cliente vem da variável KAVRO_PIX_CLIENT_SECRET)\n"
    "  kavro-boleto exemplo BANCO\n"
    "      mostra um título de exemplo do banco (341 ou itau, 104 ou caixa) para copiar e preencher\n"
    "  kavro-boleto --versao | --ajuda   (também -v, --version, -h, --help)\n";

void LerTitulo(const QString& arquivo, TTitulo& titulo)
{
    const QByteArray dados = LerArquivo(arquivo, kTamanhoMaximoTitulo);
    try {
        LerTituloJson(dados, titulo);
    } catch (const ETituloJson& e) {
        throw Falha{kTituloInvalido, QStringLiteral("%1: %2").arg(arquivo, QString::fromUtf8(e.what()))};
    }
}

int Linha(const TTitulo& titulo)
{
    // The same checks as pdf: a title whose slip cannot be printed has no line to pay by.
    kavro::payments::VerificarBoleto(titulo);
    const QString codigo = titulo.CodigoBarras();
    Escrever(stdout, QStringLiteral("Código de barras: %1\nLinha digitável: %2\n").arg(codigo, titulo.LinhaDigitavel()));
    return kOk;
}

int PdfDeUmTitulo(const QString& arquivo, const QJsonObject& objeto, const QString& saida)
{
    TTitulo titulo;
    try {
        LerTituloJson(objeto, titulo);
    } catch (const ETituloJson& e) {
        throw Falha{kTituloInvalido, QStringLiteral("%1: %2").arg(arquivo, QString::fromUtf8(e.what()))};
    }
    // The slip is made in memory first: a title that makes no slip leaves no file behind.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    kavro::payments::GravarPDFBoleto(titulo, pdf);
    QSaveFile destino(saida);
    if (!destino.open(QIODevice::WriteOnly) || destino.write(pdf.data()) != pdf.data().size() || !destino.commit())
        throw Falha{kFalhaGravacao, QStringLiteral("Não foi possível gravar %1: %2").arg(saida, MotivoDoArquivo(destino))};
    return kOk;
}

TLista LerListaDe(const QString& arquivo)
{
    const QByteArray dados = LerArquivo(arquivo, kTamanhoMaximoLista);
    try {
        TLista lista = LerLista(dados);
        if (lista.formato == TFormatoLista::Titulo && dados.size() > kTamanhoMaximoTitulo)
            throw Falha{kTituloInvalido, QStringLiteral("%1 tem mais de 1 MiB, muito além de qualquer título: recusado.").arg(arquivo)};
        return lista;
    } catch (const ETituloJson& e) {
        throw Falha{kTituloInvalido, QStringLiteral("%1: %2").arg(arquivo, QString::fromUtf8(e.what()))};
    }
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
    // Without the secret the PSP could only refuse the token: say what is missing instead.
    if (e.ClientSecret.isEmpty())
        throw Falha{kUsoIncorreto, QStringLiteral("Falta o segredo do cliente PIX: defina a variável de ambiente "
                                                  "KAVRO_PIX_CLIENT_SECRET.")};

    kavro::payments::TQrCodePIX gerado;
    if (operacao == u"imediata")
        gerado = kavro::payments::GerarCobrancaImediataPix(titulo);
    else if (operacao == u"vencimento")
        gerado = kavro::payments::GerarCobrancaPix(titulo);
    else
        gerado = kavro::payments::GerarLocationPix(titulo);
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

Falha Uso(const QString& motivo)
{
    return Falha{kUsoIncorreto, motivo + u'\n' + QString::fromUtf8(kAjuda)};
}

// The arguments of pdf and verificar: the positional ones and the options.
struct TArgumentosLote {
    QStringList posicionais;
    TOpcoesLote opcoes;
    bool comOpcoes = false;
};

TArgumentosLote ArgumentosLote(const QStringList& args, bool gravacao)
{
    TArgumentosLote r;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"--parar") {
            r.opcoes.parar = true;
        } else if (gravacao && a == u"--um-arquivo") {
            r.opcoes.umArquivo = true;
            r.comOpcoes = true;
        } else if (gravacao && a == u"--nome") {
            if (i + 1 >= args.size())
                throw Uso(QStringLiteral("--nome pede o padrão do nome dos arquivos."));
            r.opcoes.padraoNome = args[++i];
            ConferirPadraoNome(r.opcoes.padraoNome);
            r.comOpcoes = true;
        } else if (a.startsWith(QStringLiteral("--"))) {
            throw Uso(QStringLiteral("Opção desconhecida: %1.").arg(a));
        } else {
            r.posicionais << a;
        }
    }
    return r;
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
    try {
        if (comando == u"pdf") {
            const TArgumentosLote a = ArgumentosLote(args, true);
            if (a.posicionais.size() != 2)
                throw Uso(QStringLiteral("pdf pede o título (ou a lista) e a saída."));
            const TLista lista = LerListaDe(a.posicionais[0]);
            if (lista.formato == TFormatoLista::Titulo && !a.comOpcoes)
                return PdfDeUmTitulo(a.posicionais[0], lista.entradas.front().objeto, a.posicionais[1]);
            return GravarLote(lista, a.posicionais[1], a.opcoes);
        }
        if (comando == u"verificar") {
            const TArgumentosLote a = ArgumentosLote(args, false);
            if (a.posicionais.size() != 1)
                throw Uso(QStringLiteral("verificar pede o título ou a lista."));
            return VerificarLote(LerListaDe(a.posicionais[0]), a.opcoes);
        }
        if (comando == u"exemplo") {
            if (args.size() != 2)
                throw Uso(QStringLiteral("exemplo pede o banco (341 ou 104)."));
            Escrever(stdout, QString::fromUtf8(QJsonDocument(TituloDeExemplo(args[1])).toJson(QJsonDocument::Indented)));
            return kOk;
        }
        if (comando == u"linha") {
            if (args.size() != 2)
                throw Uso(QStringLiteral("linha pede o título."));
            TTitulo titulo;
            LerTitulo(args[1], titulo);
            return Linha(titulo);
        }
        if (comando == u"pix") {
            QString operacao = QStringLiteral("imediata");
            if (args.size() == 4 && args[2] == u"--operacao")
                operacao = args[3];
            else if (args.size() != 2)
                throw Uso(QStringLiteral("pix pede o título e, se quiser, --operacao imediata|vencimento|location."));
            if (operacao != u"imediata" && operacao != u"vencimento" && operacao != u"location")
                throw Uso(QStringLiteral("Operação PIX desconhecida: %1 (use imediata, vencimento ou location).").arg(operacao));
            TTitulo titulo;
            LerTitulo(args[1], titulo);
            return Pix(titulo, operacao);
        }
    } catch (const kavro::payments::EBoletoErro& e) {
        throw Falha{kTituloInvalido, e.mensagem()};
    } catch (const kavro::payments::EPixComunicacao& e) {
        throw Falha{kFalhaPsp, e.mensagem()};
    } catch (const kavro::payments::EPixErro& e) {
        // Refused before any request went out: the title or its settings are to correct.
        throw Falha{kTituloInvalido, e.mensagem()};
    }
    throw Uso(comando.isEmpty()            ? QStringLiteral("Falta o comando.")
              : comando.startsWith(u'-') ? QStringLiteral("Opção desconhecida: %1.").arg(comando)
                                         : QStringLiteral("Comando desconhecido: %1.").arg(comando));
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
    // Slips are drawn without a window, so the tool never needs a display: it always runs on
    // Qt's offscreen platform, whatever QT_QPA_PLATFORM says, and Qt sees none of the
    // arguments (a "-platform" among them would choose another).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argcQt = 1;
    char* argvQt[] = {argv[0], nullptr};
    QGuiApplication app(argcQt, argvQt);
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    try {
        return Executar(args);
    } catch (const Falha& f) {
        Escrever(stderr, QStringLiteral("kavro-boleto: %1\n").arg(f.mensagem.trimmed()));
        return f.codigo;
    } catch (const std::bad_alloc&) {
        Escrever(stderr, QStringLiteral("kavro-boleto: memória insuficiente.\n"));
        return kFalhaGravacao;
    } catch (const std::exception& e) {
        Escrever(stderr, QStringLiteral("kavro-boleto: falha inesperada: %1\n").arg(QString::fromUtf8(e.what())));
        return kTituloInvalido;
    }
}
