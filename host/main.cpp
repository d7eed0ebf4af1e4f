// kavro-host: stands in for the ERP that loads the module. It opens the host database, hands
// the module its connection and shows the shipping-import screen.

#include "HostSession.h"
#include "Screenshots.h"

#include "platform/core/Exception.h"
#include "platform/core/LoadedLibrary.h"

#include <kavro/Exports.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <cstdio>
#include <cstdlib>

namespace {

QString defaultLibrary()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libkavro_expedicao.so"));
    return QFileInfo::exists(beside) ? beside : QStringLiteral(KAVRO_MODULE_PATH);
}

int run(QApplication& app, const QCommandLineParser& options)
{
    const std::filesystem::path dir = options.value("db").toStdString();
    const QString settings = QString::fromStdString((dir / kavro::hostdb::kSettingsFile).string());
    if (qEnvironmentVariableIsEmpty("KAVRO_SETTINGS_FILE"))
        qputenv("KAVRO_SETTINGS_FILE", settings.toLocal8Bit());

    kavro::host::HostSession session(dir);
    session.writeHandover(options.value("language").toInt(), options.value("company").toInt());

    kavro::LoadedLibrary module(options.isSet("library") ? options.value("library") : defaultLibrary());
    const auto dbSync = module.function<KavroDBSyncFn>("DBSync");
    const auto showScreen = module.function<KavroExFImportaExpedicaoPedidoFn>("Ex_F_ImportaExpedicaoPedido");
    const auto libExit = module.function<KavroLibExitFn>("LibExit");

    dbSync(&app, session.handle(), nullptr);
    if (options.isSet("screenshot")) {
        showScreen(nullptr, 0);
        kavro::host::saveScreenshots(options.value("screenshot"));
    } else if (options.isSet("modeless")) {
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
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]) == "--screenshot" && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kavro-host"));

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Carrega o módulo de expedição sobre um banco de dados do host."));
    options.addHelpOption();
    options.addOption({"db", "Pasta do banco de dados do host.", "DIR"});
    options.addOption({"modeless", "Mostra a tela sem modo e roda o laço de eventos até ela ser fechada."});
    options.addOption({"language", "Idioma passado ao módulo (1 português, 2 espanhol, 3 inglês).", "N", "1"});
    options.addOption({"company", "Empresa padrão passada ao módulo.", "N", "1"});
    options.addOption({"screenshot", "Grava uma imagem PNG de cada tela do módulo em DIR e sai.", "DIR"});
    options.addOption({"library", "Caminho do módulo (libkavro_expedicao.so).", "PATH"});
    options.process(app);
    if (!options.isSet("db")) {
        std::fprintf(stderr, "Informe a pasta do banco de dados do host com --db DIR.\n");
        return EXIT_FAILURE;
    }
    try {
        return run(app, options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kavro-host: %s\n", error.what());
        return EXIT_FAILURE;
    }
}
