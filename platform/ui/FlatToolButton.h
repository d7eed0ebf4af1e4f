#pragma once
// A flat tool bar button with its glyph above the caption, laid out to fit the platform's
// 26-pixel buttons: Qt's own under-icon layout needs more height than that.

#include <QToolButton>

namespace kavro::ui {

class FlatToolButton : public QToolButton {
    Q_OBJECT
public:
    explicit FlatToolButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kavro::ui
