#pragma once
// The printed list of accounting inconsistencies: an A4 portrait banded report with a page
// header (title, company, period, column headings), one detail band per row that grows with its
// wrapped description, and a page footer with the print date and the page number. Positions
// are millimetres from the page's margins, as the layout was designed.

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

class QPrinter;

namespace kavro::errors {

// One row of the report, already as text.
struct LinhaInconsistencia {
    QString empresa;
    QString data;
    QString chave;
    QString especie;
    QString documento;
    QString descricao; // whole, printed wrapped
};

class TRelatorioInconsistencia {
public:
    // Captions of the header's two labels; "-" until the screen fills them before printing.
    QString pplbEmpresa = QStringLiteral("-");
    QString pplbPeriodo = QStringLiteral("-");
    // The rows, in the order they are printed.
    std::vector<LinhaInconsistencia> linhas;

    // A4 portrait, the whole sheet addressable: the report keeps its own margins.
    static void preparePrinter(QPrinter& printer);
    // Prints every row on `printer` (already set up and chosen); returns the number of pages.
    int print(QPrinter& printer, const QDate& printDate) const;
};

} // namespace kavro::errors
