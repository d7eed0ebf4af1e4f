#pragma once
// kavro-boleto over a list of titles: the slips written to a folder, a file each, or merged in
// one PDF, or the titles only checked. A title that fails is reported with its position and
// reason and the others go on, unless the run is to stop at the first (then nothing is
// written). Progress goes to a terminal; a summary ends the run.
#include "ListaTitulos.h"

#include <QString>

namespace kavro::tools {

struct TOpcoesLote {
    bool umArquivo = false;      // SAIDA is one PDF, a page per title
    bool parar = false;          // the first failure stops the run and nothing is written
    QString padraoNome = QStringLiteral("boleto-{n}.pdf");
};

// The exit status: 0 every title written (or valid), 1 some refused, 4 the output failed.
int GravarLote(const TLista& lista, const QString& saida, const TOpcoesLote& opcoes);
int VerificarLote(const TLista& lista, const TOpcoesLote& opcoes);

// Raises Falha (wrong use) for a name pattern that is not a plain file name.
void ConferirPadraoNome(const QString& padrao);

} // namespace kavro::tools
