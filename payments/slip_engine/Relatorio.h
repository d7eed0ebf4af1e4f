#pragma once
// The page-report engine the slips print on. A report draws its pages with QPainter in design
// units, pixels at 96 per inch on A4 portrait paper, and the engine takes them to a PDF file,
// a printer, the print preview or a picture, at each device's own resolution.
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

class QDialog;
class QFont;
class QIODevice;
class QPagedPaintDevice;
class QPdfWriter;
class QPainter;
class QPrinter;

namespace kavro::slips {

inline constexpr double kPixelsPorPolegada = 96.0;
// A4 in design pixels (210 × 297 mm).
inline constexpr double kLarguraA4 = 210.0 / 25.4 * kPixelsPorPolegada;
inline constexpr double kAlturaA4 = 297.0 / 25.4 * kPixelsPorPolegada;

inline constexpr double Milimetros(double mm) { return mm / 25.4 * kPixelsPorPolegada; }

// A picture on a band: its box in design pixels relative to the band's top-left corner.
struct TQRImage {
    QRectF Caixa;
    QImage Picture;
    bool Enabled = true;   // false: not printed
    bool Stretch = true;   // the picture fills its box; the aspect ratio is not kept
};

// Lines of text on a band, wrapped at the box's width and cut at its height.
struct TQRMemo {
    QRectF Caixa;
    QStringList Lines;
    QString FontName = QStringLiteral("Arial");
    double FontSize = 7;   // points
};

// A band of a report: its name and where it sits on the page, in design pixels.
struct TQRBand {
    QString Name;
    QRectF Area;
};

class TRelatorio {
public:
    virtual ~TRelatorio() = default;
    virtual int Paginas() const = 0;
    // Draws page `pagina` (from 0) in design units; the painter is already scaled to them.
    virtual void DesenharPagina(QPainter& painter, int pagina) const = 0;

    QString Impressora;   // the report's printer; empty: the workstation's default printer
};

// One PDF page per report page, A4, drawn as vector content.
void GravarPDFRelatorio(const TRelatorio& relatorio, QIODevice& destino);
// A picture of one page at `dpi` pixels per inch, white where nothing is drawn.
QImage ImagemPagina(const TRelatorio& relatorio, int pagina, double dpi = kPixelsPorPolegada);
// Prints every page on the report's printer; raises EBoletoErro when the printer refuses.
void ImprimirRelatorio(const TRelatorio& relatorio);
// Shows the pages in the print preview until the user closes it.
void VisualizarRelatorio(const TRelatorio& relatorio);
// Draws every page on a paged device (printer, PDF writer), one device page each.
void DesenharPaginas(const TRelatorio& relatorio, QPagedPaintDevice& destino);
// A PDF writer set as the report's PDF files are: A4, no margins, the report's resolution.
void PrepararPdf(QPdfWriter& pdf);
// Draws one page with a painter already active on a device, in design units.
void DesenharPaginaNoDispositivo(const TRelatorio& relatorio, QPainter& painter, int pagina);

// A font of `pontos` points as the design units need it on the painter's device.
QFont FonteProjeto(const QPainter& painter, const QString& familia, double pontos, bool negrito = false);
void DesenharImagem(QPainter& painter, const QPointF& origemBanda, const TQRImage& imagem);
void DesenharMemo(QPainter& painter, const QPointF& origemBanda, const TQRMemo& memo);

// The workstation as the report engine meets it: its printers and the preview window. Tests
// install their own to see where a report would go without a person or a printer.
class TEstacaoImpressao {
public:
    virtual ~TEstacaoImpressao() = default;
    // The names of the installed printers.
    virtual QStringList Impressoras() const;
    // Points `impressora` at the printer of that name (empty: the default printer).
    virtual void PrepararImpressora(QPrinter& impressora, const QString& nome) const;
    // Shows the preview modally; returns when it is closed.
    virtual int ExecutarVisualizacao(QDialog& visualizacao) const;
};

TEstacaoImpressao& EstacaoImpressao();
// Installs another workstation (nullptr restores the real one); returns the one it replaces.
TEstacaoImpressao* DefinirEstacaoImpressao(TEstacaoImpressao* estacao);

} // namespace kavro::slips
