/*
 * Builds a QFrame whose white comes from its palette; without autoFillBackground a child widget
 * would show its parent's background instead.
 */
#include "WhitePanel.h"

#include <QFrame>

namespace kavro::ui {

QFrame* whitePanel(const char* name, QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1StringView(name));
    panel->setFrameShape(QFrame::NoFrame);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    return panel;
}

} // namespace kavro::ui
