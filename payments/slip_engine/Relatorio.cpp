/*
 * Takes a report's pages to a PDF, a printer, the print preview or a picture. Each route prepares
 * its device first, then a painter is opened on it, scaled to design units and handed to the
 * report's DesenharPagina. The paged devices share DesenharPaginas, while ImagemPagina paints its
 * single page itself. Printing and preview also go through the workstation that EstacaoImpressao
 * returns, a process-wide setting that DefinirEstacaoImpressao replaces.
 */
#include "Relatorio.h"
#include <kavro/payments/BoletoErro.h>

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>
#include <exception>

namespace kavro::slips {

namespace {

// PDF pages are written at this resolution, so that the finest line of a slip (the bar code's
// narrow bar, 0.254 mm) is a whole number of device units.
constexpr int kResolucaoPdf = 1200;

// Returns the pointer by reference so that the same function serves to read and to replace it.
// Null means the real workstation is in use.
TEstacaoImpressao*& EstacaoInstalada()
{
    static TEstacaoImpressao* estacao = nullptr;
    return estacao;
}

// Scales the painter from the device's resolution to the design units.
void EscalarParaProjeto(QPainter& painter)
{
    const QPaintDevice* device = painter.device();
    painter.scale(device->logicalDpiX() / kPixelsPorPolegada, device->logicalDpiY() / kPixelsPorPolegada);
}

} // namespace

QStringList TEstacaoImpressao::Impressoras() const
{
    return QPrinterInfo::availablePrinterNames();
}

void TEstacaoImpressao::PrepararImpressora(QPrinter& impressora, const QString& nome) const
{
    // With no name the printer is left as QPrinter set it up, on the default one.
    if (!nome.isEmpty())
        impressora.setPrinterName(nome);
}

int TEstacaoImpressao::ExecutarVisualizacao(QDialog& visualizacao) const
{
    return visualizacao.exec();
}

TEstacaoImpressao& EstacaoImpressao()
{
    static TEstacaoImpressao real;
    TEstacaoImpressao* instalada = EstacaoInstalada();
    return instalada ? *instalada : real;
}

// Ownership stays with the caller, so an installed workstation must live until it is replaced.
// Passing the returned pointer back later restores the earlier state, null included.
TEstacaoImpressao* DefinirEstacaoImpressao(TEstacaoImpressao* estacao)
{
    TEstacaoImpressao* anterior = EstacaoInstalada();
    EstacaoInstalada() = estacao;
    return anterior;
}

QFont FonteProjeto(const QPainter& painter, const QString& familia, double pontos, bool negrito)
{
    // The painter scales design units to the device; the font's size is taken at the device's
    // resolution before that scale, so it is given here in design terms.
    QFont fonte(familia);
    // For 7.5 points at 1200 dpi this gives 0.6 points, or 10 units; the painter's scale of 12.5
    // then makes 125 units, which is 7.5 points on the device.
    fonte.setPointSizeF(pontos * kPixelsPorPolegada / painter.device()->logicalDpiY());
    fonte.setBold(negrito);
    return fonte;
}

void DesenharImagem(QPainter& painter, const QPointF& origemBanda, const TQRImage& imagem)
{
    if (!imagem.Enabled || imagem.Picture.isNull())
        return;
    const QRectF caixa = imagem.Caixa.translated(origemBanda);
    if (imagem.Stretch) {
        painter.drawImage(caixa, imagem.Picture);
        return;
    }
    // Without stretching, one picture pixel takes one design pixel. Source and target get the same
    // size, so an oversized picture is cropped at the right and bottom: 200 × 50 in a box of 100 ×
    // 80 draws its left 100 × 50.
    const QSizeF tamanho = imagem.Picture.size();
    painter.drawImage(QRectF(caixa.topLeft(), tamanho.boundedTo(caixa.size())), imagem.Picture,
                      QRectF(QPointF(0, 0), tamanho.boundedTo(caixa.size())));
}

void DesenharMemo(QPainter& painter, const QPointF& origemBanda, const TQRMemo& memo)
{
    const QRectF caixa = memo.Caixa.translated(origemBanda);
    const QFont fonte = FonteProjeto(painter, memo.FontName, memo.FontSize);
    painter.save();
    painter.setFont(fonte);
    // The clip cuts a last line that only partly fits; the restore at the end lifts it for later
    // drawing.
    painter.setClipRect(caixa);
    QTextOption opcao;
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    double y = caixa.top();
    for (const QString& linha : memo.Lines) {
        QTextLayout layout(linha, fonte, painter.device());
        layout.setTextOption(opcao);
        layout.beginLayout();
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(caixa.width());
            // Line positions are relative to the box, since each layout is drawn from its top-left
            // corner, while y runs on down the page across the layouts.
            l.setPosition(QPointF(0, y - caixa.top()));
            y += l.height();
        }
        layout.endLayout();
        // A layout without lines still takes one line's height, so the text after it does not move
        // up.
        if (layout.lineCount() == 0)
            y += QFontMetricsF(fonte, painter.device()).height();
        layout.draw(&painter, caixa.topLeft());
        // Whatever follows would fall wholly outside the clip.
        if (y >= caixa.bottom())
            break;
    }
    painter.restore();
}

void DesenharPaginas(const TRelatorio& relatorio, QPagedPaintDevice& destino)
{
    QPainter painter;
    if (!painter.begin(&destino))
        throw EBoletoErro(QStringLiteral("Não foi possível iniciar a saída do relatório."));
    for (int pagina = 0; pagina < relatorio.Paginas(); ++pagina) {
        // Starting the painter already opens the first page, so a new one is asked for only from
        // the second on.
        if (pagina > 0)
            destino.newPage();
        // Saving and restoring around each page keeps the scale from multiplying from page to
        // page, and keeps one page's pen, font or clip out of the next.
        painter.save();
        EscalarParaProjeto(painter);
        relatorio.DesenharPagina(painter, pagina);
        painter.restore();
    }
    painter.end();
}

// Must run before painting starts, because the scale to design units is taken from the resolution
// set here. Zero margins put the design origin at the paper's corner.
void PrepararPdf(QPdfWriter& pdf)
{
    pdf.setResolution(kResolucaoPdf);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setCreator(QStringLiteral("Kavro"));
}

// Neither starts nor ends the painter, nor opens a page: that is left to the caller. The scale is
// applied on top of any transform the painter already has.
void DesenharPaginaNoDispositivo(const TRelatorio& relatorio, QPainter& painter, int pagina)
{
    painter.save();
    EscalarParaProjeto(painter);
    relatorio.DesenharPagina(painter, pagina);
    painter.restore();
}

void GravarPDFRelatorio(const TRelatorio& relatorio, QIODevice& destino)
{
    QPdfWriter pdf(&destino);
    PrepararPdf(pdf);
    DesenharPaginas(relatorio, pdf);
}

QImage ImagemPagina(const TRelatorio& relatorio, int pagina, double dpi)
{
    const double escala = dpi / kPixelsPorPolegada;
    // Rounding up keeps the partial last row and column: at 96 dpi A4 becomes 794 × 1123 pixels.
    QImage imagem(int(std::ceil(kLarguraA4 * escala)), int(std::ceil(kAlturaA4 * escala)), QImage::Format_RGB32);
    // EscalarParaProjeto reads the image's resolution from these values, so they must be set
    // before the painter is scaled; 300 dpi gives 11811 dots per metre.
    const int pontosPorMetro = int(std::lround(dpi / 0.0254));
    imagem.setDotsPerMeterX(pontosPorMetro);
    imagem.setDotsPerMeterY(pontosPorMetro);
    // A new QImage holds uninitialised pixels.
    imagem.fill(Qt::white);
    QPainter painter(&imagem);
    EscalarParaProjeto(painter);
    relatorio.DesenharPagina(painter, pagina);
    return imagem;
}

namespace {

void PrepararPapel(QPrinter& impressora, const QString& nome)
{
    // The printer is chosen first so that the paper settings apply to that one. Full page measures
    // from the paper's corner; otherwise the drawing would shift by the printer's margins.
    EstacaoImpressao().PrepararImpressora(impressora, nome);
    impressora.setPageSize(QPageSize(QPageSize::A4));
    impressora.setPageOrientation(QPageLayout::Portrait);
    impressora.setFullPage(true);
}

} // namespace

void ImprimirRelatorio(const TRelatorio& relatorio)
{
    QPrinter impressora(QPrinter::HighResolution);
    PrepararPapel(impressora, relatorio.Impressora);
    if (!impressora.isValid())
        throw EBoletoErro(QStringLiteral("Impressora \"%1\" não encontrada.").arg(relatorio.Impressora));
    try {
        DesenharPaginas(relatorio, impressora);
    } catch (const EBoletoErro&) {
        const QString nome = impressora.printerName().isEmpty() ? QStringLiteral("padrão") : impressora.printerName();
        throw EBoletoErro(QStringLiteral("Não foi possível imprimir na impressora %1.").arg(nome));
    }
}

void VisualizarRelatorio(const TRelatorio& relatorio)
{
    // Declared before the preview, which keeps a pointer to it, and so destroyed after it.
    QPrinter impressora(QPrinter::HighResolution);
    PrepararPapel(impressora, relatorio.Impressora);
    QPrintPreviewDialog visualizacao(&impressora);
    visualizacao.setObjectName(QStringLiteral("VisualizacaoBoleto"));
    visualizacao.setWindowTitle(QStringLiteral("Visualização do boleto"));
    // The preview draws from inside a Qt signal, which no exception may cross: a failure is
    // kept and raised once the preview is closed.
    std::exception_ptr falha;
    // The preview may ask for painting several times, and each request draws all pages again; only
    // the first failure is kept. The captured references stay valid because the dialog is a local
    // of this function.
    QObject::connect(&visualizacao, &QPrintPreviewDialog::paintRequested, &visualizacao, [&](QPrinter* destino) {
        try {
            DesenharPaginas(relatorio, *destino);
        } catch (...) {
            if (!falha)
                falha = std::current_exception();
        }
    });
    EstacaoImpressao().ExecutarVisualizacao(visualizacao);
    if (falha)
        std::rethrow_exception(falha);
}

} // namespace kavro::slips
