/*
 * Shows the recorded accounting inconsistencies in a grid and prints the rows of the same query as
 * a banded report. Construction binds the grid to the query while it is still closed, takes the
 * company name and period from the session, and opens the query last. The error window then calls
 * reopenInconsistencies and runs the form modally if it returns true. Once the print dialog is
 * accepted, the header texts and rows are copied into the report object, so screen and paper draw
 * on one result set.
 */
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include "ErrorsSql.h"
#include "platform/core/Clock.h"
#include "platform/core/Convert.h"
#include "platform/db/Query.h"
#include "platform/ui/CxGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExceptionDispatch.h"
#include "session/SessionQueries.h"
#include "session/SqlTexts.h"

#include <QAction>
#include <QHeaderView>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kavro::errors {

// A QPointer turns null by itself when the form is destroyed, so the error window can test it
// before calling deleteLater.
QPointer<TF_ProcessarContabilizacaoInconsistencia> F_ProcessarContabilizacaoInconsistencia;

namespace {

ui::CxGridColumn column(const char* field, const QString& caption, int width, const char* name,
                        Qt::Alignment alignment = {})
{
    ui::CxGridColumn c;
    c.column.fieldName = QLatin1StringView(field);
    c.column.caption = caption;
    c.column.width = width;
    c.column.alignment = alignment;
    c.column.objectName = QLatin1StringView(name);
    return c;
}

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"), parent)
{
    setWindowTitle(tr("Inconsistências Contábeis"));
    // setWindowFlags replaces the whole set, so the base form's flags are repeated here; the
    // maximize button is the addition.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setClientSize(885, 560);

    // The base constructor has already put B_Sair on the tool bar, so the separator and the print
    // button follow it.
    ToolButton1 = ToolBar1->addSeparator();
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    B_Imprime = addToolButton(QStringLiteral("B_Imprime"), tr("&Imprime"),
                              tr("Imprimir o relatório"), 70,
                              QIcon(QStringLiteral(":/kavro_framework_errors/images/imprime.png")));
    connect(B_Imprime, &QToolButton::clicked, this, ui::guard(this, [this] { B_ImprimeClick(); }));

    Q_Inconsistencia = new db::Query(session::dataBase(), this);
    Q_Inconsistencia->setObjectName(QStringLiteral("Q_Inconsistencia"));
    Q_Inconsistencia->setStatement(errorsStatement("Inconsistencia"));

    cxGrid1 = new ui::CxGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->view()->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    ui::CxGridColumn empresa =
        column("CODIGO_EMPRESA", tr("Empresa"), 76, "cxGrid1DBTableView1CODIGO_EMPRESA", Qt::AlignRight | Qt::AlignVCenter);
    // Counts the rows; adding up company codes would mean nothing.
    empresa.summary = ui::Summary::Count;
    empresa.summaryFormat = QStringLiteral("Total:,0");
    cxGrid1->setQuery(Q_Inconsistencia,
                      {empresa, column("DATA", tr("Data"), 74, "cxGrid1DBTableView1DATA"),
                       column("CHAVE", tr("Chave"), 69, "cxGrid1DBTableView1CHAVE", Qt::AlignRight | Qt::AlignVCenter),
                       column("ESPECIE", tr("Espécie"), 126, "cxGrid1DBTableView1ESPECIE"),
                       column("DOCUMENTO", tr("Documento"), 146, "cxGrid1DBTableView1DOCUMENTO"),
                       column("DESCRICAO", tr("Descrição"), -1, "cxGrid1DBTableView1DESCRICAO")});
    cxGrid1->setFooterVisible(true);
    DS_Inconsistencia = cxGrid1->queryModel();
    bodyLayout()->addWidget(cxGrid1);

    FormCreate();
    // Opened after FormCreate, so a failing session lookup leaves the constructor before this
    // query has run.
    Q_Inconsistencia->open();
}

bool TF_ProcessarContabilizacaoInconsistencia::reopenInconsistencies()
{
    // The constructor left the query open; closing it first makes open run the statement again, so
    // rows recorded since then are seen.
    Q_Inconsistencia->close();
    Q_Inconsistencia->open();
    return Q_Inconsistencia->recordCount() > 0;
}

void TF_ProcessarContabilizacaoInconsistencia::FormCreate()
{
    // the base form's own creation step has run in its constructor
    sEmpresaContabil = session::ObterNomeEmpresa(session::ObterEmpresaAtual());
    // Both ends of the period are the server's current date, so the header normally names the same
    // day twice.
    const QString inicio = formatShortDate(session::ObterDataHoraServidor().date());
    const QString fim = formatShortDate(session::ObterDataHoraServidor().date());
    sPeriodoContabil = tr("%1 a %2").arg(inicio, fim);
}

std::vector<LinhaInconsistencia> TF_ProcessarContabilizacaoInconsistencia::Q_Relatorio() const
{
    const db::Query& q = *Q_Inconsistencia;
    // Finds each field by name, so the column order of the SQL statement does not matter, but the
    // names must match its columns.
    const auto text = [&q](int row, const char* field) {
        return db::Field::toString(q.value(row, q.fieldIndex(QLatin1StringView(field))));
    };
    std::vector<LinhaInconsistencia> rows;
    // A closed query gives an empty list. The braces fill LinhaInconsistencia by position, so
    // their order must follow the struct's fields. The description comes from DESCRICAO_ERRO,
    // while the grid shows DESCRICAO.
    for (int r = 0; q.active() && r < q.recordCount(); ++r)
        rows.push_back({text(r, "CODIGO_EMPRESA"), text(r, "DATA"), text(r, "CHAVE"), text(r, "ESPECIE"),
                        text(r, "DOCUMENTO"), text(r, "DESCRICAO_ERRO")});
    return rows;
}

void TF_ProcessarContabilizacaoInconsistencia::RelatorioBeforePrint()
{
    Relatorio.pplbEmpresa = sEmpresaContabil;
    Relatorio.pplbPeriodo = sPeriodoContabil;
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog opens, so that it starts from the report's page setup.
    TRelatorioInconsistencia::preparePrinter(printer);
    // The document's name names the file it is printed to. With no printer installed the
    // dialog can only print to a file: it proposes one in the user's folder.
    printer.setDocName(windowTitle());
    // In Qt a file name ending in .pdf also switches the printer to PDF output.
    if (QPrinterInfo::availablePrinters().isEmpty())
        printer.setOutputFileName(QDir::home().filePath(windowTitle() + QStringLiteral(".pdf")));
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    if (ui::execModal(dialog) != QDialog::Accepted)
        return;
    // Must precede print: until it runs, the two header labels still hold "-".
    RelatorioBeforePrint();
    Relatorio.linhas = Q_Relatorio();
    // The footer's date is this computer's, whereas the period in the header comes from the
    // server.
    Relatorio.print(printer, localNow().date());
}

} // namespace kavro::errors
