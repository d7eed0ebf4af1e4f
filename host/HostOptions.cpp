/*
 * Turns the host's command line into a HostOptions, or into an exit code and a message when the
 * program should end at once. readOptions parses first, answers help and version, then checks that
 * the options fit together, and fills the result only after all of that has passed. An empty
 * return means exitCode has been set; on success exitCode is left untouched. Help and version go
 * to standard output, errors to standard error.
 */
#include "HostOptions.h"

#include "platform/ui/QtTexts.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kavro::host {

namespace {

// Held as UTF-8 bytes, so each use decodes it with fromUtf8.
const char* const kDescription = "Carrega o módulo de expedição sobre um banco de dados do host.";

// Drives both the parser and the help text. An entry with a value name takes a value, one without
// is a plain switch. The default "1" of language and company lets readOptions convert them even
// when they are not given.
QList<QCommandLineOption> optionList()
{
    return {
        {{"h", "help", "ajuda"}, QStringLiteral("Mostra esta ajuda e sai.")},
        {{"v", "version", "versao"}, QStringLiteral("Mostra a versão e sai.")},
        {"db", QStringLiteral("Pasta do banco de dados do host."), QStringLiteral("DIR")},
        {"server",
         QStringLiteral("Banco de dados do host em um servidor PostgreSQL: cadeia de conexão da libpq, URI ou nome de "
                        "serviço."),
         QStringLiteral("CONEXAO")},
        {"settings",
         QStringLiteral("Com --server: arquivo de configuração das estações (USER NAME, PASSWORD, ROLE NAME, ROLE "
                        "PASSWORD), como o kavro-hostdb o grava. Padrão: KAVRO_SETTINGS_FILE."),
         QStringLiteral("ARQUIVO")},
        {"modeless", QStringLiteral("Mostra a tela sem modo e roda o laço de eventos até ela ser fechada.")},
        {"language", QStringLiteral("Idioma passado ao módulo (1 português, 2 espanhol, 3 inglês)."), QStringLiteral("N"),
         QStringLiteral("1")},
        {"company", QStringLiteral("Empresa padrão passada ao módulo."), QStringLiteral("N"), QStringLiteral("1")},
        {"screenshot",
         QStringLiteral("Grava em DIR uma imagem PNG de cada tela do módulo, como o usuário a vê, e sai (não precisa de "
                        "tela gráfica)."),
         QStringLiteral("DIR")},
        {"library", QStringLiteral("Caminho do módulo (libkavro_expedicao.so)."), QStringLiteral("PATH")},
    };
}

QString nameOf(const QString& name)
{
    // "h" becomes "-h" and "help" becomes "--help".
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// The help, written out here so that all of it reads Portuguese whatever Qt's own texts are.
QString helpText(const QList<QCommandLineOption>& options)
{
    // The left column is built completely before any line is written, because its widest entry
    // decides where the descriptions start.
    QStringList left;
    for (const QCommandLineOption& option : options) {
        QStringList names;
        for (const QString& name : option.names())
            names << nameOf(name);
        QString entry = QStringLiteral("  ") + names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            entry += QStringLiteral(" <%1>").arg(option.valueName());
        left << entry;
    }
    qsizetype width = 0;
    for (const QString& entry : left)
        width = std::max(width, entry.size());
    QString text = QStringLiteral("Uso: kavro-host [opções]\n%1\n\nOpções:\n").arg(QString::fromUtf8(kDescription));
    for (qsizetype i = 0; i < options.size(); ++i) {
        QString description = options[i].description();
        // Only defaults known to the parser are appended, as in " Padrão: 1." for language; the
        // settings option falls back to an environment variable, so its description names that
        // itself.
        if (!options[i].defaultValues().isEmpty())
            description += QStringLiteral(" Padrão: %1.").arg(options[i].defaultValues().join(QStringLiteral(", ")));
        // The widest entry, "  -v, --version, --versao", has 25 characters, so every entry is
        // padded to 27 and "  --db <DIR>", with 12, gets 15 blanks.
        text += left[i].leftJustified(width + 2) + description + QLatin1Char('\n');
    }
    return text;
}

void print(std::FILE* stream, const QString& text)
{
    // fputs writes the text as it stands, so a percent sign typed by the user is not read as a
    // format.
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

// The application object lives only for this call, which leaves the caller free to create its own
// afterwards, since Qt allows one at a time.
std::optional<HostOptions> readOptions(int argc, char** argv, int& exitCode)
{
    // A core application needs no display; it lends the parser Qt's own Portuguese messages.
    QCoreApplication application(argc, argv);
    const ui::PortugueseQtTexts portuguese;

    const QList<QCommandLineOption> options = optionList();
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(kDescription));
    parser.addOptions(options);
    // parse reports a failure through its result, whereas process would print and exit by itself.
    // An unknown option therefore fails here even when help is also requested.
    if (!parser.parse(application.arguments())) {
        print(stderr, QStringLiteral("kavro-host: %1\nUse --help para ver as opções.\n").arg(parser.errorText()));
        exitCode = EXIT_FAILURE;
        return std::nullopt;
    }
    // Answered before the checks below, so help and version work without a database option.
    if (parser.isSet(QStringLiteral("help"))) {
        print(stdout, helpText(options));
        exitCode = EXIT_SUCCESS;
        return std::nullopt;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        print(stdout, QStringLiteral("kavro-host %1\n").arg(QStringLiteral(KAVRO_VERSION)));
        exitCode = EXIT_SUCCESS;
        return std::nullopt;
    }
    if (!parser.positionalArguments().isEmpty()) {
        print(stderr, QStringLiteral("kavro-host: argumento inesperado: %1\nUse --help para ver as opções.\n")
                          .arg(parser.positionalArguments().join(QLatin1Char(' '))));
        exitCode = EXIT_FAILURE;
        return std::nullopt;
    }
    const bool db = parser.isSet(QStringLiteral("db"));
    const bool server = parser.isSet(QStringLiteral("server"));
    // An option on the command line wins over the environment, even with an empty value, which the
    // check for the server then refuses.
    const QString settings = parser.isSet(QStringLiteral("settings")) ? parser.value(QStringLiteral("settings"))
                                                                       : qEnvironmentVariable("KAVRO_SETTINGS_FILE");
    // The returned nullopt converts to the function's empty optional, so each check can refuse in
    // one statement.
    const auto refuse = [&](const char* text) {
        print(stderr, QString::fromUtf8(text));
        exitCode = EXIT_FAILURE;
        return std::nullopt;
    };
    // Equal means that both or neither were given; past this point exactly one of them is set.
    if (db == server)
        return refuse("Informe a pasta do banco de dados do host com --db DIR ou o servidor com --server CONEXAO.\n");
    if (server && settings.isEmpty())
        return refuse("Com --server, informe o arquivo de configuração das estações com --settings ARQUIVO.\n");
    // Tests the option itself, not the resolved path: KAVRO_SETTINGS_FILE may be set in the
    // environment without making --db fail.
    if (db && parser.isSet(QStringLiteral("settings")))
        return refuse("--settings vale só com --server: o banco de dados em DIR guarda a sua em DIR/kavro.ini.\n");

    // Text such as "abc", "1.5" or a number too large for int makes toInt fail; the target then
    // receives 0, and the caller must discard the result.
    const auto number = [&](const char* name, int& target) {
        bool ok = false;
        const int value = parser.value(QLatin1StringView(name)).toInt(&ok);
        if (!ok)
            print(stderr, QStringLiteral("kavro-host: --%1 espera um número inteiro.\n").arg(QLatin1StringView(name)));
        target = value;
        return ok;
    };
    HostOptions result;
    // Stops at the first bad number, so one message is printed even when both are wrong.
    if (!number("language", result.language) || !number("company", result.company)) {
        exitCode = EXIT_FAILURE;
        return std::nullopt;
    }
    // value gives an empty string for an option that is absent and has no default, so whichever of
    // db and server was left out is empty.
    result.db = parser.value(QStringLiteral("db"));
    result.server = parser.value(QStringLiteral("server"));
    // Drops a path taken from the environment when the database is a folder.
    result.settings = server ? settings : QString();
    result.modeless = parser.isSet(QStringLiteral("modeless"));
    result.screenshot = parser.value(QStringLiteral("screenshot"));
    result.library = parser.value(QStringLiteral("library"));
    return result;
}

} // namespace kavro::host
