#include "U_ImportaExpedicaoPedido.h"

#include "ClockCheck.h"
#include "platform/core/Clock.h"
#include "platform/ui/Dialogs.h"
#include "session/SessionQueries.h"

namespace kavro::shipping {

QPointer<TF_ImportaExpedicaoPedido> F_ImportaExpedicaoPedido;

TF_ImportaExpedicaoPedido::TF_ImportaExpedicaoPedido(QWidget* parent)
    : TF_Single_Form5(QStringLiteral("F_ImportaExpedicaoPedido"), parent)
{
    setWindowTitle(QStringLiteral("Importar Expedição "));
    setClientSize(825, 526);
}

void TF_ImportaExpedicaoPedido::ExibirTela(bool modal)
{
    const QDateTime server = session::ObterDataHoraServidor();
    const QDateTime local = localNow();
    if (!modal) {
        show();
        return;
    }
    if (clocksTooFarApart(server, local))
        ui::showMessage(ui::MessageIcon::Warning, QStringLiteral("Data/hora do servidor é muito diferente do computador local."), this);
    else
        ui::execModal(*this);
    // a modal screen lives for this one display
    delete this;
}

} // namespace kavro::shipping
