/*
 * Prints the list of accounting inconsistencies on A4 portrait pages, laid out in millimetres and
 * measured with the printer's own font metrics. Page turns millimetres into printer dots for
 * texts, rules and wrapping, while print() decides what goes on which page. Each row's description
 * is wrapped first, since its line count gives the row's height and so whether the row still fits.
 * Header and footer are drawn whenever a page starts, so the rows only have to stay between them.
 */
#include "RelatorioInconsistencia.h"

#include "platform/core/Convert.h"
#include "platform/core/Exception.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTextLayout>
#include <algorithm>

namespace kavro::errors {

namespace {

// The page, in millimetres.
constexpr double kPageHeight = 296.863;
constexpr double kMarginTop = 6.35;
constexpr double kMarginLeft = 6.35;
constexpr double kMarginBottom = 19.05;
// Rows start here, just below the header's last rule, which ends near 37.57 (37.306 plus its
// thickness).
constexpr double kHeaderHeight = 38.1;
// The least height of a row; a row grows beyond it when its wrapped description needs more.
constexpr double kDetailHeight = 3.704;
constexpr double kFooterHeight = 5.027;
// From the left margin the rule ends at 6.35 + 202.142 = 208.492, inside A4's 210.
constexpr double kLineLength = 202.142;
constexpr double kLineWidthPt = 0.75;
constexpr double kTextTop = 0.265; // texts sit this far below their band's top

// One field's box, in millimetres from the left margin. Text is clipped to the width, so left +
// width must stay short of the next column's left: the key ends at 30.956 + 17.463 = 48.419,
// before 49.213.
struct Column {
    double left;
    double width;
    Qt::Alignment alignment;
};

// The detail band's fields; the description is the last and the only one that wraps.
constexpr Column kEmpresa{0.529, 11.113, Qt::AlignRight};
constexpr Column kData{13.229, 16.933, Qt::AlignLeft};
constexpr Column kChave{30.956, 17.463, Qt::AlignRight};
constexpr Column kEspecie{49.213, 35.983, Qt::AlignLeft};
constexpr Column kDocumento{86.519, 20.638, Qt::AlignLeft};
constexpr Column kDescricao{107.950, 85.461, Qt::AlignLeft};

// The style hint lets Qt choose another sans-serif face where Arial is not installed; heights and
// wraps are measured from the font, so they follow the substitute.
QFont arial(double points, bool bold = false, bool italic = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// The report's texts, in the active language.
struct ReportTexts {
    // Gives the struct a tr() without making it a QObject. The class name is the translation
    // context: with another name the lookups miss and the Portuguese source texts are printed.
    Q_DECLARE_TR_FUNCTIONS(kavro::errors::RelatorioInconsistencia)
};

// Draws on one printer in millimetres from the page's margins.
class Page {
public:
    // The painter opens the print job here, so the printer must already have its page layout.
    // unit_ is dots per millimetre: at 600 dpi, 600 / 25.4 = 23.62.
    explicit Page(QPrinter& printer) : printer_(printer), painter_(&printer), unit_(printer.resolution() / 25.4)
    {
        // A QPainter constructor does not throw when the device cannot be opened; an inactive
        // painter is the only sign.
        if (!painter_.isActive())
            throw kavro::Exception(ReportTexts::tr("Não foi possível iniciar a impressão do relatório."));
        painter_.setPen(Qt::black);
    }

    double unit() const { return unit_; }
    QPainter& painter() { return painter_; }

    void newPage()
    {
        if (!printer_.newPage())
            throw kavro::Exception(ReportTexts::tr("Não foi possível iniciar uma nova página do relatório."));
    }

    // A full-width line of 0.75 pt whose top is at `top`.
    void line(double left, double top)
    {
        // Points to millimetres: 0.75 * 25.4 / 72 = 0.265.
        const double width = kLineWidthPt * 25.4 / 72.0;
        painter_.fillRect(rect(left, top, kLineLength, width), Qt::black);
    }

    // One line of text in a box of `width` starting at (left, top); clipped to the box.
    void text(double left, double top, double width, const QFont& font, Qt::Alignment alignment, const QString& value)
    {
        painter_.setFont(font);
        // The box is exactly one line high. TextSingleLine treats line breaks in the value as
        // spaces, so a field cannot run into the row below.
        const double height = QFontMetricsF(font, &printer_).height() / unit_;
        painter_.drawText(rect(left, top, width, height), int(alignment | Qt::AlignTop | Qt::TextSingleLine), value);
    }

    // A text as wide as it needs (captions).
    void caption(double left, double top, const QFont& font, const QString& value)
    {
        // The spare 0.5 mm keeps rounding, or an italic letter leaning past its advance, from
        // being clipped by text().
        const double width = QFontMetricsF(font, &printer_).horizontalAdvance(value) / unit_ + 0.5;
        text(left, top, width, font, Qt::AlignLeft, value);
    }

    double lineSpacing(const QFont& font) const { return QFontMetricsF(font, &printer_).lineSpacing() / unit_; }

    // The lines `value` takes in a box `width` wide: wrapped at word boundaries (inside a word
    // only when the word alone is wider than the box), its own line breaks and empty lines kept.
    QStringList wrap(const QString& value, double width, const QFont& font) const
    {
        QString text = value;
        // Pairs go first: replacing a lone \r before them would turn "a\r\nb" into three lines
        // instead of two.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QStringList lines;
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
            if (paragraph.isEmpty()) {
                lines << QString();
                continue;
            }
            // Laid out for the printer, so the line widths below are in its dots, hence width *
            // unit_.
            QTextLayout layout(paragraph, font, &printer_);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                // The width decides how many characters this line takes, so it must be set before
                // its text is read and before the next line is created.
                line.setLineWidth(width * unit_);
                QString piece = paragraph.mid(line.textStart(), line.textLength());
                // The space at which a line wraps still belongs to that line; a paragraph of
                // spaces alone ends up as an empty line.
                while (!piece.isEmpty() && piece.back().isSpace())
                    piece.chop(1);
                lines << piece;
            }
            layout.endLayout();
        }
        return lines;
    }

private:
    QRectF rect(double left, double top, double width, double height) const
    {
        // Adds the margins to both coordinates, which holds only while the painter's origin is the
        // paper's corner, as setFullPage(true) makes it.
        return QRectF((kMarginLeft + left) * unit_, (kMarginTop + top) * unit_, width * unit_, height * unit_);
    }

    QPrinter& printer_;
    QPainter painter_;
    double unit_;
};

} // namespace

void TRelatorioInconsistencia::preparePrinter(QPrinter& printer)
{
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                      QPageLayout::Millimeter));
}

// Returns the number of pages, which is 1 even without rows. Throws when the job or a new page
// cannot be started. The job ends when `page` is destroyed.
int TRelatorioInconsistencia::print(QPrinter& printer, const QDate& printDate) const
{
    preparePrinter(printer);
    Page page(printer);
    const QFont title = arial(14, true);
    const QFont header = arial(9, false, true);
    const QFont small = arial(8);
    const QFont footer = arial(9);

    int pageNumber = 0;
    const auto startPage = [&] {
        // The printer opens with its first page ready, so asking for one then would leave a blank
        // sheet. The caller must set y back to bodyTop after each call.
        if (pageNumber > 0)
            page.newPage();
        ++pageNumber;
        page.text(99.748, 8.202, 97.102, title, Qt::AlignRight, ReportTexts::tr("Relação Inconsistências Contabilização"));
        page.line(0.265, 18.256);
        page.caption(0.794, 20.638, header, ReportTexts::tr("Empresa:"));
        page.text(15.610, 20.638, 113.242, header, Qt::AlignLeft, pplbEmpresa);
        page.caption(2.117, 25.4, header, ReportTexts::tr("Período:"));
        page.text(15.610, 25.4, 67.733, header, Qt::AlignLeft, pplbPeriodo);
        page.line(0, 32.808);
        page.caption(0.794, 33.338, small, ReportTexts::tr("Empresa"));
        page.caption(13.229, 33.338, small, ReportTexts::tr("Data"));
        page.caption(40.217, 33.338, small, ReportTexts::tr("Chave"));
        page.caption(49.477, 33.338, small, ReportTexts::tr("Espécie"));
        page.caption(86.519, 33.338, small, ReportTexts::tr("Documento"));
        page.caption(107.950, 33.338, small, ReportTexts::tr("Descrição"));
        page.line(0, 37.306);

        // Equals bodyBottom below, 266.436; the two must change together or rows would overprint
        // the footer.
        const double top = kPageHeight - kMarginTop - kMarginBottom - kFooterHeight;
        page.line(0, top);
        page.caption(0, top + 1.058, footer, QStringLiteral("Kavro - Sistemas Corporativos - RB"));
        page.caption(138.377, top + 1.058, footer, ReportTexts::tr("Emissão:"));
        page.text(153.723, top + 1.058, 24.0, footer, Qt::AlignLeft, formatShortDate(printDate));
        page.caption(178.859, top + 1.058, footer, ReportTexts::tr("Pag.:"));
        page.text(194.998, top + 1.058, 7.144, footer, Qt::AlignRight, QString::number(pageNumber));
    };

    const double bodyTop = kHeaderHeight;
    const double bodyBottom = kPageHeight - kMarginTop - kMarginBottom - kFooterHeight;
    const double spacing = page.lineSpacing(small);
    // the band's texts sit kTextTop below its top, with as much air below the last line
    const auto heightOf = [&](qsizetype lines) { return std::max(kDetailHeight, 2 * kTextTop + lines * spacing); };

    startPage();
    double y = bodyTop;
    for (const LinhaInconsistencia& linha : linhas) {
        // The loop below draws the other fields along with the first description line, so a row
        // without lines would vanish.
        QStringList lines = page.wrap(linha.descricao, kDescricao.width, small);
        if (lines.isEmpty())
            lines << QString();
        // a row moves whole to the next page; only a row taller than a whole page is split
        if (y + heightOf(lines.size()) > bodyBottom && y > bodyTop) {
            startPage();
            y = bodyTop;
        }
        bool first = true;
        while (!lines.isEmpty()) {
            // With a spacing of 3.3 a fresh page takes (266.436 - 38.1 - 0.53) / 3.3, or 69 lines;
            // a description of 100 leaves 31 for the next. At least one line is taken each time,
            // otherwise the loop might not end.
            const auto fit = std::max<qsizetype>(1, qsizetype((bodyBottom - y - 2 * kTextTop) / spacing));
            const QStringList part = lines.mid(0, fit);
            lines = lines.mid(fit);
            if (first) {
                page.text(kEmpresa.left, y + kTextTop, kEmpresa.width, small, kEmpresa.alignment, linha.empresa);
                page.text(kData.left, y + kTextTop, kData.width, small, kData.alignment, linha.data);
                page.text(kChave.left, y + kTextTop, kChave.width, small, kChave.alignment, linha.chave);
                page.text(kEspecie.left, y + kTextTop, kEspecie.width, small, kEspecie.alignment, linha.especie);
                page.text(kDocumento.left, y + kTextTop, kDocumento.width, small, kDocumento.alignment, linha.documento);
                first = false;
            }
            for (qsizetype i = 0; i < part.size(); ++i)
                page.text(kDescricao.left, y + kTextTop + i * spacing, kDescricao.width, small, kDescricao.alignment,
                          part[i]);
            y += heightOf(part.size());
            // Only remaining lines open a page, so a row ending at the bottom leaves no empty page
            // behind.
            if (!lines.isEmpty()) {
                startPage();
                y = bodyTop;
            }
        }
    }
    return pageNumber;
}

} // namespace kavro::errors
