#include "U_Erro.h"

#include "platform/ui/Dialogs.h"

namespace kavro::errors {

TF_Erro* F_Erro = nullptr;

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
}

void TF_Erro::Translate(QObject*, const kavro::Exception& e)
{
    ui::showMessage(ui::MessageIcon::Error, e.message(), this);
}

} // namespace kavro::errors
