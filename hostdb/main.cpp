// kavro-hostdb: creates host databases and changes their settings.
//
//   kavro-hostdb create DIR [--demo] [--orders N --boxes M]
//   kavro-hostdb create --server CONNINFO [--demo] [--orders N --boxes M] [--settings FILE]
//   kavro-hostdb set DIR NAME VALUE
//   kavro-hostdb set --server CONNINFO NAME VALUE
//   kavro-hostdb verificar DIR | verificar --server CONNINFO   (VerifyCommand.h)
//   kavro-hostdb --help | --version
//
// --help (-h, --ajuda) and --version (-v, --versao) are answered wherever they stand, before
// anything is created. A word that starts with "-" is an option, never a folder, unless it
// follows "--".
//
// Passwords come from KAVRO_PASSWORD and KAVRO_ROLE_PASSWORD, or are generated; they go only
// into DIR/kavro.ini or the --settings file (readable by their owner alone) and are never
// printed.

#include "Credentials.h"
#include "HostDatabase.h"
#include "HostSettings.h"
#include "ServerDatabase.h"
#include "SystemMessages.h"
#include "VerifyCommand.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace kavro::hostdb;

constexpr const char* kUsage =
    "Uso:\n"
    "  kavro-hostdb create PASTA [--demo] [--orders N --boxes M]\n"
    "  kavro-hostdb create --server CONEXAO [--demo] [--orders N --boxes M] [--settings ARQUIVO]\n"
    "  kavro-hostdb set PASTA NOME VALOR\n"
    "  kavro-hostdb set --server CONEXAO NOME VALOR\n"
    "  kavro-hostdb verificar PASTA | verificar --server CONEXAO\n"
    "  kavro-hostdb --ajuda | --versao\n"
    "Configurações que set grava: clock_offset_seconds (segundos, inteiro) e clock_fixed\n"
    "(AAAA-MM-DD HH:MM:SS); VALOR vazio (\"\") remove a configuração.\n"
    "As senhas vêm de KAVRO_PASSWORD e KAVRO_ROLE_PASSWORD ou são geradas; ficam em "
    "PASTA/kavro.ini ou no ARQUIVO de --settings.\n"
    "CONEXAO é uma cadeia de conexão do PostgreSQL cujo usuário cria esquemas e papéis.\n";

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A word of the command line; one that follows "--" is taken as it stands, even when it starts
// with "-".
struct Word {
    std::string text;
    bool literal = false;

    bool isOption() const { return !literal && text.size() > 1 && text[0] == '-'; }
    bool operator==(std::string_view other) const { return !literal && text == other; }
};

std::vector<Word> wordsOf(int argc, char** argv)
{
    std::vector<Word> words;
    bool literal = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!literal && arg == "--")
            literal = true;
        else
            words.push_back({std::string(arg), literal});
    }
    return words;
}

bool any(const std::vector<Word>& words, std::initializer_list<std::string_view> names)
{
    return std::any_of(words.begin(), words.end(), [&](const Word& word) {
        return std::any_of(names.begin(), names.end(), [&](std::string_view name) { return word == name; });
    });
}

// A folder or file named on the command line: never an option given by mistake.
std::string pathFrom(const Word& word, const char* what)
{
    if (word.isOption())
        throw UsageError("opção desconhecida: " + word.text + " (para " + what
                         + " que começa com \"-\", escreva -- antes)");
    return word.text;
}

int count(std::string_view option, std::string_view text)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0)
        throw UsageError("valor inválido para " + std::string(option) + ": \""
                         + std::string(text) + "\"");
    return value;
}

std::string passwordFrom(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value ? std::string(value) : generatePassword();
}

// The words after "create": the folder (or --server CONNINFO) and the options, in any order.
struct CreateArguments {
    CreateOptions options;
    std::string dir;      // the embedded host database's folder
    std::string conninfo; // --server CONNINFO
    bool server = false;
    std::string settings; // --settings FILE, for a server
};

CreateArguments createArguments(const std::vector<Word>& words)
{
    CreateArguments parsed;
    const auto valueOf = [&](std::size_t& i) -> const std::string& {
        if (i + 1 >= words.size())
            throw UsageError("falta o valor de " + words[i].text);
        return words[++i].text;
    };
    bool haveDir = false;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const Word& word = words[i];
        if (word == "--demo")
            parsed.options.demo = true;
        else if (word == "--orders" || word == "--boxes")
            (word == "--orders" ? parsed.options.orders : parsed.options.boxes) = count(word.text, valueOf(i));
        else if (word == "--server") {
            parsed.server = true;
            parsed.conninfo = valueOf(i);
        } else if (word == "--settings")
            parsed.settings = pathFrom(Word{valueOf(i)}, "um arquivo");
        else if (!haveDir) {
            parsed.dir = pathFrom(word, "uma pasta");
            haveDir = true;
        } else
            throw UsageError(word.isOption() ? "opção desconhecida: " + word.text : "argumento a mais: " + word.text);
    }
    if (parsed.server && haveDir)
        throw UsageError("informe a pasta ou --server, não os dois");
    if (!parsed.server && !haveDir)
        throw UsageError("falta a pasta");
    if (!parsed.server && !parsed.settings.empty())
        throw UsageError("--settings vale só com --server: a pasta guarda a sua em PASTA/kavro.ini");
    return parsed;
}

const char* environment(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value ? value : nullptr;
}

// A server's host database: the workstations' settings go to the --settings file. Without it,
// nothing generated could be kept, so both passwords must come from the environment.
int runCreateOnServer(const CreateArguments& parsed)
{
    const std::string& conninfo = parsed.conninfo;
    const char* userPassword = environment("KAVRO_PASSWORD");
    const char* rolePassword = environment("KAVRO_ROLE_PASSWORD");
    if (parsed.settings.empty() && (!userPassword || !rolePassword))
        throw UsageError("sem --settings ARQUIVO, defina KAVRO_PASSWORD e KAVRO_ROLE_PASSWORD");
    if (!parsed.settings.empty() && std::filesystem::exists(parsed.settings))
        throw UsageError("o arquivo de --settings já existe: " + parsed.settings);

    server::ServerCreateOptions options;
    options.demo = parsed.options.demo;
    options.orders = parsed.options.orders;
    options.boxes = parsed.options.boxes;
    options.userPassword = userPassword ? std::string(userPassword) : generatePassword();
    options.rolePassword = rolePassword ? std::string(rolePassword) : generatePassword();
    const server::ServerCreated created = server::create(conninfo, options);
    if (!parsed.settings.empty()) {
        Settings settings;
        settings.set("DRIVER NAME", "POSTGRESQL"); // for a module that connects by itself
        settings.set("SERVER NAME", server::serverPart(conninfo));
        settings.set("USER NAME", created.user);
        settings.set("PASSWORD", *options.userPassword);
        settings.set("ROLE NAME", "KAVRO_USER");
        settings.set("ROLE PASSWORD", options.rolePassword);
        settings.write(parsed.settings);
    }
    std::cout << "Banco de dados do host criado no servidor, com o usuário " << created.user << " e o papel "
              << created.role << " só dele.";
    if (!parsed.settings.empty())
        std::cout << " Configuração de conexão em " << parsed.settings << ".";
    std::cout << "\n";
    if (!created.checkIntervalSet)
        std::cout << "Aviso: não foi possível definir client_connection_check_interval neste banco de dados; o "
                     "administrador do servidor deve executar \"alter database ... set client_connection_check_interval "
                     "= '1s'\" para que uma estação desligada no meio de uma expedição libere suas caixas em um segundo.\n";
    if (!created.signalsClosed)
        std::cout << "Aviso: não foi possível retirar de todos o direito de encerrar sessões neste banco de dados; o "
                     "administrador do servidor deve executar \"revoke execute on function pg_terminate_backend(integer, "
                     "bigint), pg_cancel_backend(integer) from public\" nele, ou uma estação poderá encerrar a sessão "
                     "de outra.\n";
    return 0;
}

int runCreate(const std::vector<Word>& words)
{
    CreateArguments parsed = createArguments(words);
    if (parsed.server)
        return runCreateOnServer(parsed);
    parsed.options.userPassword = passwordFrom("KAVRO_PASSWORD");
    parsed.options.rolePassword = passwordFrom("KAVRO_ROLE_PASSWORD");
    const std::filesystem::path dir = parsed.dir;
    create(dir, parsed.options);
    std::cout << "Banco de dados do host criado em " << dir.string()
              << "; configuração de conexão em " << (dir / kSettingsFile).string() << ".\n";
    return 0;
}

// set PASTA NOME VALOR, or set --server CONEXAO NOME VALOR. A value may start with "-" (a
// negative offset); only the folder may not.
int runSet(const std::vector<Word>& words)
{
    const bool server = words.size() > 1 && words[1] == "--server";
    if (words.size() != 4 + (server ? 1u : 0u))
        throw UsageError("set precisa de PASTA NOME VALOR ou --server CONEXAO NOME VALOR");
    const std::string& name = words[words.size() - 2].text;
    const std::string& value = words.back().text;
    const HostSetting setting = checkedHostSetting(name, value);
    if (server)
        server::setHostSetting(words[2].text, setting.name, setting.value);
    else
        setHostSetting(pathFrom(words[1], "uma pasta"), setting.name, setting.value);
    std::cout << "Configuração " << setting.name << (setting.value.empty() ? " removida.\n" : " gravada.\n");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<Word> words = wordsOf(argc, argv);
    try {
        if (any(words, {"--help", "-h", "--ajuda"})) {
            std::cout << kUsage;
            return 0;
        }
        if (any(words, {"--version", "-v", "--versao"})) {
            std::cout << "kavro-hostdb " << KAVRO_VERSION << "\n";
            return 0;
        }
        if (!words.empty() && words[0] == "create")
            return runCreate(words);
        if (!words.empty() && words[0] == "set")
            return runSet(words);
        if (!words.empty() && words[0] == "verificar") {
            if (words.size() == 2)
                pathFrom(words[1], "uma pasta");
            std::vector<std::string> args;
            for (const Word& word : words)
                args.push_back(word.text);
            return runVerifyCommand(args);
        }
        if (words.empty())
            throw UsageError("falta o comando");
        throw UsageError((words[0].isOption() ? "opção desconhecida: " : "comando desconhecido: ") + words[0].text);
    } catch (const UsageError& e) {
        std::cerr << "kavro-hostdb: " << e.what() << "\n" << kUsage;
        return 2;
    } catch (const std::filesystem::filesystem_error& e) {
        std::cerr << "kavro-hostdb: " << describe(e) << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "kavro-hostdb: " << e.what() << "\n";
        return 1;
    }
}
