#pragma once
// Finds a window of the module among the application's top-level widgets by its name: tests
// that load the built library cannot reach the module's variables, only its windows.

#include <QApplication>
#include <QWidget>

namespace kavro::test {

inline QWidget* topLevel(const QString& name, bool visibleOnly = false)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name && (!visibleOnly || widget->isVisible()))
            return widget;
    return nullptr;
}

} // namespace kavro::test
