/*
 * Turns system error codes into Portuguese text for messages. describe starts from a filesystem
 * exception and reasonOf from an errno value; both look the code up in portugueseReason and fall
 * back to the system's own message when it has none.
 */
#include "SystemMessages.h"

#include <system_error>

namespace kavro::hostdb {

namespace {

// Comparing with std::errc matches by meaning, so the same cause is found whether the code has the
// system or the generic category. A null result tells the caller to fall back.
const char* portugueseReason(const std::error_code& code)
{
    if (code == std::errc::no_such_file_or_directory)
        return "o arquivo ou a pasta não existe (confira o caminho; a pasta acima dela precisa existir)";
    if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted)
        return "permissão negada (confira o dono e as permissões da pasta)";
    if (code == std::errc::read_only_file_system)
        return "o sistema de arquivos é somente leitura";
    if (code == std::errc::no_space_on_device)
        return "não há espaço livre no disco";
    if (code == std::errc::is_a_directory)
        return "é uma pasta, e não um arquivo";
    if (code == std::errc::not_a_directory)
        return "parte do caminho não é uma pasta";
    if (code == std::errc::file_exists)
        return "já existe";
    if (code == std::errc::filename_too_long)
        return "o nome é longo demais";
    if (code == std::errc::too_many_symbolic_link_levels)
        return "há links simbólicos demais no caminho";
    return nullptr;
}

} // namespace

std::string describe(const std::filesystem::filesystem_error& error)
{
    // Without a path, its leading space and quotes go too. Of an operation on two paths, only the
    // first is named.
    const std::string path = error.path1().empty() ? std::string() : " \"" + error.path1().string() + "\"";
    if (const char* reason = portugueseReason(error.code()))
        return "Não foi possível usar" + path + ": " + reason + ".";
    return "Não foi possível usar" + path + ".\nDetalhe do sistema: " + error.code().message();
}

} // namespace kavro::hostdb

namespace kavro::hostdb {

std::string reasonOf(int errnum)
{
    const std::error_code code(errnum, std::generic_category());
    if (const char* reason = portugueseReason(code))
        return reason;
    return code.message();
}

} // namespace kavro::hostdb
