#pragma once
// The lookup dialog TF_PesquisaGlobal. It is created hidden when the library loads and destroyed by
// LibExit; its search panel, grid and behaviour are not built yet: for now it is an empty
// dialog that callers cannot use.

#include <QDialog>

namespace kavro::lookup {

class TF_PesquisaGlobal : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);
};

// The module's instance while the library is loaded.
extern TF_PesquisaGlobal* F_PesquisaGlobal;

} // namespace kavro::lookup
