/*
 * Lays out and paints a tool button by hand. The caption takes one text line at the bottom and the
 * glyph gets the height left above it, so glyphRect depends on captionRect. paintEvent lets the
 * style draw an empty button, then adds the icon and the caption in those two rectangles.
 */
#include "FlatToolButton.h"

#include <QStyleOptionToolButton>
#include <QKeySequence>
#include <QStylePainter>

#include <algorithm>

namespace kavro::ui {

namespace {
constexpr int kGap = 1;

QRect contentArea(const QWidget& button)
{
    return button.rect().adjusted(1, 1, -1, -1);
}
} // namespace

QIcon standardGlyph(const QWidget& widget, QStyle::StandardPixmap which)
{
    QStyle* style = widget.style();
    if (widget.devicePixelRatio() > 1)
        return style->standardIcon(which, nullptr, &widget);
    return QIcon(style->standardPixmap(which, nullptr, &widget));
}

FlatToolButton::FlatToolButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(12, 12));
    setFocusPolicy(Qt::NoFocus);
}

QRect FlatToolButton::captionRect() const
{
    const QRect area = contentArea(*this);
    const int height = fontMetrics().height();
    // QRect's bottom() is the last row inside, hence the + 1. In a 26-pixel button with a 12-pixel
    // font the area is rows 1 to 24 and the caption rows 13 to 24.
    return QRect(area.left(), area.bottom() + 1 - height, area.width(), height);
}

QRect FlatToolButton::glyphRect() const
{
    const QRect area = contentArea(*this);
    const int room = captionRect().top() - kGap - area.top();
    // With the caption at row 13 the room is 13 - 1 - 1 = 11, so a 12-pixel icon shrinks to 11;
    // negative room gives an empty glyph.
    const int side = std::max(0, std::min({iconSize().width(), iconSize().height(), room}));
    return QRect(area.center().x() + 1 - (side + 1) / 2, area.top() + (room - side) / 2, side, side);
}

QString FlatToolButton::shownCaption() const
{
    // The same mnemonic flag is used here and in painting, so the "&" is treated alike when
    // measured and drawn.
    return fontMetrics().elidedText(text(), Qt::ElideRight, captionRect().width(), mnemonicFlag());
}

int FlatToolButton::mnemonicFlag() const
{
    // A button whose caption's letter was given to another control does not underline it: the
    // underline would promise an Alt key that does something else.
    return shortcut() == QKeySequence::mnemonic(text()) ? Qt::TextShowMnemonic : Qt::TextHideMnemonic;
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

    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    icon().paint(&painter, glyphRect(), Qt::AlignCenter, mode);
    painter.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : palette().color(QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(captionRect(), Qt::AlignHCenter | Qt::AlignVCenter | mnemonicFlag(), shownCaption());
}

} // namespace kavro::ui
