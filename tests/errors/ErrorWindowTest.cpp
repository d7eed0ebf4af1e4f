/*
 * Follows an error from the throw to what the user sees and can copy from the TF_Erro window. It
 * reaches Translate() directly, or through ui::runGuarded() and the handler that installHandler()
 * sets. The database then words it, unless the message contains CTB_ONLINE, which leads to the
 * accounting report and a clean-up instead. The responder stands in for modal loops: onExec runs
 * while a dialog counts as open, and modalRuns and messages record what was shown, so tests clear
 * modalRuns where earlier steps have filled it.
 */
#include "ErrorsFixture.h"

#include "framework/errors/U_Erro.h"
#include "framework/errors/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/ui/UserError.h"
#include "support/FormParts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace kavro;
using test::part;
using errors::TF_Erro;

namespace {

// Handling an accounting signal must leave both this table and kPending empty.
const char* const kRecorded = "kavro_fis.inconsistencia_contabilizacao";
// What the user is told after an accounting signal, with or without rows to list, when its
// handling does not fail.
const QString kRecusada = QStringLiteral("A operação foi recusada pela contabilização e nada dela foi gravado. Corrija as "
                                         "inconsistências contábeis e repita a operação.");
const char* const kPending = "kavro_fis.inconsistencia_pendente";

// Builds the exact text expected on the clipboard, with CR LF after each heading and text and an
// empty line between the two parts. The texts go in untouched, so a technical message keeps its
// own bare line feeds.
QString clipboardFor(const QString& shown, const QString& technical)
{
    return QStringLiteral("****** Mensagem Exibida ******\r\n") + shown
           + QStringLiteral("\r\n\r\n****** Mensagem Técnica ******\r\n") + technical + QStringLiteral("\r\n");
}

class ErrorWindowFixture : public test::ErrorsFixture {
protected:
    // The error window as DBSync installs it: every escaping exception goes to Translate.
    void installHandler()
    {
        // The lambda holds this, and through it erro, so it may be called only while the fixture
        // lives.
        ui::setExceptionHandler([this](QObject* sender, const kavro::Exception& e) { erro.Translate(sender, e); });
    }
    // runGuarded() catches the exception and passes it to the installed handler, so
    // installHandler() must have run first or erro never sees the message.
    void raiseInHandler(const QString& message)
    {
        ui::runGuarded(nullptr, [&] { throw db::EDatabaseError(message); });
    }
    // Only the key differs between the rows added here, so callers tell them apart by chave.
    void addPending(int chave) const
    {
        exec("insert into kavro_fis.inconsistencia_pendente values (1, '2026-03-05 00:00:00', " + std::to_string(chave)
             + ", 'NF-e', 'D1', 'pendente')");
    }

    // One window serves the whole test, so the last error it showed can still be read after it has
    // closed.
    TF_Erro erro;
};

// On each backend: the wording, the inconsistencies and the clean-up are the database's.
class ErrorWindow : public test::OnEachBackend<ErrorWindowFixture> {};
// How the window closes, whatever the database.
class ErrorWindowKeys : public ErrorWindowFixture {};

} // namespace

// ErrorWindowKeys is left out: its test is a TEST_F and runs once.
KAVRO_ON_EACH_BACKEND(ErrorWindow);

TEST_P(ErrorWindow, OrdinaryErrorShowsTheHostsWordingAndCopiesBothTextsExactly)
{
    struct Case {
        QString raw;
        QString shown;
    };
    const Case cases[] = {
        // the host keeps the application error's own lines and drops the error stack; every
        // kind of line break is shown as CR LF
        {QStringLiteral("ORA-20001: Pedido 1001 sem romaneio.\nConfira a carga\r\nterceira\rquarta\nORA-06512: at line 31"),
         QStringLiteral("Pedido 1001 sem romaneio.\r\nConfira a carga\r\nterceira\r\nquarta")},
        // anything else comes back as it was: quotes and colons are text, not parameters
        {QStringLiteral("Falha 'x' em :pedido -- fim; ção"), QStringLiteral("Falha 'x' em :pedido -- fim; ção")},
    };
    for (const Case& c : cases) {
        responder.modalRuns.clear();
        QString shownWhileOpen;
        // The shown text is read here, while the window counts as open, and the copy action is
        // triggered as a user would; the returned Accepted stands for closing it.
        responder.onExec = [&](QDialog& dialog) {
            EXPECT_EQ(&dialog, &erro);
            shownWhileOpen = erro.textoExibido();
            part<QAction>(erro, "Copiarinformaestcnicas1")->trigger();
            return int(QDialog::Accepted);
        };
        erro.Translate(nullptr, db::EDatabaseError(c.raw));

        EXPECT_EQ(responder.modalRuns, QStringList{"F_Erro"});
        EXPECT_EQ(shownWhileOpen, c.shown);
        // The raw message is kept whole, with the ORA-20001 prefix and the error stack that the
        // shown text drops.
        EXPECT_EQ(erro.mensagemTecnica(), c.raw);
        // In the first case the shown half has CR LF throughout, while the technical half keeps
        // the mixed line breaks of the raw message.
        EXPECT_EQ(QGuiApplication::clipboard()->text().toUtf8(), clipboardFor(c.shown, c.raw).toUtf8());
    }
    EXPECT_TRUE(responder.messages.isEmpty());
}

TEST_P(ErrorWindow, AnErrorWordedForTheUserKeepsItsCauseForTheTechnicalCopy)
{
    installHandler();
    const QString told = QStringLiteral("Informe um número de pedido válido");
    const QString cause = QStringLiteral("'12a' não é um valor de ponto flutuante válido");
    QStringList shown;
    // The inner throw happens while this lambda is still running for the first error. The second
    // window may open only after it returns, so shown fills in the order of the errors.
    responder.onExec = [&](QDialog&) {
        shown << erro.textoExibido();
        part<QAction>(erro, "Copiarinformaestcnicas1")->trigger();
        // a second one arriving while the window is open waits, and keeps its cause too
        if (shown.size() == 1)
            ui::runGuarded(nullptr, [&] { throw ui::EUserError(told + QStringLiteral("!"), cause + QStringLiteral("!")); });
        return int(QDialog::Accepted);
    };
    // This one call must not return before the queued error has been shown as well, since the
    // checks that follow expect the texts of the second.
    ui::runGuarded(nullptr, [&] { throw ui::EUserError(told, cause); });
    EXPECT_EQ(shown, (QStringList{told, told + "!"}));
    EXPECT_EQ(erro.mensagemTecnica(), cause + "!");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), clipboardFor(told + "!", cause + "!"));
}

// A lost connection reads as one Portuguese sentence; what the server and libpq said, the
// statement's context with it, is the technical copy alone.
TEST_P(ErrorWindow, ALostConnectionShowsOneSentenceAndCopiesWhatTheServerSaid)
{
    installHandler();
    const QString told = QStringLiteral("A conexão com o servidor de banco de dados foi perdida; entre novamente no sistema e "
                                        "confira se a última operação foi registrada.");
    const QString cause = QStringLiteral("FATAL:  terminating connection due to administrator command\nCONTEXT:  SQL statement "
                                         "\"update kavro_pcp.lote_entrada l set expedido = 1\"\nserver closed the connection "
                                         "unexpectedly");
    QString shown;
    responder.onExec = [&](QDialog&) {
        shown = erro.textoExibido();
        part<QAction>(erro, "Copiarinformaestcnicas1")->trigger();
        return int(QDialog::Accepted);
    };
    // The first argument is what the window shows and the third is what the technical copy holds,
    // with its line breaks as they came.
    ui::runGuarded(nullptr, [&] { throw db::EDatabaseError(told, QStringLiteral("08006"), cause); });
    EXPECT_EQ(shown, told);
    EXPECT_EQ(erro.mensagemTecnica(), cause);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), clipboardFor(told, cause));
}

TEST_P(ErrorWindow, CtbOnlineAnywhereInTheMessageIsAnAccountingSignalOnlyInCapitals)
{
    struct Case {
        QString message;
        bool accounting;
    };
    // The signal need not stand alone, so xCTB_ONLINEx counts, while a change of case or a space
    // in place of the underscore makes it an ordinary error.
    const Case cases[] = {
        {QStringLiteral("CTB_ONLINE"), true},
        {QStringLiteral("ORA-20001: CTB_ONLINE pendências contábeis\nORA-06512: at line 3"), true},
        {QStringLiteral("erro xCTB_ONLINEx"), true},
        {QStringLiteral("ORA-20001: ctb_online"), false},
        {QStringLiteral("Ctb_Online"), false},
        {QStringLiteral("CTB ONLINE"), false},
    };
    int chave = 9000;
    for (const Case& c : cases) {
        // The report opens only when there are rows to list. Without a pending row a true case
        // would run no dialog at all and the check on modalRuns would fail.
        addPending(++chave);
        responder.modalRuns.clear();
        erro.Translate(nullptr, db::EDatabaseError(c.message));
        EXPECT_EQ(responder.modalRuns, QStringList{c.accounting ? "F_ProcessarContabilizacaoInconsistencia" : "F_Erro"})
            << c.message.toStdString();
        // An ordinary error leaves the pending row in place, so it is removed here before the next
        // case adds its own.
        exec("delete from kavro_fis.inconsistencia_pendente");
    }
}

TEST_P(ErrorWindow, AccountingSignalListsTheRecordedRowsThenEmptiesBothTablesAndKeepsTheLastError)
{
    const QString previous = QStringLiteral("ORA-20001: Caixa já expedida.\nORA-06512: at line 7");
    // An ordinary error goes first, so that the end of the test can show that the signal did not
    // replace it in the window.
    erro.Translate(nullptr, db::EDatabaseError(previous));
    ASSERT_EQ(erro.textoExibido(), "Caixa já expedida.");
    // Without rows waiting, the report would not open and the checks inside onExec would never
    // run.
    ASSERT_GT(count(kPending), 0);

    responder.modalRuns.clear();
    QStringList keys;
    bool heldGlobally = false;
    responder.onExec = [&](QDialog& dialog) {
        // A cast to a reference throws std::bad_cast if some other dialog opens, instead of giving
        // a null pointer to read through.
        auto& report = dynamic_cast<errors::TF_ProcessarContabilizacaoInconsistencia&>(dialog);
        // The global pointer is compared while the report is open, when it must point to this very
        // dialog.
        heldGlobally = errors::F_ProcessarContabilizacaoInconsistencia == &report;
        // The rows are read while the report is open, because the clean-up that follows empties
        // the tables behind them.
        for (int r = 0; r < part<db::Query>(report, "Q_Inconsistencia")->recordCount(); ++r)
            keys << db::Field::toString(part<db::Query>(report, "Q_Inconsistencia")->value(r, part<db::Query>(report, "Q_Inconsistencia")->fieldIndex("CHAVE")));
        return int(QDialog::Accepted);
    };
    erro.Translate(nullptr, db::EDatabaseError(QStringLiteral("ORA-20001: CTB_ONLINE\nORA-06512: at line 2")));

    EXPECT_EQ(responder.modalRuns, QStringList{"F_ProcessarContabilizacaoInconsistencia"});
    EXPECT_TRUE(heldGlobally);
    // once the report is closed the user learns what became of the operation
    EXPECT_EQ(responder.messages, QStringList{kRecusada});
    EXPECT_EQ(responder.icons, std::vector{ui::MessageIcon::Warning});
    // by date, then by kind
    EXPECT_EQ(keys, (QStringList{"5003", "5004", "7001", "5002", "5001", "7002"}));
    EXPECT_EQ(count(kRecorded), 0);
    EXPECT_EQ(count(kPending), 0);

    // the report is released, and goes once the current message has been handled
    EXPECT_NE(errors::F_ProcessarContabilizacaoInconsistencia, nullptr);
    // A deferred delete is just a posted event. Sending such events here does the work of the
    // event loop, and the global pointer must become null along with the dialog.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(errors::F_ProcessarContabilizacaoInconsistencia, nullptr);

    // the window still holds the ordinary error shown before the signal
    EXPECT_EQ(erro.mensagemTecnica(), previous);
    part<QAction>(erro, "Copiarinformaestcnicas1")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), clipboardFor("Caixa já expedida.", previous));
}

TEST_P(ErrorWindow, AccountingSignalWithNothingRecordedShowsNoReportStillCleansUpAndSaysNothingWasRecorded)
{
    // Removes the rows that the fixture supplies, so that the signal finds nothing to list.
    exec("delete from kavro_fis.inconsistencia_pendente");
    QStringList sent;
    // Keeps the statements in the order they were sent: recording must come first and the clean-up
    // last, even with no report between them.
    database.statementMonitor = [&](const QString& sql) { sent << sql; };

    erro.Translate(nullptr, db::EDatabaseError(QStringLiteral("CTB_ONLINE")));

    EXPECT_TRUE(responder.modalRuns.isEmpty());
    // no list to show, but the refused operation is not left unsaid
    EXPECT_EQ(responder.messages, QStringList{kRecusada});
    // An ASSERT, because first() and last() below must not be called on an empty list.
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_TRUE(sent.first().contains("grava_inconsistencia", Qt::CaseInsensitive)) << sent.first().toStdString();
    EXPECT_TRUE(sent.last().contains("zera_inconsistencia", Qt::CaseInsensitive)) << sent.last().toStdString();
    EXPECT_TRUE(sent.last().contains("delete from kavro_fis.inconsistencia_contabilizacao", Qt::CaseInsensitive));
}

TEST_P(ErrorWindow, FailingReportCreationStillCleansUpAndTheUserSeesBothErrors)
{
    installHandler();
    setCompany(1);
    // The company is set before its table goes, so creating the report fails before any dialog can
    // run.
    hostDb->dropTable("kavro_fis.empresa"); // the company's name cannot be read

    raiseInHandler(QStringLiteral("ORA-20001: CTB_ONLINE lote 12"));

    EXPECT_TRUE(responder.modalRuns.isEmpty());
    // Both errors must share one message box: the signal that was raised and then the failure,
    // which mentions empresa. The empty tables below show that the failure did not skip the
    // clean-up.
    ASSERT_EQ(responder.messages.size(), 1);
    EXPECT_TRUE(responder.messages[0].contains("ORA-20001: CTB_ONLINE lote 12")) << responder.messages[0].toStdString();
    EXPECT_TRUE(responder.messages[0].contains("empresa", Qt::CaseInsensitive)) << responder.messages[0].toStdString();
    EXPECT_EQ(count(kRecorded), 0);
    EXPECT_EQ(count(kPending), 0);
}

TEST_P(ErrorWindow, AnErrorTheDatabaseCannotWordIsShownAsItCame)
{
    installHandler();
    // Lets go of the working connection, so that the next use of the database has to call the
    // connector, which now throws.
    database.detach();
    database.setConnector([](const db::ParamList&) -> std::unique_ptr<db::DriverConnection> {
        throw db::EDatabaseError("sem conexão com o servidor");
    });
    QString shown;
    responder.onExec = [&](QDialog&) {
        shown = erro.textoExibido();
        return int(QDialog::Accepted);
    };

    raiseInHandler(QStringLiteral("ORA-20001: Pedido bloqueado."));

    EXPECT_EQ(responder.modalRuns, QStringList{"F_Erro"});
    // With no database to word it, the text keeps the ORA-20001 prefix that the host's wording
    // would have dropped. The failed connection itself is not reported: no message box may appear.
    EXPECT_EQ(shown, "ORA-20001: Pedido bloqueado.");
    EXPECT_EQ(erro.mensagemTecnica(), "ORA-20001: Pedido bloqueado.");
    EXPECT_TRUE(responder.messages.isEmpty());
}

TEST_P(ErrorWindow, ASecondErrorWhileTheWindowIsOpenIsShownAfterTheFirstIsClosed)
{
    installHandler();
    QStringList shown;
    int runsWhileFirstOpen = -1;
    responder.onExec = [&](QDialog&) {
        shown << erro.textoExibido();
        if (shown.size() == 1) {
            raiseInHandler(QStringLiteral("ORA-20001: segundo"));
            // Read straight after the second error was raised. It is still 1, because that error
            // waits in a queue instead of opening a window inside the first.
            runsWhileFirstOpen = int(responder.modalRuns.size());
            EXPECT_EQ(erro.textoExibido(), "primeiro"); // not shown inside the open window
        }
        return int(QDialog::Accepted);
    };

    raiseInHandler(QStringLiteral("ORA-20001: primeiro"));

    EXPECT_EQ(runsWhileFirstOpen, 1);
    // Neither text has the ORA-20001 prefix, so the queued error was worded by the database as
    // well.
    EXPECT_EQ(shown, (QStringList{"primeiro", "segundo"}));
    EXPECT_EQ(erro.mensagemTecnica(), "ORA-20001: segundo");
    EXPECT_TRUE(responder.messages.isEmpty());
}

TEST_F(ErrorWindowKeys, EnterTheFecharItemAndTheOkButtonEachCloseTheWindowWithResultOk)
{
    // Qt has separate codes for Return and for Enter on the keypad, so both are tried. They are
    // sent to Memo1, a text editor, and must close the window from there rather than be taken as
    // typing.
    const std::function<void(TF_Erro&)> closers[] = {
        [](TF_Erro& w) { QTest::keyClick(part<QPlainTextEdit>(w, "Memo1"), Qt::Key_Return); },
        [](TF_Erro& w) { QTest::keyClick(part<QPlainTextEdit>(w, "Memo1"), Qt::Key_Enter); },
        [](TF_Erro& w) { part<QAction>(w, "Fechar1")->trigger(); },
        [](TF_Erro& w) { part<QPushButton>(w, "SpeedButton1")->click(); },
    };
    ui::DialogResponder* saved = ui::setDialogResponder(nullptr); // the real modal loop
    for (const auto& close : closers) {
        int result = -1;
        bool wasVisible = false;
        // Scheduled before Translate(), which does not return until the window closes; the timer
        // fires inside the modal loop and closes the window from there.
        QTimer::singleShot(0, &erro, [&] {
            wasVisible = erro.isVisible() && QApplication::activeModalWidget() == &erro;
            QApplication::setActiveWindow(&erro);
            close(erro);
        });
        erro.Translate(nullptr, db::EDatabaseError(QStringLiteral("Falha")));
        result = erro.result();
        EXPECT_TRUE(wasVisible);
        EXPECT_FALSE(erro.isVisible());
        // 1 is QDialog::Accepted, the same for each way of closing.
        EXPECT_EQ(result, 1);
    }
    // The local pointer is what makes this possible: the responder was taken out above, and
    // whatever runs next in this fixture expects it back.
    ui::setDialogResponder(saved);
}

TEST_P(ErrorWindow, AnErrorQueuedBehindOneThatFailsFollowsAfterTheFailureIsShown)
{
    installHandler();
    responder.onExec = [&](QDialog& dialog) {
        // While the report is open, a second error is queued and a table the clean-up needs is
        // dropped, so handling the first error fails after its report has closed.
        if (dialog.objectName() == "F_ProcessarContabilizacaoInconsistencia") {
            raiseInHandler(QStringLiteral("ORA-20001: segundo"));
            hostDb->dropTable("kavro_fis.inconsistencia_contabilizacao"); // the clean-up will fail
        }
        return int(QDialog::Accepted);
    };

    raiseInHandler(QStringLiteral("CTB_ONLINE"));
    // The second error must not have been shown yet: the failure ended the handling of the first
    // and left the second in the queue.
    EXPECT_EQ(responder.modalRuns, QStringList{"F_ProcessarContabilizacaoInconsistencia"});
    ASSERT_EQ(responder.messages.size(), 1);
    EXPECT_TRUE(responder.messages[0].contains("CTB_ONLINE"));

    // The waiting error is delivered through the event loop and not by the call that failed, so
    // events must be processed before F_Erro can appear.
    QCoreApplication::processEvents();
    EXPECT_EQ(responder.modalRuns, (QStringList{"F_ProcessarContabilizacaoInconsistencia", "F_Erro"}));
    EXPECT_EQ(erro.textoExibido(), "segundo");
}
