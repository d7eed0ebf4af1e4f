/*
 * Checks that creating a host database gives the right rows, settings file and permissions, both
 * through the library calls and through the command line tool. The tests work in temporary
 * folders, create a database there, and then look at the result from outside: by SQL over a new
 * connection, by reading kavro.ini back, or by the mode bits of the files. Tool runs give an exit
 * status and the printed text, and both are checked. Refusals matter as much as successes, so
 * several tests also confirm that a refused call left the disk as it was.
 */
#include "HostDbFixture.h"

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>

namespace kavro::test {
namespace {

namespace fs = std::filesystem;
using hostdb::HostDbError;

// Reads in binary, so the bytes come back untouched and two reads can be compared to show that a
// file did not change. A file that cannot be opened gives an empty string, not an error.
std::string readFile(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Searches the raw bytes of the files directly inside the folder, without going into subfolders.
// The .ini file is skipped because it holds the passwords in plain text by design; in the other
// files a password may exist only as a hash, which this search does not match.
bool anyFileHolds(const fs::path& dir, const std::string& secret)
{
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".ini"
            && readFile(entry.path()).find(secret) != std::string::npos)
            return true;
    }
    return false;
}

// The exact numbers here pin down the demo data. FunctionsTest.cpp builds on the same rows (three
// shipped rows, 15 boxes, items 6 and 12), so a change to the demo set usually has to be followed
// in both places.
TEST(HostDbCreate, DemoSetHoldsEveryCaseToTry)
{
    TempDir tmp;
    createHostDb(tmp.path());
    auto connection = connectHostDb(tmp.path());
    sqlite3* db = connection.get();
    const auto count = [&](const std::string& sql) { return queryInteger(db, sql); };

    // Two companies, with accents and small letters.
    EXPECT_EQ(count("select count(*) from kavro_fis.empresa where razao_social <> upper(razao_social)"),
              2);
    // Compared as a whole string, so an accent lost or a letter changed to a capital on the way
    // into the database fails here.
    EXPECT_EQ(queryText(db, "select razao_social from kavro_fis.empresa where codigo_empresa = 2"),
              "Frigorífico São Bento S.A.");
    EXPECT_GE(count("select count(*) from kavro_fin.cliente where ativo = 'N'"), 1);
    EXPECT_GE(count("select count(*) from kavro_fin.cliente where ativo = 'S'"), 1);
    EXPECT_EQ(count("select count(distinct codigo_empresa) from kavro_mat.almoxarifado"), 2);

    // Orders in every status; the approved one on a manifest has two items of two products.
    EXPECT_EQ(queryText(db, "select group_concat(situacao, '') from (select distinct situacao "
                            "from kavro_ven.pedido order by situacao)"),
              "ACEFX");
    // The two products counted here are the ones that the query for available boxes further down
    // must find again.
    EXPECT_EQ(count("select count(distinct sequencial_produto) from kavro_ven.item_pedido "
                    "where sequencial_pedido = 1000"),
              2);
    // The coalesce turns a missing manifest into a dash, since joining text with NULL would make
    // the whole result NULL. "A-" therefore reads as approved and on no manifest.
    EXPECT_EQ(queryText(db, "select situacao || coalesce(sequencial_romaneio, '-') "
                            "from kavro_ven.pedido where sequencial_pedido = 1001"),
              "A-");
    // Leaves out the four other statuses, so what remains is an order that is on a manifest
    // although its status is X.
    EXPECT_EQ(queryText(db, "select situacao from kavro_ven.pedido p where sequencial_romaneio "
                            "is not null and situacao not in ('A', 'E', 'C', 'F')"),
              "X");
    // Order 1006 holds one product in two items.
    EXPECT_EQ(count("select max(n) from (select count(*) n from kavro_ven.item_pedido "
                    "where sequencial_pedido = 1006 group by sequencial_produto)"),
              2);
    // The invoiced order was shipped: its rows, its boxes marked, its items refreshed.
    EXPECT_EQ(count("select count(*) from kavro_ven.item_pedido_lote l join kavro_ven.item_pedido i "
                    "using (sequencial_item_pedido) where i.sequencial_pedido = 1004"),
              3);
    // Counts over the whole table, not just order 1004: the three boxes marked as shipped match
    // the three shipped rows above.
    EXPECT_EQ(count("select count(*) from kavro_pcp.lote_entrada where expedido = 1"), 3);
    EXPECT_EQ(count("select sum(quantidade_expedida) from kavro_ven.item_pedido "
                    "where sequencial_pedido = 1004"),
              3);

    // Boxes: 12 digits; available for both products of order 1000; cancelled; in a warehouse
    // of company 2; one whose leading zeros matter.
    EXPECT_EQ(count("select count(*) from kavro_pcp.lote_entrada where length(numero_caixa) <> 12 "
                    "or numero_caixa glob '*[^0-9]*'"),
              0);
    // A box counts as available when it is neither shipped nor cancelled and lies in a warehouse
    // of company 1. The distinct count of 2 means each product of order 1000 has at least one such
    // box.
    EXPECT_EQ(count("select count(distinct l.sequencial_produto) from kavro_pcp.lote_entrada l "
                    "join kavro_mat.almoxarifado a using (codigo_almoxarifado) "
                    "join kavro_ven.item_pedido i on i.sequencial_produto = l.sequencial_produto "
                    "where i.sequencial_pedido = 1000 and a.codigo_empresa = 1 "
                    "and l.expedido = 0 and l.cancelado = 0"),
              2);
    EXPECT_EQ(count("select count(*) from kavro_pcp.lote_entrada where cancelado = 1"), 1);
    EXPECT_GE(count("select count(*) from kavro_pcp.lote_entrada l join kavro_mat.almoxarifado a "
                    "using (codigo_almoxarifado) where a.codigo_empresa = 2 and l.expedido = 0"),
              1);
    // lpad('123', 12, '0') gives 000000000123, nine zeros before the three digits, and exactly one
    // box must carry that number.
    EXPECT_EQ(count("select count(*) from kavro_pcp.lote_entrada "
                    "where numero_caixa = lpad('123', 12, '0')"),
              1);

    // Pending inconsistencies: several companies, dates and kinds, one long description.
    EXPECT_GE(count("select count(distinct codigo_empresa) from kavro_fis.inconsistencia_pendente"), 2);
    EXPECT_GE(count("select count(distinct data) from kavro_fis.inconsistencia_pendente"), 2);
    EXPECT_GE(count("select count(distinct especie) from kavro_fis.inconsistencia_pendente"), 3);
    // The accounting test in FunctionsTest.cpp records these rows and expects a description of
    // more than 250 characters to come through, so one that long has to exist here.
    EXPECT_GT(count("select max(length(descricao_erro)) from kavro_fis.inconsistencia_pendente"),
              250);
}

// The checks build on each other: 30 orders, 10 products and one item for each pair make 300
// items, and together they show that any box can go on any order.
TEST(HostDbCreate, BulkSetFitsEveryOrderWithEveryBox)
{
    TempDir tmp;
    // The last two arguments are the number of orders and the number of boxes, and come back below
    // as 30 and 1000.
    createHostDb(tmp.path(), false, 30, 1000);
    auto connection = connectHostDb(tmp.path());
    sqlite3* db = connection.get();
    EXPECT_EQ(queryInteger(db, "select count(*) from kavro_ven.pedido where situacao = 'A' "
                               "and sequencial_romaneio is not null and codigo_empresa = 1"),
              30);
    EXPECT_EQ(queryInteger(db, "select count(*) from kavro_pcp.lote_entrada l "
                               "join kavro_mat.almoxarifado a using (codigo_almoxarifado) "
                               "where expedido = 0 and cancelado = 0 and a.codigo_empresa = 1"),
              1000);
    // Ten products are spread over the 1000 boxes. This is the factor behind the 300 items checked
    // below.
    EXPECT_EQ(queryInteger(db, "select count(distinct sequencial_produto) from kavro_pcp.lote_entrada"),
              10);
    // Each order has exactly one item for each box's product.
    EXPECT_EQ(queryInteger(db, "select count(*) from (select 1 from kavro_ven.pedido p "
                               "join kavro_ven.item_pedido i using (sequencial_pedido) "
                               "group by p.sequencial_pedido, i.sequencial_produto "
                               "having count(*) <> 1)"),
              0);
    // The query above sees only pairs that exist, so a product missing from an order would slip
    // past it. The total closes that gap: 30 orders times 10 products is 300.
    EXPECT_EQ(queryInteger(db, "select count(*) from kavro_ven.item_pedido"), 300);
    // Compares the boxes with one order only, the one with the lowest number. The counts above
    // carry the result over to the others.
    EXPECT_EQ(queryInteger(db, "select count(*) from kavro_pcp.lote_entrada l where not exists "
                               "(select 1 from kavro_ven.item_pedido i where i.sequencial_pedido "
                               "= (select min(sequencial_pedido) from kavro_ven.pedido) "
                               "and i.sequencial_produto = l.sequencial_produto)"),
              0);
    // A repeated number is dropped by the distinct and one of the wrong length by the where, so
    // reaching 1000 takes 1000 different numbers of 12 digits.
    EXPECT_EQ(queryInteger(db, "select count(distinct numero_caixa) from kavro_pcp.lote_entrada "
                               "where length(numero_caixa) = 12"),
              1000);
}

TEST(HostDbCreate, RefusesAnExistingHostDatabaseAndMakesMissingFolders)
{
    TempDir tmp;
    // Neither "a" nor "b" exists yet, so the creation has to make both levels.
    const fs::path dir = tmp / "a" / "b";
    createHostDb(dir, false);
    // Taken before the second attempt and compared byte by byte after it, which also catches a
    // change that would leave the database readable.
    const std::string before = readFile(dir / "kavro.db");
    try {
        createHostDb(dir, true);
        // ADD_FAILURE records the failure and goes on, so the checks after the catch still run and
        // show whether the old database was damaged.
        ADD_FAILURE() << "created over an existing host database";
    } catch (const HostDbError& e) {
        EXPECT_NE(std::string(e.what()).find("já contém um banco de dados do host"),
                  std::string::npos);
    }
    EXPECT_EQ(readFile(dir / "kavro.db"), before);
    EXPECT_NO_THROW(connectHostDb(dir));

    // No built-in password: creation without one is refused.
    hostdb::CreateOptions noPassword;
    // Only the role password is filled in, so the refusal comes from the missing user password.
    noPassword.rolePassword = "x";
    EXPECT_THROW(hostdb::create(tmp / "c", noPassword), HostDbError);
}

TEST(HostDbCreate, SettingsFileIsPrivateAndPasswordsAreStoredOnlyAsHashes)
{
    TempDir tmp;
    createHostDb(tmp.path(), true);
    const fs::path ini = tmp / "kavro.ini";
    struct stat info {};
    // An ASSERT, because the mode in info means nothing when stat fails.
    ASSERT_EQ(stat(ini.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the nine permission bits; 0600 lets the owner
    // read and write and gives nothing to others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The names below are written in mixed case on purpose, since a lookup must not depend on it.
    const auto settings = hostdb::Settings::read(ini);
    // The stored path is absolute and normalized, so it stays valid when a program reads the
    // settings from another working directory.
    EXPECT_EQ(settings.value("SERVER NAME"), (fs::absolute(tmp.path()).lexically_normal() / "kavro.db").string());
    EXPECT_EQ(settings.value("user name"), "KAVRO");
    EXPECT_EQ(settings.value("PASSWORD"), kUserPassword);
    EXPECT_EQ(settings.value("ROLE NAME"), "KAVRO_USER");
    EXPECT_EQ(settings.value("Role Password"), kRolePassword);
    EXPECT_EQ(settings.value("HOST EXTENSION"), hostdb::extensionFile().string());
    EXPECT_TRUE(fs::is_regular_file(hostdb::extensionFile()));
    // What the settings say opens a session and enables the role.
    auto db = hostdb::connect(fs::path(*settings.value("SERVER NAME")).parent_path(),
                              {*settings.value("USER NAME"), *settings.value("PASSWORD")});
    // Needs the session opened just above, and takes both role values from the file rather than
    // from the constants, so a wrongly written value shows up here.
    exec(db.get(), "select \"kavro.set_role\"('" + *settings.value("ROLE NAME") + "', '"
                       + *settings.value("ROLE PASSWORD") + "')");

    // Done after the session has used both passwords, so whatever it wrote into the folder is
    // searched too.
    EXPECT_FALSE(anyFileHolds(tmp.path(), kUserPassword));
    EXPECT_FALSE(anyFileHolds(tmp.path(), kRolePassword));
}

TEST(HostDbSettings, NamesIgnoreCaseAndTheFirstWins)
{
    TempDir tmp;
    const fs::path file = tmp / "kavro.ini";
    // One file with many edge cases: both comment signs, a CRLF line end, a repeated name, a blank
    // line, a value with an equals sign and an empty value. The unnamed stream closes at the end
    // of the statement, so the text is on disk before the read.
    std::ofstream(file) << "# comentário\nUser Name=primeiro\r\nUSER NAME=segundo\n\n"
                           "PASSWORD=a=b\n; outro comentário\nvazio=\n";
    auto settings = hostdb::Settings::read(file);
    EXPECT_EQ(settings.value("user name"), "primeiro");
    // The line is split at its first equals sign only, so PASSWORD=a=b keeps "a=b" as the value.
    EXPECT_EQ(settings.value("password"), "a=b");
    // A name with nothing after the equals sign is present with an empty value, which differs from
    // the nullopt of a name that is not there.
    EXPECT_EQ(settings.value("VAZIO"), "");
    EXPECT_EQ(settings.value("outro comentário"), std::nullopt);

    // The first entry wins on reading, so set has to change that one. Had it added a line at the
    // end, the read below would still give "primeiro".
    settings.set("USER NAME", "novo");
    settings.write(file);
    EXPECT_EQ(hostdb::Settings::read(file).value("User Name"), "novo");

    // Written as it is, the line break would start a second line and so a setting of its own. The
    // refusal comes from write, not from set.
    settings.set("PASSWORD", "linha\nINJETADA=1");
    EXPECT_THROW(settings.write(file), HostDbError);
    EXPECT_EQ(hostdb::Settings::read(file).value("INJETADA"), std::nullopt);
}

TEST(HostDbSettings, AFileThatCannotServeIsRefusedNamingItAndWhatIsWrong)
{
    TempDir tmp;
    fs::create_directory(tmp / "pasta.ini");
    std::ofstream(tmp / "lixo.ini", std::ios::binary) << "SERVER NAME=/srv\n\x7f" "ELF\x01\x02\x03\n";
    // The length is needed because the string would otherwise end at the null byte. The 16 bytes
    // reach the O of "RO" and leave the newline out. The line has an equals sign, so it is the
    // null byte that makes it invalid.
    std::ofstream(tmp / "nulo.ini", std::ios::binary) << std::string("USER NAME=KAV\0RO\n", 16);
    struct Case { const char* file; const char* wrong; };
    for (const Case& c : {Case{"pasta.ini", "é uma pasta, não um arquivo"},
                          Case{"lixo.ini", "não é um arquivo de configuração: a linha 2 não tem a forma NOME=valor"},
                          Case{"nulo.ini", "não é um arquivo de configuração: a linha 1 não tem a forma NOME=valor"},
                          Case{"inexistente.ini", "não pode ser lido: o arquivo ou a pasta não existe (confira o caminho; a pasta acima dela precisa existir)"}}) {
        try {
            hostdb::Settings::read(tmp / c.file);
            ADD_FAILURE() << c.file << " was read";
        } catch (const HostDbError& e) {
            // Compares the whole sentence, path included, so the message must name the file as
            // well as the reason.
            EXPECT_EQ(std::string(e.what()), "O arquivo de configuração \"" + (tmp / c.file).string() + "\" " + c.wrong + ".");
        }
    }
}

TEST(HostDbTool, CreatesWithoutShowingAnyPassword)
{
    TempDir tmp;
    const std::string secret = "SegredoDoAmbiente123";
    const std::string role = "PapelDoAmbiente456";
    const fs::path fromEnvironment = tmp / "ambiente";
    // The first argument sets environment variables for the run and the second is the command
    // line. The pair is unpacked once here and later runs assign to the same variables with
    // std::tie.
    auto [status, output] = runTool("KAVRO_PASSWORD=" + secret + " KAVRO_ROLE_PASSWORD=" + role,
                                    "create '" + fromEnvironment.string() + "' --demo");
    EXPECT_EQ(status, 0) << output;
    EXPECT_EQ(output.find(secret), std::string::npos) << output;
    EXPECT_EQ(output.find(role), std::string::npos) << output;
    EXPECT_EQ(hostdb::Settings::read(fromEnvironment / "kavro.ini").value("PASSWORD"), secret);
    EXPECT_EQ(hostdb::Settings::read(fromEnvironment / "kavro.ini").value("ROLE PASSWORD"), role);
    EXPECT_NO_THROW(hostdb::connect(fromEnvironment, {"KAVRO", secret}));

    // Without the variables the passwords are generated, different, and still not shown.
    const fs::path generated = tmp / "gerada";
    std::tie(status, output) = runTool("", "create '" + generated.string() + "' --orders 5 --boxes 20");
    EXPECT_EQ(status, 0) << output;
    const auto settings = hostdb::Settings::read(generated / "kavro.ini");
    // A missing setting becomes an empty string, which then fails the pattern check below instead
    // of throwing here.
    const std::string password = settings.value("PASSWORD").value_or("");
    const std::string rolePassword = settings.value("ROLE PASSWORD").value_or("");
    // Exactly 29 characters, each a capital letter or a digit; regex_match demands that the whole
    // string fits.
    const std::regex strong("[A-Z0-9]{29}");
    EXPECT_TRUE(std::regex_match(password, strong)) << "generated password has the wrong form";
    EXPECT_TRUE(std::regex_match(rolePassword, strong));
    EXPECT_NE(password, rolePassword);
    // The output is not added to the failure message here, so a failing run does not copy the
    // generated password into the test log.
    EXPECT_EQ(output.find(password), std::string::npos);
    EXPECT_EQ(output.find(rolePassword), std::string::npos);
    EXPECT_NO_THROW(hostdb::connect(generated, {"KAVRO", password}));

    // A second create over it fails with a clear message, and shows no password either.
    std::tie(status, output) = runTool("KAVRO_PASSWORD=" + secret, "create '" + generated.string() + "'");
    EXPECT_NE(status, 0);
    EXPECT_NE(output.find("já contém um banco de dados do host"), std::string::npos) << output;
    EXPECT_EQ(output.find(secret), std::string::npos);
    // Still the generated password and not the one in the environment of the second run, so the
    // refused create left the settings file alone.
    EXPECT_EQ(hostdb::Settings::read(generated / "kavro.ini").value("PASSWORD"), password);

    std::tie(status, output) = runTool("", "create '" + (tmp / "x").string() + "' --orders muitos");
    // A value that is not a number ends with status 2, while the refusals in the tests below end
    // with 1.
    EXPECT_EQ(status, 2) << output;
}

TEST(HostDbTool, SetWritesAHostSetting)
{
    TempDir tmp;
    createHostDb(tmp.path(), false);
    // The value starts with a dash and must still be taken as a value, not as an option.
    auto [status, output] = runTool("", "set '" + tmp.path().string() + "' clock_offset_seconds -3600");
    EXPECT_EQ(status, 0) << output;
    std::tie(status, output) = runTool("", "set '" + tmp.path().string() + "' CLOCK_OFFSET_SECONDS 7200");
    EXPECT_EQ(status, 0) << output;
    auto db = connectHostDb(tmp.path());
    // Joins every matching row: a second row would give "-3600,7200", and a name stored in
    // capitals would leave "-3600". Plain "7200" means the second call replaced the first value.
    EXPECT_EQ(queryText(db.get(), "select group_concat(value) from main.host_setting "
                                  "where name = 'clock_offset_seconds'"),
              "7200");
    std::tie(status, output) = runTool("", "set '" + (tmp / "nada").string() + "' clock_offset_seconds 1");
    EXPECT_EQ(status, 1);
    EXPECT_NE(output.find("não é um banco de dados do host Kavro"), std::string::npos) << output;
    // Setting a value in a folder that does not exist must not create it on the way to the error.
    EXPECT_FALSE(fs::exists(tmp / "nada"));
}

TEST(HostDbTool, TheFolderAndEveryFileAreTheOwnersAlone)
{
    TempDir tmp;
    const fs::path dir = tmp / "host";
    auto [status, output] = runTool("", "create '" + dir.string() + "' --demo");
    ASSERT_EQ(status, 0) << output;
    // A failed stat gives 0777, which none of the checks here accept, so a file that cannot be
    // examined fails the test.
    const auto mode = [](const fs::path& path) {
        struct stat info {};
        return stat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0777u;
    };
    EXPECT_EQ(mode(dir), 0700u);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(mode(entry.path()), 0600u) << entry.path();
        ++files;
    }
    // The exact count also catches a journal or temporary file left behind by the creation.
    EXPECT_EQ(files, 7); // kavro.db, five schema files and kavro.ini
}

// A folder given for the database: a new or empty one is closed to everyone else; one that
// already holds other files keeps its mode, so it is refused when others can write in it.
TEST(HostDbTool, AFolderWithOtherFilesThatOthersCanWriteToIsRefused)
{
    // modeAfter holds only the nine permission bits, which is why the 1777 case expects 0777 after
    // the run.
    struct Case {
        const char* name;
        bool holdsOtherFiles;
        fs::perms mode;
        bool created;
        unsigned modeAfter;
    };
    // What decides is write permission for group or others, and only when the folder holds files:
    // 0775 and 0757 are refused, 0755 is accepted and stays 0755. The sticky bit in 1777 does not
    // help. Empty folders are accepted and end up as 0700.
    const Case cases[] = {
        {"vazia 0777", false, fs::perms::all, true, 0700u},
        {"vazia 0755", false, fs::perms(0755), true, 0700u},
        {"com arquivos 0777", true, fs::perms::all, false, 0777u},
        {"com arquivos 0775", true, fs::perms(0775), false, 0775u},
        {"com arquivos 0757", true, fs::perms(0757), false, 0757u},
        {"com arquivos 1777", true, fs::perms(01777), false, 0777u},
        {"com arquivos 0755", true, fs::perms(0755), true, 0755u},
        {"com arquivos 0700", true, fs::perms::owner_all, true, 0700u},
    };
    for (const Case& c : cases) {
        TempDir tmp;
        const fs::path dir = tmp / "host";
        fs::create_directory(dir);
        if (c.holdsOtherFiles)
            std::ofstream(dir / "leia-me.txt") << "outra coisa";
        // Set explicitly after the folder is made, since the mode given by create_directory
        // depends on the umask of the process.
        fs::permissions(dir, c.mode, fs::perm_options::replace);
        const auto [status, output] = runTool("", "create '" + dir.string() + "' --demo");
        struct stat info {};
        ASSERT_EQ(stat(dir.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, c.modeAfter) << c.name;
        if (c.created) {
            EXPECT_EQ(status, 0) << c.name << ": " << output;
            EXPECT_TRUE(fs::exists(dir / "kavro.db")) << c.name;
            continue;
        }
        EXPECT_EQ(status, 1) << c.name << ": " << output;
        EXPECT_NE(output.find("A pasta \"" + dir.string() + "\" não está vazia e outros usuários podem gravar nela"),
                  std::string::npos)
            << c.name << ": " << output;
        EXPECT_NE(output.find("chmod go-w"), std::string::npos) << c.name << ": " << output;
        // A refusal must come before anything is written, so neither the database nor the settings
        // file may exist.
        EXPECT_FALSE(fs::exists(dir / "kavro.db")) << c.name;
        EXPECT_FALSE(fs::exists(dir / "kavro.ini")) << c.name;
    }
}

} // namespace
} // namespace kavro::test
