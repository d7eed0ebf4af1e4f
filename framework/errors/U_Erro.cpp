#include "U_Erro.h"

#include "ErrorsSql.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExceptionDispatch.h"
#include "platform/ui/FormFont.h"
#include "platform/ui/UserError.h"
#include "session/SqlTexts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace kavro::errors {

TF_Erro* F_Erro = nullptr;

namespace {

const QColor navy(0x00, 0x00, 0x80);

// Every kind of line break (CR LF, CR, LF) as LF, the memo's own separator.
QString plainLineBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The window is made when the module loads and most sessions never show it: its widgets and
// pictures are made when it is first needed (makeParts).
const QString kFundo = QStringLiteral(":/kavro_framework_errors/images/erro_fundo.png");
const QString kSimbolo = QStringLiteral(":/kavro_framework_errors/images/erro_simbolo.png");

QLabel* picture(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(tr("Mensagem"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(479, 208);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setFont(ui::formFont());

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TF_Erro::~TF_Erro() = default;

bool TF_Erro::event(QEvent* event)
{
    // the window is made when the module loads, before the host has chosen the language
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(tr("Mensagem"));
    return polishOnFirstUse(event) || QDialog::event(event);
}

void TF_Erro::makeParts()
{
    Image1 = picture(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(rect());
    Image1->setScaledContents(true);
    Image1->setPixmap(QPixmap(kFundo));

    SpeedButton1 = new QPushButton(tr("&OK"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setFlat(true);
    SpeedButton1->setAutoDefault(false);
    SpeedButton1->setFocusPolicy(Qt::NoFocus); // a speed button never takes the focus
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    SpeedButton1->setFont(bold);
    QPalette buttonText = SpeedButton1->palette();
    buttonText.setColor(QPalette::ButtonText, navy);
    SpeedButton1->setPalette(buttonText);
    connect(SpeedButton1, &QPushButton::clicked, this, ui::guard(this, [this] { SpeedButton1Click(); }));

    Image2 = picture(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(164, 14, 53, 57);
    Image2->setPixmap(QPixmap(kSimbolo));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPalette memoText = Memo1->palette();
    memoText.setColor(QPalette::Text, navy);
    memoText.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(memoText);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(tr("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(tr("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Fechar1->setShortcutContext(Qt::WindowShortcut);
    addAction(Fechar1); // Enter closes the window while the menu is not open
    connect(Copiarinformaestcnicas1, &QAction::triggered, this,
            ui::guard(this, [this] { Copiarinformaestcnicas1Click(); }));
    connect(Fechar1, &QAction::triggered, this, ui::guard(this, [this] { SpeedButton1Click(); }));
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });

    Memo1->setFocus();
}

QString TF_Erro::textoExibido() const
{
    return Memo1->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void TF_Erro::Translate(QObject* sender, const kavro::Exception& e)
{
    // a message worded for the operator keeps what went wrong underneath as its technical copy
    QString technical;
    if (const auto* worded = dynamic_cast<const ui::EUserError*>(&e))
        technical = worded->technical();
    else if (const auto* database = dynamic_cast<const db::EDatabaseError*>(&e))
        technical = database->technical();
    const Received error{e.message(), technical, sender};
    if (busy_) {
        pending_.push_back(error);
        return;
    }
    busy_ = true;
    try {
        translateOne(error);
    } catch (...) {
        busy_ = false;
        // the failure is reported first by whoever called; what waited comes after it
        if (!pending_.empty())
            QTimer::singleShot(0, this, [this] { drainPending(); });
        throw;
    }
    busy_ = false;
    drainPending();
}

void TF_Erro::drainPending()
{
    // each waiting error goes through the dispatcher again, so that a failure to show it is
    // reported the same way as any other
    while (!busy_ && !pending_.empty()) {
        const Received error = pending_.front();
        pending_.pop_front();
        ui::dispatchException(error.sender ? error.sender.data() : this, error.technical.isEmpty()
                                        ? std::make_exception_ptr(kavro::Exception(error.message))
                                        : std::make_exception_ptr(ui::EUserError(error.message, error.technical)));
    }
}

void TF_Erro::translateOne(const Received& error)
{
    if (error.message.contains(QStringLiteral("CTB_ONLINE"), Qt::CaseSensitive))
        translateAccounting(error);
    else
        translateOrdinary(error);
}

void TF_Erro::translateOrdinary(const Received& error)
{
    // the technical copy keeps what went wrong underneath a message worded for the user
    sMensagemTecnica = error.technical.isEmpty() ? error.message : error.technical;
    QString worded = error.message;
    try {
        db::Query query(session::dataBase(), this);
        query.setStatement(errorsStatement("MensagemErro"));
        query.setParam(QStringLiteral("1"), error.message);
        query.open();
        worded = query.fieldByName(QStringLiteral("mensagem")).asString();
    } catch (const kavro::Exception&) {
        // the wording cannot run (the database busy or gone): the error is shown as it came
    }
    Memo1->setPlainText(plainLineBreaks(worded));
    Memo1->setFocus();
    ui::execModal(*this);
}

void TF_Erro::translateAccounting(const Received& error)
{
    {
        db::Query record(session::dataBase());
        record.setStatement(errorsStatement("GravaInconsistencia"));
        record.execSQL();
    }
    std::exception_ptr failure;
    try {
        // owned by this window, so a report released but not yet destroyed goes with it at the
        // latest when the module unloads
        auto* report = new TF_ProcessarContabilizacaoInconsistencia(this);
        F_ProcessarContabilizacaoInconsistencia = report;
        if (report->reopenInconsistencies())
            ui::execModal(*report);
    } catch (...) {
        failure = std::current_exception();
    }

    if (F_ProcessarContabilizacaoInconsistencia)
        F_ProcessarContabilizacaoInconsistencia->deleteLater();
    try {
        db::Query clear(session::dataBase());
        clear.setStatement(errorsStatement("ZeraInconsistencia"));
        clear.execSQL();
    } catch (const kavro::Exception& cleanupFailure) {
        if (!failure)
            throw;
        // both failed: the user learns of both
        try {
            std::rethrow_exception(failure);
        } catch (const kavro::Exception& reportFailure) {
            throw kavro::Exception(reportFailure.message() + QStringLiteral("\n\n") + cleanupFailure.message());
        } catch (...) {
            throw cleanupFailure;
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    // The report lists what is wrong, not what became of the operation: the database undid all of
    // it. Said also when nothing was recorded to list, or the refusal would pass unnoticed.
    ui::showMessage(ui::MessageIcon::Warning,
                    tr("A operação foi recusada pela contabilização e nada dela foi gravado. Corrija as "
                       "inconsistências contábeis e repita a operação."),
                    qobject_cast<QWidget*>(error.sender.data()));
}

void TF_Erro::SpeedButton1Click()
{
    done(QDialog::Accepted);
}

void TF_Erro::Copiarinformaestcnicas1Click()
{
    const QStringList entries{tr("****** Mensagem Exibida ******"), textoExibido(), QString(),
                              tr("****** Mensagem Técnica ******"), sMensagemTecnica};
    QString text;
    for (const QString& entry : entries)
        text += entry + QStringLiteral("\r\n");
    QGuiApplication::clipboard()->setText(text);
}

} // namespace kavro::errors
