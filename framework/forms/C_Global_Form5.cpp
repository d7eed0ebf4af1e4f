/*
 * Builds the common frame of the screens as two parts stacked in one outer layout: a tool bar
 * strip of fixed height and a body that takes the rest. The constructor makes both with zero
 * margins, so they fill the client area edge to edge. Descendants then add buttons to ToolBar1,
 * fill the layout returned by bodyLayout() and may call setClientSize for their own size.
 */
#include "C_Global_Form5.h"

#include "platform/ui/FormFont.h"
#include "platform/ui/WhitePanel.h"

#include <QFrame>
#include <QToolBar>
#include <QVBoxLayout>

namespace kavro::forms {

using ui::whitePanel;

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("<Inserir um Título>"));
    setFont(ui::formFont());

    Panel_ToolBar = whitePanel("Panel_ToolBar", this);
    Panel_ToolBar->setFixedHeight(37);
    auto* strip = new QVBoxLayout(Panel_ToolBar);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);

    Panel_TopToolBar = whitePanel("Panel_TopToolBar", Panel_ToolBar);
    Panel_TopToolBar->setFixedHeight(5);
    strip->addWidget(Panel_TopToolBar);

    ToolBar1 = new QToolBar(Panel_ToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(30);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setAutoFillBackground(true);
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar { background: white; border: 0px; spacing: 0px; }"));
    strip->addWidget(ToolBar1);

    // Added while the tool bar is still empty, so buttons that descendants append later stand to
    // its right.
    Panel_Separator_1 = whitePanel("Panel_Separator_1", ToolBar1);
    Panel_Separator_1->setFixedSize(1, 26);
    ToolBar1->addWidget(Panel_Separator_1);

    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    Bevel_Panel->setFixedHeight(3);
    strip->addStretch();
    strip->addWidget(Bevel_Panel);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(Panel_ToolBar);
    // The stretch factor of 1 gives the body the height left by the strip.
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("Body"));
    body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    body_ = new QVBoxLayout(body);
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(0);
    outer->addWidget(body, 1);

    setClientSize(398, 210);
    // fixed single border: the frame's own size cannot be dragged
    setSizeGripEnabled(false);
}

// The size leaves out the window's border and title but includes the strip: the default 398 x 210
// leaves 210 - 37 = 173 pixels of height for the body.
void TF_Global_Form5::setClientSize(int width, int height)
{
    resize(width, height);
}

} // namespace kavro::forms
