// kavro-hostdb: creates host databases and changes their settings.
//
//   kavro-hostdb create DIR [--demo] [--orders N --boxes M]
//   kavro-hostdb create --server CONNINFO [--demo] [--orders N --boxes M] [--settings FILE]
//   kavro-hostdb set DIR NAME VALUE
//   kavro-hostdb set --server CONNINFO NAME VALUE
//   kavro-hostdb verificar DIR | verificar --server CONNINFO   (VerifyCommand.h)
//
// Passwords come from KAVRO_PASSWORD and KAVRO_ROLE_PASSWORD, or are generated; they go only
// into DIR/kavro.ini or the --settings file (readable by their owner alone) and are never
// printed.

#include "Credentials.h"
#include "HostDatabase.h"
#include "ServerDatabase.h"
#include "VerifyCommand.h"

#include <charconv>
#include <cstdlib>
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
    "As senhas vêm de KAVRO_PASSWORD e KAVRO_ROLE_PASSWORD ou são geradas; ficam em "
    "PASTA/kavro.ini ou no ARQUIVO de --settings.\n"
    "CONEXAO é uma cadeia de conexão do PostgreSQL cujo usuário cria esquemas e papéis.\n";

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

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

struct CreateArguments {
    CreateOptions options;
    std::string settings; // --settings FILE, for a server
};

CreateArguments createArguments(const std::vector<std::string>& args, std::size_t first, bool server)
{
    CreateArguments parsed;
    for (std::size_t i = first; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--demo")
            parsed.options.demo = true;
        else if ((arg == "--orders" || arg == "--boxes") && i + 1 < args.size())
            (arg == "--orders" ? parsed.options.orders : parsed.options.boxes) = count(arg, args[++i]);
        else if (server && arg == "--settings" && i + 1 < args.size())
            parsed.settings = args[++i];
        else
            throw UsageError("opção desconhecida: " + arg);
    }
    return parsed;
}

const char* environment(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value ? value : nullptr;
}

// A server's host database: the workstations' settings go to the --settings file. Without it,
// nothing generated could be kept, so both passwords must come from the environment.
int runCreateOnServer(const std::vector<std::string>& args)
{
    if (args.size() < 3)
        throw UsageError("falta a cadeia de conexão de --server");
    const std::string conninfo = args[2];
    const CreateArguments parsed = createArguments(args, 3, true);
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

int runCreate(const std::vector<std::string>& args)
{
    if (args.size() < 2)
        throw UsageError("falta a pasta");
    if (args[1] == "--server")
        return runCreateOnServer(args);
    CreateArguments parsed = createArguments(args, 2, false);
    parsed.options.userPassword = passwordFrom("KAVRO_PASSWORD");
    parsed.options.rolePassword = passwordFrom("KAVRO_ROLE_PASSWORD");
    const std::filesystem::path dir = args[1];
    create(dir, parsed.options);
    std::cout << "Banco de dados do host criado em " << dir.string()
              << "; configuração de conexão em " << (dir / kSettingsFile).string() << ".\n";
    return 0;
}

int runSet(const std::vector<std::string>& args)
{
    if (args.size() == 5 && args[1] == "--server")
        server::setHostSetting(args[2], args[3], args[4]);
    else if (args.size() == 4)
        setHostSetting(args[1], args[2], args[3]);
    else
        throw UsageError("set precisa de PASTA NOME VALOR ou --server CONEXAO NOME VALOR");
    std::cout << "Configuração " << args[args.size() - 2] << " gravada.\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (!args.empty() && args[0] == "create")
            return runCreate(args);
        if (!args.empty() && args[0] == "set")
            return runSet(args);
        if (!args.empty() && args[0] == "verificar")
            return runVerifyCommand(args);
        throw UsageError(args.empty() ? "falta o comando" : "comando desconhecido: " + args[0]);
    } catch (const UsageError& e) {
        std::cerr << "kavro-hostdb: " << e.what() << "\n" << kUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "kavro-hostdb: " << e.what() << "\n";
        return 1;
    }
}
