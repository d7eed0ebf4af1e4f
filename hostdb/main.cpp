// kavro-hostdb: creates host databases and changes their settings.
//
//   kavro-hostdb create DIR [--demo] [--orders N --boxes M]
//   kavro-hostdb set DIR NAME VALUE
//
// Passwords come from KAVRO_PASSWORD and KAVRO_ROLE_PASSWORD, or are generated; they go only
// into DIR/kavro.ini (readable by its owner alone) and are never printed.

#include "Credentials.h"
#include "HostDatabase.h"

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
    "  kavro-hostdb set PASTA NOME VALOR\n"
    "As senhas vêm de KAVRO_PASSWORD e KAVRO_ROLE_PASSWORD ou são geradas; ficam em "
    "PASTA/kavro.ini.\n";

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

int runCreate(const std::vector<std::string>& args)
{
    if (args.size() < 2)
        throw UsageError("falta a pasta");
    CreateOptions options;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--demo")
            options.demo = true;
        else if ((arg == "--orders" || arg == "--boxes") && i + 1 < args.size())
            (arg == "--orders" ? options.orders : options.boxes) = count(arg, args[++i]);
        else
            throw UsageError("opção desconhecida: " + arg);
    }
    options.userPassword = passwordFrom("KAVRO_PASSWORD");
    options.rolePassword = passwordFrom("KAVRO_ROLE_PASSWORD");
    const std::filesystem::path dir = args[1];
    create(dir, options);
    std::cout << "Banco de dados do host criado em " << dir.string()
              << "; configuração de conexão em " << (dir / kSettingsFile).string() << ".\n";
    return 0;
}

int runSet(const std::vector<std::string>& args)
{
    if (args.size() != 4)
        throw UsageError("set precisa de PASTA NOME VALOR");
    setHostSetting(args[1], args[2], args[3]);
    std::cout << "Configuração " << args[2] << " gravada.\n";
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
        throw UsageError(args.empty() ? "falta o comando" : "comando desconhecido: " + args[0]);
    } catch (const UsageError& e) {
        std::cerr << "kavro-hostdb: " << e.what() << "\n" << kUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "kavro-hostdb: " << e.what() << "\n";
        return 1;
    }
}
