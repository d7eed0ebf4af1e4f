/*
 * Drives the inconsistency report screen against the demo database: first the grid, its captions
 * and footer, then the print button, whose output is checked as text. Most tests lay out rows,
 * call record(), and only then build the screen, because a screen built earlier would not be shown
 * to pick them up. For printing, responder.onExec stands in for the person at the print dialog: it
 * points the printer at a PDF and returns the answer. pdfPages() then turns that PDF into one text
 * per page, and inOrder() checks the sequence of what was printed.
 */
#include "ErrorsFixture.h"

#include "framework/errors/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/core/Clock.h"
#include "platform/db/Query.h"
#include "platform/ui/CxGrid.h"
#include "platform/ui/QtTexts.h"
#include "support/FormParts.h"

#include <QAbstractButton>
#include <QDir>
#include <QHeaderView>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTableView>
#include <QToolButton>

using namespace kavro;
using test::part;
using errors::TF_ProcessarContabilizacaoInconsistencia;

namespace {

// Records the pending inconsistencies with the server's clock stopped on 10/03/2026.
class ReportFixture : public test::ErrorsFixture {
protected:
    // The base set-up comes first because the next statement already needs hostDb. Stopping the
    // host's clock is what makes the expected period fixed: both its ends are 10/03/2026.
    void SetUp() override
    {
        ErrorsFixture::SetUp();
        hostDb->setHostSetting("clock_fixed", "2026-03-10 14:30:00");
    }
    // Turns the rows of inconsistencia_pendente into the ones the screen lists, so a test that
    // adds or deletes pending rows must do it before this call.
    void record() const { call("kavro_fis.pkg_inconsistencia_contabil.grava_inconsistencia"); }
    // Reads the text from the pending table rather than from the screen, which gives the grid and
    // print checks an independent value to compare with.
    QString longDescription() const
    {
        return column("select descricao_erro from kavro_fis.inconsistencia_pendente where chave = 5003").value(0);
    }
};

// On each backend: what the report lists and prints comes from the database.
class Report : public test::OnEachBackend<ReportFixture> {};
// How it prints, whatever the database.
class ReportPrinting : public ReportFixture {};

// pdftotext -layout, one entry per page.
QStringList pdfPages(const QString& file)
{
    // Needs the pdftotext program on the path. The check on waiting up to 60 seconds is an EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(60000));
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QLatin1Char('\f'));
    // pdftotext ends a page with a form feed, so two pages split into three entries, the last one
    // blank. Dropping it keeps the size of the list equal to the number of pages.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Whether `words` occur in `text` in that order.
bool inOrder(const QString& text, const QStringList& words)
{
    // The search resumes after the end of the previous match, so a word listed twice must occur
    // twice: for "a b a" and the words a, a, it matches at 0 and then at 4. Matches are plain
    // substrings, and an empty list gives true.
    qsizetype at = 0;
    for (const QString& word : words) {
        at = text.indexOf(word, at);
        if (at < 0)
            return false;
        at += word.size();
    }
    return true;
}

} // namespace

KAVRO_ON_EACH_BACKEND(Report);

TEST_P(Report, ScreenListsTheRecordedRowsUnderItsCaptionsWithTheCompanyPeriodAndCount)
{
    // The company is set before the screen is built and shows up in its company name. It does not
    // narrow the list: the first row checked below belongs to company 1.
    setCompany(2);
    record();
    TF_ProcessarContabilizacaoInconsistencia screen;

    EXPECT_EQ(screen.objectName(), "F_ProcessarContabilizacaoInconsistencia");
    EXPECT_EQ(screen.windowTitle(), "Inconsistências Contábeis");
    // The comparison is exact, including the small í and ã amid the capitals.
    EXPECT_EQ(screen.sEmpresaContabil, QStringLiteral("FRIGORíFICO SãO BENTO S.A."));
    EXPECT_EQ(screen.sPeriodoContabil, "10/03/2026 a 10/03/2026");
    EXPECT_EQ(part<QToolButton>(screen, "B_Imprime")->text(), "&Imprime");
    EXPECT_EQ(part<QToolButton>(screen, "B_Imprime")->toolTip(), "Imprimir o relatório");

    QTableView* view = part<ui::CxGrid>(screen, "cxGrid1")->view();
    EXPECT_EQ(view->objectName(), "cxGrid1DBTableView1");
    const QStringList captions{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"};
    // Five widths for six columns: the description's width is not checked, hence the bound of 5 in
    // the loop, which also keeps the index inside this array.
    const int widths[] = {76, 74, 69, 126, 146};
    ASSERT_EQ(view->model()->columnCount(), captions.size());
    for (int c = 0; c < captions.size(); ++c) {
        EXPECT_EQ(view->model()->headerData(c, Qt::Horizontal).toString(), captions[c]);
        if (c < 5) {
            EXPECT_EQ(view->columnWidth(c), widths[c]) << c;
        }
    }
    EXPECT_EQ(view->horizontalHeader()->defaultAlignment(), Qt::AlignCenter);

    // Reads the display text through the model, so dates and numbers are compared as the user sees
    // them.
    const auto cell = [view](int row, int column) { return view->model()->index(row, column).data().toString(); };
    ASSERT_EQ(view->model()->rowCount(), 6);
    EXPECT_EQ(cell(0, 0), "1");
    EXPECT_EQ(cell(0, 1), "01/03/2026");
    EXPECT_EQ(cell(0, 2), "5003");
    EXPECT_EQ(cell(0, 3), "NF-e entrada");
    // the grid shows the first 250 characters of a longer description
    const QString whole = longDescription();
    // Without this the next check could pass for nothing: a description of 250 characters or fewer
    // equals its own left(250).
    ASSERT_GT(whole.size(), 250);
    EXPECT_EQ(cell(0, 5), whole.left(250));
    EXPECT_EQ(part<ui::CxGrid>(screen, "cxGrid1")->footerText(0), "Total:6");
}

TEST_P(Report, FooterCountUnderEmpresaUsesTheThousandsSeparator)
{
    // Fills the recorded table directly, without record(). The recursion adds a row while i is
    // below 1234, so the last step goes from 1233 to 1234 and the rows number exactly 1234, enough
    // to need a thousands separator.
    exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 1234) "
         "insert into kavro_fis.inconsistencia_contabilizacao select 1, '2026-03-01 00:00:00', i, 'NF-e', 'D', 'x' from n");
    TF_ProcessarContabilizacaoInconsistencia screen;
    EXPECT_EQ(part<ui::CxGrid>(screen, "cxGrid1")->view()->model()->rowCount(), 1234);
    EXPECT_EQ(part<ui::CxGrid>(screen, "cxGrid1")->footerText(0), "Total:1.234");
}

TEST_P(Report, PrintsEveryRowInOrderOverTwoPagesWithHeaderFooterAndWholeDescriptions)
{
    // company 0 (none set): "<Todas>"; thirty more rows of three to four lines each
    for (int i = 0; i < 30; ++i)
        exec("insert into kavro_fis.inconsistencia_pendente values (2, '2026-03-04 00:00:00', " + std::to_string(8000 + i)
             + ", 'Espécie " + std::to_string(10 + i) + "', 'DOC-" + std::to_string(i)
             + "', 'Lançamento sem contrapartida na conta de estoque do depósito central. Verificar a regra "
               "contábil do produto e o centro de custo do documento antes de reprocessar. fim"
             + std::to_string(8000 + i) + "')");
    record();
    // The local clock is set one day after the host's so the two can be told apart on paper: the
    // period follows the host, 10/03/2026, and the issue date follows this one, 11/03/2026.
    setLocalClock([] { return QDateTime(QDate(2026, 3, 11), QTime(9, 0)); });
    TF_ProcessarContabilizacaoInconsistencia screen;

    // Setting KAVRO_REPORT_PDF to a path writes the PDF there, where it can be opened after the
    // run; otherwise it goes into the test's own folder.
    const QString pdf = qEnvironmentVariableIsSet("KAVRO_REPORT_PDF") ? qEnvironmentVariable("KAVRO_REPORT_PDF")
                                                                      : QString::fromStdString((dir / "relatorio.pdf").string());
    // Runs in place of the modal dialog. The cast to a reference throws if some other dialog turns
    // up, and the printer must be set up before Accepted is returned, since printing follows from
    // that answer.
    responder.onExec = [&](QDialog& dialog) {
        QPrinter* printer = dynamic_cast<QPrintDialog&>(dialog).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    };
    part<QToolButton>(screen, "B_Imprime")->click();
    // The replaced clock outlives the screen, so it is put back here to keep later tests from
    // seeing 11/03/2026.
    setLocalClock({});
    EXPECT_EQ(responder.modalRuns, QStringList{"PrintDialog"});
    EXPECT_TRUE(responder.messages.isEmpty()) << responder.messages.join('\n').toStdString();

    const QStringList pages = pdfPages(pdf);
    // An ASSERT, because the checks below index pages 0 and 1 directly.
    ASSERT_EQ(pages.size(), 2);
    for (int p = 0; p < 2; ++p) {
        const QString& page = pages[p];
        EXPECT_TRUE(page.contains("Relação Inconsistências Contabilização"));
        EXPECT_TRUE(page.contains(QRegularExpression("Empresa:\\s+<Todas>")));
        EXPECT_TRUE(page.contains(QRegularExpression("Período:\\s+10/03/2026 a 10/03/2026")));
        EXPECT_TRUE(page.contains(QRegularExpression("Empresa\\s+Data\\s+Chave\\s+Espécie\\s+Documento\\s+Descrição")));
        EXPECT_TRUE(page.contains("Kavro - Sistemas Corporativos - RB"));
        EXPECT_TRUE(page.contains(QRegularExpression("Emissão:\\s+11/03/2026\\s+Pag.:\\s+" + QString::number(p + 1))))
            << page.toStdString();
    }

    // every row, by date and then kind; a row is never cut: its key and its description's last
    // word stand on the same page
    QStringList keys{"5003", "5004", "7001", "5002", "5001", "7002"};
    // The added rows share one date, and their kinds run from "Espécie 10" to "Espécie 39". With
    // two digits throughout, sorting them as text keeps keys 8000 to 8029 in sequence.
    for (int i = 0; i < 30; ++i)
        keys << QString::number(8000 + i);
    const QString all = pages.join(QLatin1Char('\n'));
    EXPECT_TRUE(inOrder(all, keys));
    for (int i = 0; i < 30; ++i) {
        const QString key = QString::number(8000 + i);
        // The word boundaries make this find the key column and not the end of the description: in
        // "fim8000" there is no boundary between the m and the 8. A key absent from the first page
        // is looked for on the second, where the next check fails if it is missing too.
        const int page = pages[0].contains(QRegularExpression("\\b" + key + "\\b")) ? 0 : 1;
        EXPECT_TRUE(pages[page].contains("fim" + key)) << key.toStdString();
    }
    EXPECT_TRUE(pages[1].contains("fim8029"));

    // the long description prints whole, wrapped
    EXPECT_TRUE(inOrder(all, longDescription().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)));
}

TEST_F(ReportPrinting, ARowTallerThanAPageContinuesOnTheNextWithEveryLineAndEmptyLinesKept)
{
    // Builds 45 numbered lines, each followed by an empty one, 90 entries in all. Numbers are
    // padded to two digits, so 1 gives "linha01", and no line's text is contained in another's.
    QStringList lines;
    for (int i = 1; i <= 45; ++i)
        lines << QStringLiteral("linha%1").arg(i, 2, 10, QLatin1Char('0')) << QString();
    // Clears the demo's pending rows so that the tall row is alone in the report and the page
    // count depends on it only.
    exec("delete from kavro_fis.inconsistencia_pendente");
    exec("insert into kavro_fis.inconsistencia_pendente values (1, '2026-03-01 00:00:00', 4242, 'NF-e', 'D', '"
         + lines.join('\n').toStdString() + "')");
    record();
    TF_ProcessarContabilizacaoInconsistencia screen;
    const QString pdf = QString::fromStdString((dir / "alta.pdf").string());
    responder.onExec = [&](QDialog& dialog) {
        QPrinter* printer = dynamic_cast<QPrintDialog&>(dialog).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    };
    part<QToolButton>(screen, "B_Imprime")->click();

    const QStringList pages = pdfPages(pdf);
    ASSERT_EQ(pages.size(), 2);
    // The key is printed where the row starts and is not repeated on the page where it continues.
    EXPECT_EQ(pages.join('\n').count("4242"), 1);
    EXPECT_TRUE(pages[0].contains("linha01"));
    EXPECT_TRUE(pages[1].contains("linha45"));
    // The pattern "." matches any non-empty string, so the filter leaves just the 45 text lines to
    // be found in order.
    EXPECT_TRUE(inOrder(pages.join('\n'), lines.filter(QRegularExpression("."))));
    // the empty lines between them are kept: one blank line between two text lines
    EXPECT_TRUE(pages[0].contains(QRegularExpression("linha01[^\\n]*\\n\\s*\\n[^\\n]*linha02")));
}

TEST_F(ReportPrinting, APrintingFailureReachesTheUserAndCancellingPrintsNothing)
{
    record();
    TF_ProcessarContabilizacaoInconsistencia screen;
    // The folder sem-pasta is not created, so the printer cannot open its output file even though
    // the dialog is accepted.
    const QString unwritable = QString::fromStdString((dir / "sem-pasta" / "relatorio.pdf").string());
    responder.onExec = [&](QDialog& dialog) {
        QPrinter* printer = dynamic_cast<QPrintDialog&>(dialog).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(unwritable);
        return int(QDialog::Accepted);
    };
    part<QToolButton>(screen, "B_Imprime")->click();
    EXPECT_EQ(responder.messages, QStringList{"Não foi possível iniciar a impressão do relatório."});

    const QString cancelled = QString::fromStdString((dir / "cancelado.pdf").string());
    // The printer is given a valid file and the dialog is then rejected, so a screen that ignored
    // the answer would leave cancelado.pdf behind.
    responder.onExec = [&](QDialog& dialog) {
        QPrinter* printer = dynamic_cast<QPrintDialog&>(dialog).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(cancelled);
        return int(QDialog::Rejected);
    };
    part<QToolButton>(screen, "B_Imprime")->click();
    EXPECT_FALSE(QFileInfo::exists(cancelled));
    // The responder has gathered messages over both clicks: the one is the earlier failure, and
    // cancelling added none.
    EXPECT_EQ(responder.messages.size(), 1);
}

TEST_F(ReportPrinting, ThePrintDialogReadsPortugueseAndProposesAFileNamedAfterTheReport)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed: the dialog proposes it instead of a file";
    // Kept in a local so that it lives until the test ends, past the click that builds the dialog.
    const ui::PortugueseQtTexts portuguese;
    ASSERT_TRUE(portuguese.loaded()) << "Qt's Portuguese translations are missing (qt6-translations-l10n)";
    record();
    TF_ProcessarContabilizacaoInconsistencia screen;
    QString file;
    QString title;
    QStringList buttons;
    responder.onExec = [&](QDialog& dialog) {
        // The responder replaces the modal run, so the dialog has to be shown here: children of a
        // hidden dialog report isVisible() as false, and the loops below would find nothing.
        dialog.show();
        title = dialog.windowTitle();
        // The dialog may hold several edits; the visible one whose text ends in .pdf is taken as
        // the output file.
        for (auto* edit : dialog.findChildren<QLineEdit*>())
            if (edit->isVisible() && edit->text().endsWith(QStringLiteral(".pdf")))
                file = edit->text();
        for (auto* button : dialog.findChildren<QAbstractButton*>())
            if (button->isVisible())
                buttons << button->text();
        dialog.hide();
        return int(QDialog::Rejected);
    };
    part<QToolButton>(screen, "B_Imprime")->click();
    EXPECT_EQ(title, "Imprimir");
    EXPECT_TRUE(buttons.contains("&Imprimir")) << buttons.join(", ").toStdString();
    EXPECT_TRUE(buttons.contains("Cancelar")) << buttons.join(", ").toStdString();
    // The proposed name is the screen's window title plus .pdf, in the user's home folder.
    EXPECT_EQ(file, QDir::home().filePath(QStringLiteral("Inconsistências Contábeis.pdf")));
    EXPECT_TRUE(responder.messages.isEmpty());
}
