#include "U_Datamodule_Library.h"

#include "SqlTexts.h"
#include "platform/core/Convert.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/DriverRegistry.h"
#include "platform/db/Query.h"
#include "platform/ui/ExceptionDispatch.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace kavro::session {

TDataModule_Library* DataModule_Library = nullptr;

namespace {

db::EDatabaseError missingSetting(const ModuleSettings& settings, const char* what, const char* setting,
                                  const char* environment)
{
    return db::EDatabaseError(QStringLiteral("%1: informe %2 em \"%3\" (ou em %4).")
                                  .arg(QString::fromUtf8(what), QLatin1StringView(setting), settings.file(),
                                       QLatin1StringView(environment)));
}

// The extension that brings the embedded host database's functions and login (HOST EXTENSION),
// as a server keeps its own: nothing of the host database is built into the module.
QString hostExtension(const ModuleSettings& settings)
{
    const QString extension = settings.value("HOST EXTENSION");
    if (extension.isEmpty())
        throw missingSetting(settings, "Extensão do banco de dados do host não configurada", "HOST EXTENSION",
                             "KAVRO_HOST_EXTENSION");
    if (!QFileInfo(extension).isFile())
        throw db::EDatabaseError(QStringLiteral("Extensão do banco de dados do host não encontrada: \"%1\" (HOST EXTENSION em \"%2\").")
                                     .arg(extension, settings.file()));
    return extension;
}

// Opens the database named by SERVER NAME by itself and logs in with USER NAME and PASSWORD,
// through the driver DRIVER NAME chooses: SQLITE (the embedded host database, the default) or
// POSTGRESQL (a server; SERVER NAME is then a libpq connection string, URI or service name).
// The role and the language settings follow as statements of the after-connect event.
std::unique_ptr<db::DriverConnection> connectToHost(const db::ParamList& params, const ModuleSettings& settings)
{
    settings.requireUsable();
    if (params.value("SERVER NAME").trimmed().isEmpty())
        throw missingSetting(settings, "Servidor do banco de dados não configurado", "SERVER NAME", "KAVRO_SERVER_NAME");
    QString driver = settings.value("DRIVER NAME").trimmed();
    if (driver.isEmpty())
        driver = db::driverNames().constFirst();
    if (!db::findDriver(driver))
        throw db::EDatabaseError(QStringLiteral("Configuração DRIVER NAME inválida em \"%1\": \"%2\" (use %3).")
                                     .arg(settings.file(), driver, db::driverNames().join(QStringLiteral(" ou "))));
    db::ParamList connecting = params;
    // only the settings name the extension an embedded connection loads, whatever the host
    // handed over among its parameters
    if (driver.compare(QLatin1String("SQLITE"), Qt::CaseInsensitive) != 0)
        return db::openConnection(driver, connecting);
    const QString extension = hostExtension(settings);
    connecting.setValue(QStringLiteral("HOST EXTENSION"), extension);
    try {
        return db::openConnection(driver, connecting);
    } catch (const db::EExtensionRefused& refused) {
        const QString expected = QStringLiteral("informe o arquivo da extensão do banco de dados do host (%1, o que "
                                                "kavro-hostdb create grava em kavro.ini)")
                                     .arg(QStringLiteral(KAVRO_HOSTDB_EXTENSION_NAME));
        if (refused.reason() == db::EExtensionRefused::Reason::NotALibrary)
            throw db::EDatabaseError(QStringLiteral("HOST EXTENSION em \"%1\" aponta para \"%2\", que não é uma "
                                                    "biblioteca: %3.")
                                         .arg(settings.file(), extension, expected));
        throw db::EDatabaseError(QStringLiteral("HOST EXTENSION em \"%1\" aponta para \"%2\", que não é a extensão do "
                                                "banco de dados do host: %3 (%4).")
                                     .arg(settings.file(), extension, expected, refused.detail()));
    }
}

// Oracle's SET ROLE takes no bind variables, so its name and password are written into the
// text: only plain identifiers may be, so that no setting can change what the statement does.
void requirePlainIdentifier(const QString& value, const char* setting)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_$#]+$"));
    if (!plain.match(value).hasMatch())
        throw db::EDatabaseError(QStringLiteral("Configuração %1 inválida: use apenas letras, dígitos, _, $ ou #.").arg(QLatin1StringView(setting)));
}

} // namespace

TDataModule_Library::TDataModule_Library(ModuleSettings settings, const QString& hostDir, QObject* parent)
    : QObject(parent), Database1(dataBase()), settings_(std::move(settings))
{
    setObjectName(QStringLiteral("DataModule_Library"));
    Database1.setParams(defaultParams(settings_));
    Database1.setConnector([this](const db::ParamList& params) { return connectToHost(params, settings_); });
    Database1.afterConnect = [this](db::Database& sender) { Database1AfterConnect(sender); };
    DataModuleCreate(hostDir);
}

TDataModule_Library::~TDataModule_Library()
{
    Database1.close();
}

db::ParamList TDataModule_Library::defaultParams(const ModuleSettings& settings)
{
    return db::ParamList({
        QStringLiteral("SERVER NAME=") + settings.value("SERVER NAME"),
        QStringLiteral("USER NAME=") + settings.value("USER NAME"),
        QStringLiteral("PASSWORD=") + settings.value("PASSWORD"),
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("DEFAULT COMPANY=1"),
    });
}

void TDataModule_Library::DataModuleCreate(const QString& hostDir)
{
    const QString path = QDir(hostDir).filePath(localizationFileName());
    if (!QFileInfo::exists(path))
        return;
    try {
        cxLocalizer.loadFromFile(path);
        cxLocalizer.setLanguageIndex(1);
        cxLocalizer.setActive(true);
    } catch (...) {
        // an unreadable file is reported and the data module is created all the same
        ui::dispatchException(this, std::current_exception());
    }
}

db::Statement TDataModule_Library::setRoleStatement() const
{
    db::Statement statement = sessionStatement("SetRole");
    const QString role = settings_.value("ROLE NAME");
    const QString password = settings_.value("ROLE PASSWORD");
    requirePlainIdentifier(role, "ROLE NAME");
    requirePlainIdentifier(password, "ROLE PASSWORD");
    statement.lines = QStringList{statement.lines.join(QLatin1Char(' ')).arg(role, password)};
    return statement;
}

void TDataModule_Library::Database1AfterConnect(db::Database& sender)
{
    db::Query query(dataBase());
    query.setObjectName(QStringLiteral("Database1AfterConnect"));
    query.setStatement(setRoleStatement());
    query.setParam("role_name", settings_.value("ROLE NAME"));
    query.setParam("role_password", settings_.value("ROLE PASSWORD"));
    query.execSQL();

    query.setStatement(sessionStatement("SetNlsParameters"));
    query.execSQL();

    double company = 1;
    try {
        if (const auto value = sender.params().find("DEFAULT COMPANY"))
            company = strToFloat(*value);
    } catch (const EConvertError&) {
        company = 1;
    }
    query.setStatement(sessionStatement("SetEmpresa"));
    query.setParam("empresa", company);
    query.execSQL();
}

void TDataModule_Library::SetEmpresa(double codigo_empresa)
{
    db::Query query(dataBase());
    query.setStatement(sessionStatement("SetEmpresa"));
    query.setParam("empresa", codigo_empresa);
    query.execSQL();
}

} // namespace kavro::session
