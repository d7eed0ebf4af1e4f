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

// A failure of the exchange with the PSP itself: no connection, no TLS, no answer in time, an
// HTTP status where a reply was due, a token refused. Every other EPixErro is raised before any
// request goes out (a setting or a value of the title refused), so a caller can tell a title
// to correct from a PSP to try again.
class KAVRO_PAYMENTS_API EPixComunicacao : public EPixErro {
public:
    using EPixErro::EPixErro;
};

} // namespace kavro::pix
