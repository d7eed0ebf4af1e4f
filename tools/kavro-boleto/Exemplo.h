#pragma once
// A starter title for a bank whose slip the library builds itself, to copy and fill.
#include <QJsonObject>
#include <QString>

namespace kavro::tools {

// The banks it knows, by number or name ("341", "itau", "104", "caixa"); raises Falha (wrong
// use) for another, naming those it knows.
QJsonObject TituloDeExemplo(const QString& banco);

} // namespace kavro::tools
