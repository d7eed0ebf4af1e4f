// A program of the host family that uses the payments library: it fills a title, prints its
// digitable line, writes its slip to a PDF and reads the slip service's field map. Built
// against the installed library:
//
//   g++ -std=c++20 -fPIC chamador.cpp -o chamador $(pkg-config --cflags --libs kavro-payments)
//   ./chamador boleto.pdf
#include <kavro/payments/Payments.h>

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: chamador SAIDA.pdf\n");
        return 2;
    }
    QGuiApplication app(argc, argv);   // slips are drawn with Qt's fonts
    using namespace kavro::payments;

    TTitulo titulo;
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
    titulo.Instrucoes = {QStringLiteral("Não receber após 30 dias do vencimento.")};

    try {
        std::printf("versão %s\n", libraryVersion());
        std::printf("%s\n", qPrintable(titulo.LinhaDigitavel()));
        GravarPDFBoleto(titulo, QString::fromLocal8Bit(argv[1]));
        const TDeDadosParaJSON* valor = ListaCamposTitulo()->Find(QStringLiteral("VALOR"));
        std::printf("VALOR -> %s\n", qPrintable(valor->NomeColunaAPI()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
