#pragma once
// The frame every screen shares: a white tool bar strip across the top, with a white margin
// above the buttons and a line along its bottom edge. Screens put their command buttons in
// ToolBar1 and their contents in the body below the strip.

#include <QDialog>

class QFrame;
class QToolBar;
class QVBoxLayout;

namespace kavro::forms {

class TF_Global_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

protected:
    QToolBar* ToolBar1;

    // Where descendants lay out their contents, under the tool bar strip.
    QVBoxLayout* bodyLayout() const { return body_; }
    // Sets the client area, as the screen's design gives it.
    void setClientSize(int width, int height);

private:
    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QFrame* Panel_Separator_1;
    QFrame* Bevel_Panel;
    QVBoxLayout* body_;
};

} // namespace kavro::forms
