#include "FlatToolButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace kavro::ui {

FlatToolButton::FlatToolButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(12, 12));
}

void FlatToolButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // the frame only, as the platform draws a flat button under the mouse or while pressed
    option.text.clear();
    option.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);

    const QRect area = rect().adjusted(1, 1, -1, -1);
    const QSize glyph = iconSize();
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    icon().paint(&painter, QRect(area.center().x() - glyph.width() / 2, area.top(), glyph.width(), glyph.height()),
                 Qt::AlignCenter, mode);
    const QRect caption(area.left(), area.top() + glyph.height(), area.width(), area.height() - glyph.height());
    painter.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : palette().color(QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(caption, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextShowMnemonic, text());
}

} // namespace kavro::ui
