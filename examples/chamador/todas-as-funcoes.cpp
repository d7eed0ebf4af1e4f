// A caller of every function the payments library declares, built against the installed
// headers and library alone with -Wall -Wextra -pedantic -Werror: a declared function the
// library does not export fails the link. The functions that need a PSP, a printer or a user
// are only taken by address; the others run on a sample title.
#include <kavro/payments/Payments.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonObject>
#include <cstdio>

using namespace kavro::payments;

namespace {

// Every function that cannot run here, so that the link must find each one.
using Funcao = void (*)();
const Funcao kSoTomadas[] = {
    reinterpret_cast<Funcao>(&GerarCobrancaImediataPix),
    reinterpret_cast<Funcao>(&GerarCobrancaPix),
    reinterpret_cast<Funcao>(&GerarLocationPix),
    reinterpret_cast<Funcao>(&ConsultarLocation),
    reinterpret_cast<Funcao>(&ConsultarCobrancaImediataTXId),
    reinterpret_cast<Funcao>(&Visualizar),
    reinterpret_cast<Funcao>(&Imprimir),
    reinterpret_cast<Funcao>(&GerarPDF),
};

void TituloDeExemplo(TTitulo& titulo)
{
    titulo.Conta.CodigoBanco = QStringLiteral("341");
    titulo.Conta.Agencia = QStringLiteral("0057");
    titulo.Conta.Conta = QStringLiteral("12345");
    titulo.Carteira = QStringLiteral("109");
    titulo.NossoNumero = QStringLiteral("12345678");
    titulo.NumeroDocumento = QStringLiteral("NF 4821");
    titulo.Vencimento = QDate(2025, 4, 10);
    titulo.ValorDocumento = 1234.56;
    titulo.Beneficiario.Nome = QStringLiteral("Kavro Indústria e Comércio Ltda");
    titulo.Pagador.Nome = QStringLiteral("Comercial Andrade & Filhos Ltda");
}

int Falha(const char* oque)
{
    std::fprintf(stderr, "falhou: %s\n", oque);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    for (Funcao funcao : kSoTomadas)
        if (!funcao)
            return Falha("endereço de função");
    if (QString::fromLatin1(libraryVersion()).isEmpty())
        return Falha("libraryVersion");

    TTitulo titulo;
    TituloDeExemplo(titulo);
    if (titulo.ValorEmCentavos() != 123456 || titulo.CodigoBarras().size() != 44 || titulo.LinhaDigitavel().isEmpty())
        return Falha("TTitulo");
    VerificarBoleto(titulo);

    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    GravarPDFBoleto(titulo, pdf);
    if (!pdf.data().startsWith("%PDF"))
        return Falha("GravarPDFBoleto");
    if (argc > 1)
        GravarPDFBoleto(titulo, QString::fromLocal8Bit(argv[1]));

    QBuffer lote;
    lote.open(QIODevice::WriteOnly);
    TArquivoBoletos arquivo(lote);
    arquivo.Adicionar(titulo);
    arquivo.Concluir();
    if (arquivo.Paginas() != 1)
        return Falha("TArquivoBoletos");

    if (ImagemBoleto(titulo).isNull() || ImagemFichaCompensacao(titulo).isNull())
        return Falha("imagens");
    QImage qr;
    QrCodeParaBitmap(QStringLiteral("00020101021226"), qr);
    if (qr.isNull())
        return Falha("QrCodeParaBitmap");

    for (const TListaCampos* lista : {ListaCamposTitulo(), ListaCamposImpressao(), ListaCamposCedente(),
                                       ListaCamposConta(), ListaCamposConvenio()})
        if (!lista || lista->Count() == 0)
            return Falha("listas de campos");

    kavro::pix::TPixDevedor devedor;
    devedor.LerJson(QJsonObject{{QStringLiteral("nome"), QStringLiteral("Fulano")}});
    kavro::pix::TPixLocation location;
    location.LerJson(location.ParaJson());
    kavro::pix::TPixPagamento pagamento;
    pagamento.LerJson(QJsonObject{});
    kavro::pix::TPixCobGerada cobranca;
    cobranca.LerJson(QJsonObject{});
    if (devedor.ParaJson().isEmpty() || cobranca.AsJSON().isEmpty())
        return Falha("registros PIX");

    // Each exception the library declares is caught by its own type in the caller.
    try {
        TTitulo vazio;
        vazio.LinhaDigitavel();
        return Falha("EBoletoErro não lançada");
    } catch (const EBoletoErro&) {
    }
    try {
        throw EPixComunicacao(QStringLiteral("teste"));
    } catch (const EPixErro&) {
    }
    std::printf("%s\n", qPrintable(titulo.LinhaDigitavel()));
    return 0;
}
