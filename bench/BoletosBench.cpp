// A thousand slips: through kavro-boleto in one call (a JSON list, a PDF per title in a
// folder), through the payments library (GravarPDFBoleto per title into the same kind of
// files), and the floor, QPdfWriter drawing one comparable page per file (the same frames,
// texts, bars and QR picture, without the title's rules or the fitting of its fields). Each
// iteration is the whole thousand. Built, not run by ctest.
#include <kavro/payments/Payments.h>

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Times three ways of producing the same batch of PDFs and reports each as items processed, so the
// runs compare per title. Titulo and Preencher describe title i with the same values, one as JSON
// for a separate process and the other as an object for a direct call; a change to one has to be
// made in the other or the two runs stop being comparable. Inputs are built before each timed
// loop, and output goes to a temporary folder that is removed when the benchmark function returns.
// The drawn page uses none of that data except the title's index.
constexpr int kTitulos = 1000;

// Both Titulo and Preencher put this text in their title, so the two runs have a QR code of the
// same length to deal with.
const QString kBRCode = QStringLiteral(
    "00020126840014br.gov.bcb.pix2562pix.example.com.br/qr/v2/cobv/9d36b84fc70b478fb95c12729b90ca25"
    "5204000053039865802BR5925Kavro Industria e Comerci6009Sao Paulo61080131010062070503***630468D1");

// The index changes only the numbers, the payer's name and the value: i = 7 gives Numero 107,
// NossoNumero 10000007, NF 4007, Cliente 7 and 100.07.
QJsonObject Titulo(int i)
{
    // One address serves both the beneficiary and the payer, as the loop over the two addresses
    // does in Preencher.
    const QJsonObject endereco{{QStringLiteral("Logradouro"), QStringLiteral("Rua das Laranjeiras")},
                               {QStringLiteral("Numero"), QString::number(100 + i)},
                               {QStringLiteral("Bairro"), QStringLiteral("Centro")},
                               {QStringLiteral("Cidade"), QStringLiteral("Campinas")},
                               {QStringLiteral("UF"), QStringLiteral("SP")},
                               {QStringLiteral("CEP"), QStringLiteral("13010-050")}};
    return {{QStringLiteral("Conta"), QJsonObject{{QStringLiteral("CodigoBanco"), QStringLiteral("341")},
                                                  {QStringLiteral("Agencia"), QStringLiteral("0057")},
                                                  {QStringLiteral("Conta"), QStringLiteral("12345")},
                                                  {QStringLiteral("ContaDigito"), QStringLiteral("7")}}},
            {QStringLiteral("Carteira"), QStringLiteral("109")},
            {QStringLiteral("NossoNumero"), QString::number(10000000 + i)},
            {QStringLiteral("NumeroDocumento"), QStringLiteral("NF %1").arg(4000 + i)},
            {QStringLiteral("DataDocumento"), QStringLiteral("2025-03-10")},
            {QStringLiteral("DataProcessamento"), QStringLiteral("2025-03-10")},
            {QStringLiteral("Vencimento"), QStringLiteral("2025-04-10")},
            {QStringLiteral("ValorDocumento"), 100.0 + i / 100.0},
            {QStringLiteral("CobrancaRegistrada"), 1},
            {QStringLiteral("Beneficiario"), QJsonObject{{QStringLiteral("Nome"), QStringLiteral("Kavro Indústria e Comércio Ltda")},
                                                         {QStringLiteral("CNPJCPF"), QStringLiteral("11.222.333/0001-81")},
                                                         {QStringLiteral("Endereco"), endereco}}},
            {QStringLiteral("Pagador"), QJsonObject{{QStringLiteral("Nome"), QStringLiteral("Cliente %1 Comércio Ltda").arg(i)},
                                                    {QStringLiteral("CNPJCPF"), QStringLiteral("04.252.011/0001-10")},
                                                    {QStringLiteral("Endereco"), endereco}}},
            {QStringLiteral("Instrucoes"), QJsonArray{QStringLiteral("Após o vencimento cobrar multa de 2%."),
                                                      QStringLiteral("Não receber após 30 dias do vencimento.")}},
            {QStringLiteral("EmissaoQrCode"), QJsonObject{{QStringLiteral("Gerar"), 1}}},
            {QStringLiteral("QRCodePix"), QJsonObject{{QStringLiteral("QrCode"), kBRCode}}}};
}

// The same titles as the library takes them.
void Preencher(kavro::payments::TTitulo& t, int i)
{
    t.Conta.CodigoBanco = QStringLiteral("341");
    t.Conta.Agencia = QStringLiteral("0057");
    t.Conta.Conta = QStringLiteral("12345");
    t.Conta.ContaDigito = QStringLiteral("7");
    t.Carteira = QStringLiteral("109");
    // The offsets here and below must stay those of Titulo: 10000000, 4000 and 100.
    t.NossoNumero = QString::number(10000000 + i);
    t.NumeroDocumento = QStringLiteral("NF %1").arg(4000 + i);
    t.DataDocumento = t.DataProcessamento = QDate(2025, 3, 10);
    t.Vencimento = QDate(2025, 4, 10);
    // Dividing by 100.0 keeps the cents; an integer division would give the first hundred titles
    // the same value. The last title, i = 999, comes to 109.99.
    t.ValorDocumento = 100.0 + i / 100.0;
    t.CobrancaRegistrada = 1;
    t.Beneficiario.Nome = QStringLiteral("Kavro Indústria e Comércio Ltda");
    t.Beneficiario.CNPJCPF = QStringLiteral("11.222.333/0001-81");
    t.Pagador.Nome = QStringLiteral("Cliente %1 Comércio Ltda").arg(i);
    t.Pagador.CNPJCPF = QStringLiteral("04.252.011/0001-10");
    for (auto* e : {&t.Beneficiario.Endereco, &t.Pagador.Endereco}) {
        e->Logradouro = QStringLiteral("Rua das Laranjeiras");
        e->Numero = QString::number(100 + i);
        e->Bairro = QStringLiteral("Centro");
        e->Cidade = QStringLiteral("Campinas");
        e->UF = QStringLiteral("SP");
        e->CEP = QStringLiteral("13010-050");
    }
    t.Instrucoes = {QStringLiteral("Após o vencimento cobrar multa de 2%."), QStringLiteral("Não receber após 30 dias do vencimento.")};
    // Unlike the plain fields above, these two are reached through a call, and the assignment goes
    // into what the call returns.
    t.EmissaoQrCode().Gerar = 1;
    t.QRCodePix().QrCode = kBRCode;
}

// What is timed is a whole run of the program, its start and its reading of the list included;
// writing the list is not.
void BM_KavroBoleto(benchmark::State& state)
{
    QTemporaryDir pasta;
    QJsonArray lista;
    for (int i = 0; i < kTitulos; ++i)
        lista.append(Titulo(i));
    const QString arquivo = pasta.filePath(QStringLiteral("lista.json"));
    // QSaveFile writes to a temporary file and gives it its final name at commit(), so the list is
    // not at its path for the program to read until then.
    QSaveFile f(arquivo);
    f.open(QIODevice::WriteOnly);
    f.write(QJsonDocument(lista).toJson());
    f.commit();
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral(KAVRO_BOLETO), {QStringLiteral("pdf"), arquivo, pasta.filePath(QStringLiteral("saida"))});
        // -1 waits without a limit; the default of 30 seconds could cut off a slow run.
        p.waitForFinished(-1);
        // A non-zero exit is reported as an error with the program's own message.
        if (p.exitCode() != 0)
            state.SkipWithError(p.readAllStandardError().constData());
    }
    state.SetItemsProcessed(state.iterations() * kTitulos);
}

void BM_Biblioteca(benchmark::State& state)
{
    QTemporaryDir pasta;
    // Holding pointers lets the vector grow without moving or copying a title. The same objects
    // serve every iteration, so filling them is not timed.
    std::vector<std::unique_ptr<kavro::payments::TTitulo>> titulos;
    for (int i = 0; i < kTitulos; ++i) {
        titulos.push_back(std::make_unique<kavro::payments::TTitulo>());
        Preencher(*titulos.back(), i);
    }
    for (auto _ : state)
        for (int i = 0; i < kTitulos; ++i)
            kavro::payments::GravarPDFBoleto(*titulos[std::size_t(i)], pasta.filePath(QStringLiteral("boleto-%1.pdf").arg(i)));
    state.SetItemsProcessed(state.iterations() * kTitulos);
}

// One page like a slip's: frames, about 120 short texts, the bars, the QR picture; no rules.
void PaginaComparavel(QPainter& p, int i, const QImage& qr)
{
    // The device has 1200 dots per inch, so one unit below is 1/96 inch, or 12.5 dots, and an A4
    // page is about 794 by 1123 units. The 1200 must match setResolution in BM_PisoQPdfWriter.
    p.scale(1200.0 / 96, 1200.0 / 96);
    QFont fonte(QStringLiteral("Arial"));
    // The two parts start at 24 and 720; twelve rows of 22 end the second one's frames at 1012,
    // above the bars at 1042.
    for (double parte : {24.0, 720.0}) {
        for (int linha = 0; linha < 12; ++linha)
            p.drawRect(QRectF(37, parte + 28 + linha * 22, 720, 22));
        for (int t = 0; t < 60; ++t) {
            // The scale enlarges the font too: 0.6 points print as 7.5 and 0.45 as about 5.6.
            fonte.setPointSizeF(t % 2 ? 0.6 : 0.45);
            p.setFont(fonte);
            // Six columns by ten rows: t = 13 falls in column 1, row 2, at x = 150 and y = parte +
            // 84.
            p.drawText(QPointF(40 + (t % 6) * 110, parte + 36 + (t / 6) * 24), QStringLiteral("Campo %1 do título %2").arg(t).arg(i));
        }
        p.drawImage(QRectF(37 + 381, parte + 140, 123, 97), qr);
    }
    // Every third bar is 2.9 wide and the others 1, at a fixed step of 3.5; the pattern encodes
    // nothing.
    for (int b = 0; b < 110; ++b)
        p.fillRect(QRectF(45 + b * 3.5, 1042, b % 3 ? 1 : 2.9, 49), Qt::black);
}

void BM_PisoQPdfWriter(benchmark::State& state)
{
    QTemporaryDir pasta;
    QImage qr(47, 47, QImage::Format_Mono);
    // All pixels get index 1, so the picture is one flat colour. It is made once and drawn twice
    // on each page.
    qr.fill(1);
    for (auto _ : state)
        for (int i = 0; i < kTitulos; ++i) {
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            {
                // The inner block ends the painter first and the writer after it, which completes
                // the PDF in the buffer; read any earlier, the data would lack the document's end.
                QPdfWriter pdf(&buffer);
                // Resolution, page size and margins are set before the painter opens the first
                // page. Zero margins put the origin at the paper's corner, where
                // PaginaComparavel's coordinates start.
                pdf.setResolution(1200);
                pdf.setPageSize(QPageSize(QPageSize::A4));
                pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
                QPainter p(&pdf);
                PaginaComparavel(p, i, qr);
            }
            QSaveFile f(pasta.filePath(QStringLiteral("piso-%1.pdf").arg(i)));
            f.open(QIODevice::WriteOnly);
            f.write(buffer.data());
            f.commit();
        }
    state.SetItemsProcessed(state.iterations() * kTitulos);
}

BENCHMARK(BM_PisoQPdfWriter)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Biblioteca)->Unit(benchmark::kMillisecond)->Iterations(3);
// The work happens in a child process, whose CPU time this process's count leaves out, hence the
// wall clock here.
BENCHMARK(BM_KavroBoleto)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Set before the application object, which picks its platform plugin when constructed. It
    // replaces a value from the caller, and the child process inherits it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
