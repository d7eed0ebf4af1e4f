#include "ModuleApplication.h"

#include "UnattendedDialogs.h"

#include "framework/errors/U_Erro.h"
#include "framework/lookup/C_PesquisaGlobal.h"
#include "framework/lookup/C_PesquisaGlobal2.h"
#include "framework/lookup/C_PesquisaGlobal5.h"
#include "framework/lookup/C_PesquisaGlobal5Report.h"
#include "platform/core/Convert.h"
#include "platform/db/DatabaseError.h"
#include "platform/ui/ComponentPack.h"
#include "platform/ui/ExceptionDispatch.h"
#include "platform/ui/QtTexts.h"
#include "platform/ui/Sounds.h"
#include "screens/shipping_import/U_ImportaExpedicaoPedido.h"
#include "session/SessionQueries.h"
#include "session/U_Datamodule_Library.h"

#include <QApplication>
#include <QScopeGuard>

#include <algorithm>

// Statement texts are resources of the static libraries; registering them here does not depend
// on the order in which the library's static initialisers run.
static void initResources()
{
    Q_INIT_RESOURCE(kavro_session_sql);
    Q_INIT_RESOURCE(kavro_framework_errors_sql);
    Q_INIT_RESOURCE(kavro_framework_errors_images);
    Q_INIT_RESOURCE(kavro_screens_shipping_import_sql);
}

namespace kavro::module {

namespace {
int applicationArgc = 1;
char applicationName[] = "kavro_expedicao";
char* applicationArgv[] = {applicationName, nullptr};

// Takes the object out of its variable, clears the variable, then destroys the object.
template <typename T>
void destroy(std::unique_ptr<T>& owner, T*& variable)
{
    std::unique_ptr<T> object = std::move(owner);
    variable = nullptr;
    object.reset();
}
} // namespace

ModuleApplication::ModuleApplication(const QString& libraryDir)
{
    initResources();
    if (!QApplication::instance())
        ownApplication_ = std::make_unique<QApplication>(applicationArgc, applicationArgv);
    qtTexts_ = std::make_unique<ui::PortugueseQtTexts>();
    if (UnattendedDialogs::requested()) {
        unattended_ = std::make_unique<UnattendedDialogs>();
        ui::setDialogResponder(unattended_.get());
    }

    ui::ComponentPack::initialize();

    pesquisaGlobal_ = std::make_unique<lookup::TF_PesquisaGlobal>();
    lookup::F_PesquisaGlobal = pesquisaGlobal_.get();
    pesquisaGlobal2_ = std::make_unique<lookup::TF_PesquisaGlobal2>();
    lookup::F_PesquisaGlobal2 = pesquisaGlobal2_.get();
    pesquisaGlobal5_ = std::make_unique<lookup::TF_PesquisaGlobal5>();
    lookup::F_PesquisaGlobal5 = pesquisaGlobal5_.get();
    pesquisaGlobal5Report_ = std::make_unique<lookup::TF_PesquisaGlobal5Report>();
    lookup::F_PesquisaGlobal5Report = pesquisaGlobal5Report_.get();
    erro_ = std::make_unique<errors::TF_Erro>();
    errors::F_Erro = erro_.get();
    dataModule_ = std::make_unique<session::TDataModule_Library>(session::ModuleSettings::load(libraryDir),
                                                                  QCoreApplication::applicationDirPath());
    session::DataModule_Library = dataModule_.get();
    sounds_ = std::make_unique<ui::SoundPlayer>(libraryDir);
    ui::setSoundOutput(sounds_.get());

    setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
}

ModuleApplication::~ModuleApplication()
{
    if (unattended_)
        ui::setDialogResponder(nullptr);
    if (!QCoreApplication::instance()) {
        // the host has already torn down its application: widgets can no longer be destroyed,
        // and the process is ending anyway
        for (auto& screen : screens_)
            (void)screen.release();
        (void)pesquisaGlobal_.release();
        (void)pesquisaGlobal2_.release();
        (void)pesquisaGlobal5_.release();
        (void)pesquisaGlobal5Report_.release();
        (void)erro_.release();
        (void)applicationWindow_.release();
        ui::setSoundOutput(nullptr);
        (void)sounds_.release();
        return;
    }
    destroyScreens();
    destroyLongLivedObjects();
    applicationWindow_.reset();
    ownApplication_.reset();
}

void ModuleApplication::requireRunning(const char* exportName) const
{
    if (finished_)
        throw kavro::Exception(QStringLiteral("%1 chamado depois de LibExit: o módulo já foi finalizado e só volta a "
                                              "funcionar depois de descarregado e carregado de novo.")
                                   .arg(QLatin1StringView(exportName)));
}

void ModuleApplication::DBSync(const void* handle)
{
    requireRunning("DBSync");
    if (!applicationWindow_) {
        applicationWindow_ = std::make_unique<QWidget>();
        applicationWindow_->setObjectName(QStringLiteral("Application"));
    }
    ui::setExceptionHandler([](QObject* sender, const kavro::Exception& error) {
        if (errors::F_Erro)
            errors::F_Erro->Translate(sender, error);
    });

    db::Database& database = session::DataModule_Library->Database1;
    database.closeDatasets();
    database.close();
    database.attach(handle);
    const QString parameters = session::LerParametrosSessao();
    database.detach();
    database.setParams(db::ParamList::fromText(parameters));
    database.attach(handle);

    int language = 1;
    try {
        language = static_cast<int>(strToInt(database.params().value("LANGUAGE")));
    } catch (const EConvertError&) {
        language = 1;
    }
    session::DataModule_Library->siLangDispatcher_Main.setActiveLanguage(language);
}

void ModuleApplication::Ex_F_ImportaExpedicaoPedido(bool modal)
{
    requireRunning("Ex_F_ImportaExpedicaoPedido");
    auto* screen = screens_.emplace_back(std::make_unique<shipping::TF_ImportaExpedicaoPedido>()).get();
    shipping::F_ImportaExpedicaoPedido = screen;
    // a modal screen lives for one display, also when the display could not happen
    auto endOfDisplay = qScopeGuard([this, screen, modal] {
        if (modal)
            destroyScreen(screen);
    });
    screen->ExibirTela(modal);
}

void ModuleApplication::destroyScreen(shipping::TF_ImportaExpedicaoPedido* screen)
{
    const auto owned = std::find_if(screens_.begin(), screens_.end(),
                                    [screen](const auto& candidate) { return candidate.get() == screen; });
    if (owned == screens_.end())
        return;
    // out of the list before it goes, so nothing its destruction sets off finds it half destroyed
    std::unique_ptr<shipping::TF_ImportaExpedicaoPedido> leaving = std::move(*owned);
    screens_.erase(owned);
    leaving.reset();
}

void ModuleApplication::destroyScreens()
{
    // Every screen is hidden first, newest first, and only then destroyed: a visible screen that
    // goes would hand the focus and the active window to the next one, which is about to go too.
    for (auto screen = screens_.rbegin(); screen != screens_.rend(); ++screen)
        (*screen)->hide();
    while (!screens_.empty())
        destroyScreen(screens_.back().get());
}

void ModuleApplication::LibExit()
{
    requireRunning("LibExit");
    finished_ = true;
    // nothing may reach the error window once it is gone
    ui::setExceptionHandler({});
    destroyLongLivedObjects();
    ui::ComponentPack::finalize();
}

void ModuleApplication::destroyLongLivedObjects()
{
    destroy(pesquisaGlobal_, lookup::F_PesquisaGlobal);
    destroy(pesquisaGlobal2_, lookup::F_PesquisaGlobal2);
    destroy(pesquisaGlobal5_, lookup::F_PesquisaGlobal5);
    destroy(pesquisaGlobal5Report_, lookup::F_PesquisaGlobal5Report);
    destroy(erro_, errors::F_Erro);
    destroy(dataModule_, session::DataModule_Library);
    ui::setSoundOutput(nullptr);
    sounds_.reset();
}

} // namespace kavro::module
