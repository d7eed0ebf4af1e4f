// The exports as a host written in C meets them: every call returns, misuse included, and the
// module reports each refusal on standard error and to the user (here unattended, so what it
// would show also goes to standard error).

#include "support/NewHostDatabase.h"
#include "support/TempDir.h"

#include "hostdb/HostDatabase.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace kavro;

TEST(CHost, EveryCallReturnsAndEveryRefusalIsReportedAsTheHostWouldShowIt)
{
    test::TempDir dir;
    const std::string password = "senha-do-host-em-c";
    test::newHostDatabase(dir / "host", password);

    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("KAVRO_UNATTENDED", "1");
    environment.insert("KAVRO_SETTINGS_FILE", QString::fromStdString((dir / "nenhum.ini").string()));
    host.setProcessEnvironment(environment);
    host.start(QStringLiteral(KAVRO_C_HOST),
               {QStringLiteral(KAVRO_MODULE_PATH), QString::fromStdString((dir / "host" / "kavro.db").string()),
                QString::fromStdString(hostdb::extensionFile().string()), QString::fromStdString(password)});
    ASSERT_TRUE(host.waitForFinished(120000));
    const QString out = QString::fromUtf8(host.readAllStandardOutput());
    const QString err = QString::fromUtf8(host.readAllStandardError());
    ASSERT_EQ(host.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(host.exitCode(), 0) << err.toStdString();

    const QStringList calls{"DBSync sem handle",
                            "DBSync com handle alheio",
                            "DBSync com driver desconhecido",
                            "DBSync sem conexão",
                            "Ex_F_ImportaExpedicaoPedido antes de DBSync",
                            "DBSync",
                            "Ex_F_ImportaExpedicaoPedido",
                            "Ex_F_ImportaExpedicaoPedido com o relógio do servidor quebrado",
                            "LibExit",
                            "DBSync depois de LibExit",
                            "Ex_F_ImportaExpedicaoPedido depois de LibExit",
                            "LibExit de novo"};
    QStringList expected;
    for (const QString& call : calls)
        expected << call << "voltou";
    expected << "fim";
    EXPECT_EQ(out.split('\n', Qt::SkipEmptyParts), expected);

    // each refusal: the export's own line, then what the user was shown (a plain message box, or
    // the error window once the module's connection can word the error)
    const QString settings = QString::fromStdString((dir / "nenhum.ini").string());
    const QString brokenClock = "Configuração clock_fixed inválida no banco de dados do host: \"ontem\"";
    const QString afterExit = " chamado depois de LibExit: o módulo já foi finalizado e só volta a funcionar "
                              "depois de descarregado e carregado de novo.";
    const QStringList reports{
        "DBSync: Handle de banco de dados inválido: nenhum handle informado.",
        "erro: Handle de banco de dados inválido: nenhum handle informado.",
        "DBSync: Handle de banco de dados inválido: não é um KavroDbHandle.",
        "erro: Handle de banco de dados inválido: não é um KavroDbHandle.",
        "DBSync: Handle de banco de dados inválido: driver 99 não suportado.",
        "erro: Handle de banco de dados inválido: driver 99 não suportado.",
        "DBSync: Handle de banco de dados inválido: conexão vazia.",
        "erro: Handle de banco de dados inválido: conexão vazia.",
        "Ex_F_ImportaExpedicaoPedido: Servidor do banco de dados não configurado: informe SERVER NAME em \"" + settings
            + "\" (ou em KAVRO_SERVER_NAME).",
        "erro: Servidor do banco de dados não configurado: informe SERVER NAME em \"" + settings
            + "\" (ou em KAVRO_SERVER_NAME).",
        "Ex_F_ImportaExpedicaoPedido: " + brokenClock,
        "janela: F_Erro: " + brokenClock,
        "DBSync: DBSync" + afterExit,
        "erro: DBSync" + afterExit,
        "Ex_F_ImportaExpedicaoPedido: Ex_F_ImportaExpedicaoPedido" + afterExit,
        "erro: Ex_F_ImportaExpedicaoPedido" + afterExit,
        "LibExit: LibExit" + afterExit,
        "erro: LibExit" + afterExit,
    };
    QStringList reported;
    for (const QString& line : err.split('\n', Qt::SkipEmptyParts))
        if (line.startsWith("kavro_expedicao: "))
            reported << line.mid(int(strlen("kavro_expedicao: ")));
    EXPECT_EQ(reported, reports) << err.toStdString();
}
