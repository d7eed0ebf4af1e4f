#include <kavro/payments/SaidasBoleto.h>
#include "LayoutBoleto.h"
#include <kavro/payments/QrCodeBoleto.h>

#include <platform/core/Clock.h>
#include <payments/slip_engine/Boleto.h>
#include <kavro/payments/BoletoErro.h>
#include <kavro/payments/Titulo.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace kavro::slips {

namespace {

// The first installed printer whose name holds "PDF" in any case, or empty.
QString PrimeiraImpressoraPDF()
{
    for (const QString& nome : EstacaoImpressao().Impressoras())
        if (nome.contains(QStringLiteral("PDF"), Qt::CaseInsensitive))
            return nome;
    return {};
}

// Why a file could not be opened or written, in Portuguese (Qt's own text is English).
QString MotivoDoArquivo(const QFileDevice& arquivo)
{
    switch (arquivo.error()) {
    case QFileDevice::PermissionsError:
        return QStringLiteral("sem permissão.");
    case QFileDevice::OpenError:
        return QStringLiteral("a pasta não existe ou não pode ser aberta.");
    case QFileDevice::ResourceError:
        return QStringLiteral("sem espaço em disco ou sem recursos do sistema.");
    case QFileDevice::WriteError:
        return QStringLiteral("falha de gravação.");
    default:
        return QStringLiteral("falha de gravação (código %1).").arg(int(arquivo.error()));
    }
}

QString ParaNomeDeArquivo(const QString& texto)
{
    QString nome = texto;
    for (QChar& c : nome)
        if (c.unicode() < 32 || QStringView(u"/\\:*?\"<>|").contains(c))
            c = u'_';
    return nome;
}

// The file name GerarPDF uses at `agora`, without the folder.
QString NomeArquivoPDF(const TTitulo& titulo, const QDateTime& agora)
{
    // The digits of the moment as the host family writes it, dd/mm/yyyy hh:mm:ss.
    return QStringLiteral("Tit") + ParaNomeDeArquivo(titulo.NossoNumero) + ParaNomeDeArquivo(titulo.NumeroDocumento)
           + agora.toString(QStringLiteral("ddMMyyyyHHmmss")) + QStringLiteral(".pdf");
}

// Creates the file GerarPDF writes, empty, under a name no other file has: the name itself, or
// where a file already has it (the same title written twice within a second), the name with
// "-2", "-3"... before ".pdf". Creating it is what reserves it, so two calls never share one.
QString ReservarArquivo(const QDir& pasta, const QString& nome)
{
    const QString base = nome.chopped(4);
    for (int n = 1; n < 1000; ++n) {
        const QString caminho = pasta.filePath(n == 1 ? nome : QStringLiteral("%1-%2.pdf").arg(base).arg(n));
        QFile arquivo(caminho);
        if (arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return caminho;
        if (!arquivo.exists())
            throw EBoletoErro(QStringLiteral("Não foi possível gravar o PDF %1: %2").arg(caminho, MotivoDoArquivo(arquivo)));
    }
    throw EBoletoErro(QStringLiteral("Não foi possível gravar o PDF %1: já há mil arquivos com esse nome.").arg(pasta.filePath(nome)));
}

void GravarArquivo(const TBoletoLayout& layout, const QString& caminho)
{
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        throw EBoletoErro(QStringLiteral("Não foi possível gravar o PDF %1: %2").arg(caminho, MotivoDoArquivo(arquivo)));
    GravarPDFRelatorio(layout, arquivo);
    if (!arquivo.commit())
        throw EBoletoErro(QStringLiteral("Não foi possível gravar o PDF %1: %2").arg(caminho, MotivoDoArquivo(arquivo)));
}

} // namespace

std::unique_ptr<TBoletoLayout> CriarLayoutBoleto(const TTitulo& titulo)
{
    const QString& banco = titulo.Conta.CodigoBanco;
    if (banco == u"399" && titulo.CobrancaRegistrada == 0)
        return std::make_unique<TBoletoSemRegistro>(titulo);
    if (banco == u"104")
        return std::make_unique<TBoleto104>(titulo);
    if (banco == u"021")
        return std::make_unique<TBoleto021>(titulo);
    return std::make_unique<TBoleto>(titulo);
}

std::unique_ptr<TBoletoLayout> LayoutPreenchido(const TTitulo& titulo)
{
    auto layout = CriarLayoutBoleto(titulo);
    layout->Preencher();
    if (auto* geral = dynamic_cast<TBoleto*>(layout.get()))
        PreencherBlocoQrCode(*geral, titulo);
    layout->ConferirEncaixe();
    return layout;
}

void VerificarBoleto(const TTitulo& titulo)
{
    (void)LayoutPreenchido(titulo);
}

struct TArquivoBoletos::TEstado {
    explicit TEstado(QIODevice& destino) : pdf(&destino) {}
    QPdfWriter pdf;
    QPainter painter;
    int paginas = 0;
};

TArquivoBoletos::TArquivoBoletos(QIODevice& destino)
    : estado_(std::make_unique<TEstado>(destino))
{
    PrepararPdf(estado_->pdf);
}

TArquivoBoletos::~TArquivoBoletos() = default;

void TArquivoBoletos::Adicionar(const TTitulo& titulo)
{
    // Filled and checked before anything is drawn: a title refused adds no page.
    const auto layout = LayoutPreenchido(titulo);
    TEstado& e = *estado_;
    if (e.paginas == 0) {
        if (!e.painter.begin(&e.pdf))
            throw EBoletoErro(QStringLiteral("Não foi possível iniciar o PDF dos boletos."));
    } else if (!e.pdf.newPage()) {
        throw EBoletoErro(QStringLiteral("Não foi possível acrescentar uma página ao PDF dos boletos."));
    }
    DesenharPaginaNoDispositivo(*layout, e.painter, 0);
    ++e.paginas;
}

int TArquivoBoletos::Paginas() const
{
    return estado_->paginas;
}

void TArquivoBoletos::Concluir()
{
    TEstado& e = *estado_;
    if (e.painter.isActive())
        e.painter.end();
    else if (e.paginas == 0)
        throw EBoletoErro(QStringLiteral("Nenhum boleto para gravar no PDF."));
}

void Visualizar(const TTitulo& titulo)
{
    VisualizarRelatorio(*LayoutPreenchido(titulo));
}

void Imprimir(const TTitulo& titulo)
{
    ImprimirRelatorio(*LayoutPreenchido(titulo));
}

QString GerarPDF(const TTitulo& titulo, const QString& Operacao, const QString& OrigemGeracao, QStringList& MensagemInstrucao)
{
    // Qt reports a temporary folder that does not exist as an empty path, which would put the
    // file in the current folder.
    const QString pasta = QDir::tempPath();
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir())
        throw EBoletoErro(QStringLiteral("A pasta temporária da estação não existe: %1").arg(qEnvironmentVariable("TMPDIR")));
    const auto layout = LayoutPreenchido(titulo);
    const QString caminho = ReservarArquivo(QDir(pasta), NomeArquivoPDF(titulo, localNow()));
    MensagemInstrucao = layout->txtInstrucoes.Lines;
    if (OrigemGeracao != u"A") {
        const QString impressoraPDF = PrimeiraImpressoraPDF();
        if (!impressoraPDF.isEmpty())
            layout->Impressora = impressoraPDF;
    }
    try {
        GravarArquivo(*layout, caminho);
    } catch (...) {
        QFile::remove(caminho);
        throw;
    }
    if (Operacao.startsWith(u'I'))
        ImprimirRelatorio(*layout);
    else if (Operacao.startsWith(u'V'))
        VisualizarRelatorio(*layout);
    return caminho;
}

void GravarPDFBoleto(const TTitulo& titulo, const QString& caminho)
{
    GravarArquivo(*LayoutPreenchido(titulo), caminho);
}

void GravarPDFBoleto(const TTitulo& titulo, QIODevice& destino)
{
    GravarPDFRelatorio(*LayoutPreenchido(titulo), destino);
}

QImage ImagemBoleto(const TTitulo& titulo)
{
    TBoleto geral(titulo);
    geral.Preencher();
    PreencherBlocoQrCode(geral, titulo);
    geral.ConferirEncaixe();
    return ImagemPagina(geral, 0).convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

QImage ImagemFichaCompensacao(const TTitulo& titulo)
{
    const QImage pagina = ImagemBoleto(titulo);
    return pagina.copy(QRect(35, 720, 762 - 35, pagina.height() - 720));
}

} // namespace kavro::slips
