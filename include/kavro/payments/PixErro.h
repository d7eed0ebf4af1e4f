#pragma once
#include <kavro/payments/Export.h>

#include <QString>
#include <stdexcept>

namespace kavro::pix {

// Every failure of the PIX client reaches the caller as this exception, carrying the
// Portuguese text the user reads. Secrets never go into the message.
class KAVRO_PAYMENTS_API EPixErro : public std::runtime_error {
public:
    explicit EPixErro(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
    const QString& mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

} // namespace kavro::pix
