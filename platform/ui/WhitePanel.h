#pragma once
class QFrame;
class QWidget;

namespace kavro::ui {

// A borderless white panel named `name`, as the tool bar strips of the forms are made of.
QFrame* whitePanel(const char* name, QWidget* parent);

} // namespace kavro::ui
