#pragma once
// Errors of the SOAP runtime: a contract used against its class, a request that cannot be
// written, a response that cannot be read. Each carries a Portuguese message for the user.

#include "platform/core/Exception.h"

namespace kavro::soap {

class ESOAPError : public Exception {
public:
    using Exception::Exception;
};

// The answer of the service was a SOAP fault: its code and text as the service sent them.
class ERemotableException : public ESOAPError {
public:
    ERemotableException(QString faultCode, QString faultString)
        : ESOAPError(QStringLiteral("O serviço respondeu com uma falha (%1): %2").arg(faultCode, faultString)),
          faultCode_(std::move(faultCode)),
          faultString_(std::move(faultString))
    {}
    const QString& faultCode() const noexcept { return faultCode_; }
    const QString& faultString() const noexcept { return faultString_; }

private:
    QString faultCode_;
    QString faultString_;
};

} // namespace kavro::soap
