#pragma once
// A bank-slip title described in JSON, as kavro-boleto reads it. Members are the title's own
// property names (docs/kavro-boleto.md lists them); dates are "AAAA-MM-DD", amounts JSON
// numbers. A member the title does not have, or of the wrong type, is refused, so a misspelt
// name never goes unnoticed.
#include <kavro/payments/Payments.h>

#include <QByteArray>
#include <QJsonObject>
#include <QJsonParseError>
#include <QString>
#include <stdexcept>

namespace kavro::tools {

// A title file that cannot be read; the message names the member at fault, in Portuguese.
class ETituloJson : public std::runtime_error {
public:
    explicit ETituloJson(const QString& mensagem) : std::runtime_error(mensagem.toStdString()) {}
};

void LerTituloJson(const QByteArray& json, payments::TTitulo& titulo);
void LerTituloJson(const QJsonObject& objeto, payments::TTitulo& titulo);
// Why a JSON text could not be parsed, in Portuguese.
QString MotivoJson(QJsonParseError::ParseError erro);

} // namespace kavro::tools
