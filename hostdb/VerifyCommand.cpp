// kavro-hostdb verificar PASTA | verificar --server CONEXAO: prints each problem found, one per
// line, and ends with the exit code that sums them up (VerifyCommand.h).

#include "VerifyCommand.h"

#include "HostDatabase.h"
#include "Verify.h"

#include <iostream>

namespace kavro::hostdb {

// args[0] is the command word and is not looked at here.
int runVerifyCommand(const std::vector<std::string>& args)
{
    const bool server = args.size() == 3 && args[1] == "--server";
    // The prefix test keeps a mistyped option, or --server without its connection, from being
    // taken as a folder.
    if (!server && (args.size() != 2 || args[1].rfind("--", 0) == 0)) {
        std::cerr << "kavro-hostdb: verificar precisa de PASTA ou --server CONEXAO\n";
        return kVerifyUsage;
    }
    VerifyReport report;
    try {
        report = server ? server::verify(args[2]) : verify(args[1]);
    } catch (const std::exception& e) {
        // Nothing has gone to standard output yet, so a failed check prints no findings.
        std::cerr << "kavro-hostdb: não foi possível verificar: " << e.what() << "\n";
        return kVerifyFailed;
    }
    for (const std::string& line : report.damage)
        std::cout << "DANO: " << line << "\n";
    for (const std::string& line : report.inconsistencies)
        std::cout << "INCONSISTÊNCIA: " << line << "\n";
    for (const std::string& line : report.notes)
        std::cout << "Aviso: " << line << "\n";
    // Damage outranks inconsistencies: with one of each, both lines are printed but the code is
    // kVerifyDamaged.
    if (!report.damage.empty()) {
        std::cout << "O banco de dados do host está danificado: restaure-o de uma cópia de segurança.\n";
        return kVerifyDamaged;
    }
    if (!report.inconsistencies.empty()) {
        std::cout << "O banco de dados do host está íntegro, mas seus dados de expedição são inconsistentes.\n";
        return kVerifyInconsistent;
    }
    // Notes do not count as problems: a report holding only notes prints them and still returns
    // kVerifyClean.
    std::cout << "Nenhum problema encontrado.\n";
    return kVerifyClean;
}

} // namespace kavro::hostdb
