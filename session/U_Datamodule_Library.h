#pragma once
// The module's one non-visual container: its only database connection, Database1, known to every
// query as "Data_Base"; the translation dispatcher whose language DBSync sets; and the component
// pack's localizer.

#include "ModuleSettings.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/ui/LangDispatcher.h"
#include "platform/ui/Localizer.h"

#include <QObject>

namespace kavro::session {

class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    // `hostDir` is the folder of the host's executable, where "traducaodevexpress.ini" lives.
    TDataModule_Library(ModuleSettings settings, const QString& hostDir, QObject* parent = nullptr);
    ~TDataModule_Library() override;

    db::Database Database1;
    ui::LangDispatcher siLangDispatcher_Main;
    ui::Localizer cxLocalizer;

    const ModuleSettings& settings() const { return settings_; }

    // Changes the session's current company.
    void SetEmpresa(double codigo_empresa);

    // The parameter set of a connection before any handover.
    static db::ParamList defaultParams(const ModuleSettings& settings);
    static QString localizationFileName() { return QStringLiteral("traducaodevexpress.ini"); }

private:
    void DataModuleCreate(const QString& hostDir);
    void Database1AfterConnect(db::Database& sender);
    db::Statement setRoleStatement() const;

    ModuleSettings settings_;
};

// The module's data module while the library is loaded (created at load, destroyed by LibExit).
extern TDataModule_Library* DataModule_Library;

} // namespace kavro::session
