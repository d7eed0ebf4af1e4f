#pragma once
// The module's application object: what loading the library creates, what the three exports
// do, and what unloading destroys. It owns every form and the data module; the module-wide
// variables (F_Erro, DataModule_Library, ...) only refer to them.

#include <QString>
#include <memory>
#include <vector>

class QApplication;
class QWidget;

namespace kavro::errors {
class TF_Erro;
}
namespace kavro::lookup {
class TF_PesquisaGlobal;
class TF_PesquisaGlobal2;
class TF_PesquisaGlobal5;
class TF_PesquisaGlobal5Report;
} // namespace kavro::lookup
namespace kavro::session {
class TDataModule_Library;
}
namespace kavro::shipping {
class TF_ImportaExpedicaoPedido;
}
namespace kavro::ui {
class PortugueseQtTexts;
class SoundPlayer;
} // namespace kavro::ui

namespace kavro::module {

class UnattendedDialogs;

class ModuleApplication {
public:
    // Load-time start-up: the host's QApplication is used when there is one (else the module
    // makes its own), the component pack is initialised, the six long-lived objects are created
    // hidden in their order, and the short date format is set. `libraryDir` is where the
    // module's settings file lives.
    explicit ModuleApplication(const QString& libraryDir);
    // Unload: destroys the screens still alive (newest first) and whatever LibExit left.
    ~ModuleApplication();
    ModuleApplication(const ModuleApplication&) = delete;
    ModuleApplication& operator=(const ModuleApplication&) = delete;

    // The exports' work. After LibExit each of them refuses with a clear error: the module's
    // objects are gone until the library is loaded again.
    void DBSync(const void* handle);
    void Ex_F_ImportaExpedicaoPedido(bool modal);
    void LibExit();
    bool finished() const { return finished_; }

    QWidget* applicationWindow() const { return applicationWindow_.get(); }

private:
    void requireRunning(const char* exportName) const;
    void destroyLongLivedObjects();
    // Takes a screen out of the list and destroys it.
    void destroyScreen(shipping::TF_ImportaExpedicaoPedido* screen);
    void destroyScreens();

    bool finished_ = false;
    std::unique_ptr<UnattendedDialogs> unattended_;

    std::unique_ptr<QApplication> ownApplication_;
    // Qt's own dialogs and buttons (the print dialog, message box buttons) read Portuguese.
    std::unique_ptr<ui::PortugueseQtTexts> qtTexts_;
    std::unique_ptr<QWidget> applicationWindow_;
    std::unique_ptr<lookup::TF_PesquisaGlobal> pesquisaGlobal_;
    std::unique_ptr<lookup::TF_PesquisaGlobal2> pesquisaGlobal2_;
    std::unique_ptr<lookup::TF_PesquisaGlobal5> pesquisaGlobal5_;
    std::unique_ptr<lookup::TF_PesquisaGlobal5Report> pesquisaGlobal5Report_;
    std::unique_ptr<errors::TF_Erro> erro_;
    std::unique_ptr<session::TDataModule_Library> dataModule_;
    // The sounds of a box read, played through the plugin beside the module.
    std::unique_ptr<ui::SoundPlayer> sounds_;
    // Every shipping-import screen alive, oldest first. The application object is their one
    // owner: a modal screen is destroyed when its display returns, a modeless one (closing only
    // hides it) at unload.
    std::vector<std::unique_ptr<shipping::TF_ImportaExpedicaoPedido>> screens_;
};

} // namespace kavro::module
