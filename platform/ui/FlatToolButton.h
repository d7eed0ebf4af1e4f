#pragma once
// A flat tool bar button with its glyph above the caption, laid out to fit the platform's
// 26-pixel buttons: Qt's own under-icon layout needs more height than that. Like the platform's
// flat buttons it never takes the keyboard focus, so a click leaves the focus where the user
// was typing.

#include <QStyle>
#include <QToolButton>

namespace kavro::ui {

class FlatToolButton : public QToolButton {
    Q_OBJECT
public:
    explicit FlatToolButton(QWidget* parent = nullptr);

    // Where the glyph and the caption are drawn: the glyph on top (shrunk when the caption
    // would not fit under it), one pixel of space, then one line of caption.
    QRect glyphRect() const;
    QRect captionRect() const;
    // The caption as drawn: whole when it fits the button's width, elided otherwise.
    QString shownCaption() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int mnemonicFlag() const;
};

// The style's standard picture `which` as a flat button's glyph. The style's own icon reads every
// size it has (up to 128 pixels) from its files as soon as it is made; the glyph is drawn at 12
// pixels, so on an ordinary screen only the style's small picture is read.
QIcon standardGlyph(const QWidget& widget, QStyle::StandardPixmap which);

} // namespace kavro::ui
