#pragma once
// The envelope writer and reader behind SoapOperation.

#include "platform/soap/TRemotable.h"

#include <QByteArray>

namespace kavro::soap {

class SoapOperation;

// `message` is a request or a response of `operation`; its element is named after its class.
QByteArray writeEnvelope(const SoapOperation& operation, const TRemotable& message, const QString& encoding);
std::unique_ptr<TRemotable> readEnvelope(const SoapOperation& operation, std::shared_ptr<const ContractClass> message,
                                         QByteArrayView envelope);

} // namespace kavro::soap
