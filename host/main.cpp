// kavro-host: stands in for the ERP that loads the module. It opens the host database (a folder
// of SQLite files, or a PostgreSQL server), hands the module its connection and shows the
// shipping-import screen.

#include "HostOptions.h"
#include "HostSession.h"
#include "Screenshots.h"

#include "platform/core/Exception.h"
#include "platform/core/LoadedLibrary.h"
#include "platform/ui/QtTexts.h"

#include <kavro/Exports.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {

QString defaultLibrary()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libkavro_expedicao.so"));
    return QFileInfo::exists(beside) ? beside : QStringLiteral(KAVRO_MODULE_PATH);
}

int run(QApplication& app, const kavro::host::HostOptions& options)
{
    kavro::host::HostSession session =
        options.server.isEmpty()
            ? kavro::host::HostSession(std::filesystem::path(options.db.toStdString()))
            : kavro::host::HostSession::onServer(options.server.toStdString(), options.settings.toStdString());
    // The module reads its own settings (its role, and where to connect by itself) from the same file.
    if (!options.server.isEmpty() || qEnvironmentVariableIsEmpty("KAVRO_SETTINGS_FILE"))
        qputenv("KAVRO_SETTINGS_FILE", QByteArray::fromStdString(session.settingsFile().string()));
    session.writeHandover(options.language, options.company);

    kavro::LoadedLibrary module(options.library.isEmpty() ? defaultLibrary() : options.library);
    const auto dbSync = module.function<KavroDBSyncFn>("DBSync");
    const auto showScreen = module.function<KavroExFImportaExpedicaoPedidoFn>("Ex_F_ImportaExpedicaoPedido");
    const auto libExit = module.function<KavroLibExitFn>("LibExit");

    dbSync(&app, session.handle(), nullptr);
    if (!options.screenshot.isEmpty()) {
        // A module that cannot open its screen says why in its error window (and on the standard
        // error), which would wait for a user that a picture run does not have: it is closed, and
        // the run ends saying that the screen was not pictured.
        QTimer closeRefusal;
        QObject::connect(&closeRefusal, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        closeRefusal.start(100);
        showScreen(nullptr, 0);
        closeRefusal.stop();
        const int pictures = kavro::host::saveScreenshots(options.screenshot, session);
        std::printf("%d imagens gravadas em %s.\n", pictures, qPrintable(options.screenshot));
    } else if (options.modeless) {
        showScreen(nullptr, 0);
        app.exec();
    } else {
        showScreen(nullptr, 1);
    }
    libExit();
    module.unload();
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv)
{
    // The command line is read before any window system is needed: help, version and mistakes
    // are answered on a machine without a display too.
    int exitCode = EXIT_SUCCESS;
    const std::optional<kavro::host::HostOptions> options = kavro::host::readOptions(argc, argv, exitCode);
    if (!options)
        return exitCode;

    if (!options->screenshot.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kavro-host"));
    const kavro::ui::PortugueseQtTexts portuguese;
    try {
        return run(app, *options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kavro-host: %s\n", error.what());
        return EXIT_FAILURE;
    }
}
