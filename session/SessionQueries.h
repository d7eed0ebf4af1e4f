#pragma once
// Small questions the module asks of the database session, each on a query of its own on
// "Data_Base" that is destroyed right after.

#include <QDateTime>
#include <QString>

namespace kavro::session {

// The host's connection parameters handed over in KAVRO.KAVRO_SESSION, one "NAME=value" line
// each, ended by CR LF, in n_value order; the rows are deleted once read.
QString LerParametrosSessao();
// The company's name in capitals (letters a to z only); "<Todas>" for codes up to 0, without
// asking the database; empty when no company has that code.
QString ObterNomeEmpresa(double codigo);
// The session's current company, 0 when none is set.
int ObterEmpresaAtual();
// The database server's date and time.
QDateTime ObterDataHoraServidor();

} // namespace kavro::session
