#pragma once
#include <kavro/payments/Export.h>

#include <QString>
#include <stdexcept>

namespace kavro::slips {

// A title that cannot make a valid slip, or a slip that cannot be written, printed or shown.
// The message is the Portuguese text the user reads.
class KAVRO_PAYMENTS_API EBoletoErro : public std::runtime_error {
public:
    explicit EBoletoErro(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
    const QString& mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

} // namespace kavro::slips
