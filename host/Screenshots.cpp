#include "Screenshots.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <cstdio>

namespace kavro::host {

void saveScreenshots(const QString& dir)
{
    QDir().mkpath(dir);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->objectName().startsWith(QStringLiteral("F_")))
            continue;
        const bool wasVisible = widget->isVisible();
        if (!wasVisible)
            widget->show();
        QApplication::processEvents();
        const QString file = QDir(dir).filePath(widget->objectName() + QStringLiteral(".png"));
        if (!widget->grab().save(file))
            std::fprintf(stderr, "kavro-host: não foi possível gravar %s\n", qPrintable(file));
        if (!wasVisible)
            widget->hide();
    }
}

} // namespace kavro::host
