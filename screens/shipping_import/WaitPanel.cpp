/*
 * Draws a waiting box over its parent and holds back the operator's input while a job runs. The
 * job calls showBusy or showProgress, which paint at once, reads cancelRequested between its steps
 * and ends with hidePanel. A HeldInput that lives as long as the job filters the application's
 * events: Escape becomes a cancel request on the panel, other keys are stored and posted again
 * when the object is destroyed.
 */
#include "WaitPanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace kavro::shipping {

WaitPanel::WaitPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlProcessamento"));
    setFrameShape(QFrame::Box);
    // A child widget leaves its background unpainted by default; without this the screen beneath
    // would show through instead of the white.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, QColor(0x50, 0x50, 0x50));
    setPalette(white);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    lblProcessamento = new QLabel(tr("Aguarde em processamento..."), this);
    lblProcessamento->setObjectName(QStringLiteral("lblProcessamento"));
    lblProcessamento->setAlignment(Qt::AlignCenter);
    QFont big = lblProcessamento->font();
    big.setPixelSize(19);
    lblProcessamento->setFont(big);
    layout->addWidget(lblProcessamento, 1);

    pbProcessamento = new QProgressBar(this);
    pbProcessamento->setObjectName(QStringLiteral("pbProcessamento"));
    pbProcessamento->setTextVisible(false);
    layout->addWidget(pbProcessamento);
    lblLinhas = new QLabel(this);
    lblLinhas->setObjectName(QStringLiteral("lblLinhas"));
    lblLinhas->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblLinhas);
    btnCancelar = new QPushButton(tr("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setToolTip(tr("Parar a verificação (Esc): as linhas já verificadas ficam como estão"));
    // the focus stays where the operator reads; Escape or a click stops the job
    btnCancelar->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(btnCancelar, 0, Qt::AlignHCenter);
    connect(btnCancelar, &QPushButton::clicked, this, &WaitPanel::requestCancel);

    setGeometry(152, 160, 569, 145);
    // A child that was hidden explicitly stays hidden when its parent is shown.
    hide();
}

void WaitPanel::showBusy()
{
    showOver(false);
}

void WaitPanel::showProgress(qsizetype done, qsizetype total)
{
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    // A total of 0 gives the range 0 to 0, which Qt draws as a busy bar without a percentage.
    pbProcessamento->setMaximum(int(std::min<qsizetype>(total, INT_MAX)));
    // The bar stops at its maximum, the label does not: 12 done of 10 fills the bar at 10 and
    // still reads "12 de 10".
    pbProcessamento->setValue(int(std::min(done, total)));
    lblLinhas->setText(tr("%1 de %2 linhas verificadas").arg(brasil.toString(qlonglong(done)), brasil.toString(qlonglong(total))));
    showOver(true);
}

void WaitPanel::hidePanel()
{
    hide();
    cancelRequested_ = false;
}

void WaitPanel::showOver(bool withProgress)
{
    pbProcessamento->setVisible(withProgress);
    lblLinhas->setVisible(withProgress);
    btnCancelar->setVisible(withProgress);
    // The request is cleared only when the panel goes from hidden to visible. Later progress calls
    // find it visible and leave a pending cancel for the job to read.
    if (!isVisible()) {
        cancelRequested_ = false;
        show();
        raise();
    }
    // update() would wait for the event loop, which a running job may not reach; repaint() draws
    // before returning.
    repaint();
}

HeldInput::HeldInput(WaitPanel& panel) : panel_(panel)
{
    qApp->installEventFilter(this);
}

HeldInput::~HeldInput()
{
    qApp->removeEventFilter(this);
    for (auto& key : keys_) {
        // The focus is looked up for each key. postEvent takes ownership, hence release(); with no
        // focus widget the key stays in keys_ and is destroyed with it.
        if (QWidget* focus = QApplication::focusWidget())
            QCoreApplication::postEvent(focus, key.release());
    }
}

bool HeldInput::eventFilter(QObject* watched, QEvent* event)
{
    // Each event reaches the window first, then the widget it is for: it is held at the widget.
    if (!watched->isWidgetType())
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // claimed here, so that no shortcut or mnemonic fires: the key itself comes next
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            if (event->type() == QEvent::KeyPress)
                panel_.requestCancel();
            return true;
        }
        // Qt keeps ownership of the event it is delivering, so only a copy can outlive this call.
        keys_.emplace_back(static_cast<QKeyEvent*>(key->clone()));
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return watched != panel_.btnCancelar;
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::Drop:
    case QEvent::DragEnter:
    case QEvent::DragMove:
        return true;
    case QEvent::Close:
        // An ignored close event tells Qt to keep the window open.
        event->ignore();
        return true;
    default:
        // Painting, timers and the rest pass, so the panel can still be drawn.
        return false;
    }
}

} // namespace kavro::shipping
