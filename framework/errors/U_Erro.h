#pragma once
// The error window, the module-wide handler of every exception that escapes an event handler
// once DBSync has installed Translate. Until the window itself is built, Translate shows the
// error's message in a plain error box.

#include "platform/core/Exception.h"

#include <QDialog>

namespace kavro::errors {

class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    void Translate(QObject* sender, const kavro::Exception& e);
};

// The module's error window while the library is loaded.
extern TF_Erro* F_Erro;

} // namespace kavro::errors
