#pragma once
// The shipping-import screen, on which a warehouse operator ships a sales order by reading the
// bar codes of its boxes.

#include "framework/forms/C_Form5.h"

#include <QPointer>

namespace kavro::shipping {

class TF_ImportaExpedicaoPedido : public forms::TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ImportaExpedicaoPedido(QWidget* parent = nullptr);

    // Shows the screen. Modal: refused with a warning when the server's clock and the
    // workstation's differ by more than 3 hours, and destroyed once closed or refused.
    // Modeless: shown at once, no clock check; closing only hides it.
    void ExibirTela(bool modal);
};

// The screen most recently created by Ex_F_ImportaExpedicaoPedido (empty once destroyed).
extern QPointer<TF_ImportaExpedicaoPedido> F_ImportaExpedicaoPedido;

} // namespace kavro::shipping
