#pragma once
// A list of titles as kavro-boleto reads it: one JSON object (a single title), a JSON array of
// objects, JSON lines (an object per line), or CSV whose header row names the title's members
// (docs/kavro-boleto.md). Each title keeps where it was found, so a refusal can point at it.
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <vector>

namespace kavro::tools {

enum class TFormatoLista { Titulo, ListaJson, LinhasJson, Csv };

struct TEntradaLista {
    int numero = 0;        // the title's number in the list, from 1
    QString posicao;       // "título 3", "linha 7 (título 3)"
    QJsonObject objeto;    // the title's members, when it could be read
    QString erro;          // why it could not, in Portuguese; empty when it could
};

struct TLista {
    TFormatoLista formato = TFormatoLista::Titulo;
    std::vector<TEntradaLista> entradas;
};

// Reads the text of a list. Raises ETituloJson when the whole text is unreadable (a JSON array
// that does not parse, a CSV without a header); a single entry that cannot be read is kept
// with its error and the others are read.
TLista LerLista(const QByteArray& dados);

} // namespace kavro::tools
