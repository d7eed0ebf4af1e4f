#pragma once
// How the slip's texts fit their boxes. Text is measured once, the same way whatever device it
// is drawn on (unhinted outlines at a fine size, in design pixels), and the lines measured are
// the lines drawn, so a text that fits when the slip is filled fits on paper, in the PDF and in
// a picture alike.
//
// A field's value is a few lines, each made of pieces that are either whole (a CPF/CNPJ, an
// amount, a date, a CEP, a number: never cut) or cuttable (a name, an address, a city). A
// field first takes its largest size, wrapping its lines at word boundaries; then it shrinks,
// half a point at a time, to its smallest size; then its cuttable pieces end in an ellipsis.
// A whole piece that does not fit even then is an error naming the field.
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;

namespace kavro::slips {

class TMedidaTexto {
public:
    TMedidaTexto(const QString& familia, double pontos, bool negrito = false);

    double Largura(const QString& texto) const;
    double AlturaLinha() const { return alturaLinha_; }
    double Ascendente() const { return ascendente_; }
    // The text wrapped at word boundaries into lines no wider than `largura`; `cabe` becomes
    // false when a single word is wider than that (it is left whole on a line of its own).
    QStringList Quebrar(const QString& texto, double largura, bool* cabe = nullptr) const;
    // The same over words given (a word may hold blanks it is not to be broken at).
    QStringList QuebrarPalavras(const QStringList& palavras, double largura, bool* cabe = nullptr) const;
    // The text cut at the end with "…" to fit `largura` (the text itself when it fits; "…"
    // alone, or nothing, where even less fits).
    QString Reticencias(const QString& texto, double largura) const;

private:
    QFont fonte_;
    double escala_;
    double alturaLinha_;
    double ascendente_;
};

// A piece of a field's line.
struct TTrecho {
    QString texto;
    bool inteiro = true;   // never cut
};
using TLinhaCampo = std::vector<TTrecho>;

inline TTrecho Inteiro(const QString& texto) { return {texto, true}; }
inline TTrecho Cortavel(const QString& texto) { return {texto, false}; }

// A text as it is printed: its lines in its box, at its size.
struct TTextoImpresso {
    QString campo;            // the field it belongs to, as the slip names it
    QRectF caixa;             // where the lines must stay, in design pixels
    QStringList linhas;
    QString fonte = QStringLiteral("Arial");
    double pontos = 7.5;
    bool negrito = false;
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignTop;
};

struct TTamanhos {
    double maior;
    double menor;
};

// Fits a field's lines in `caixa` as the header says. Raises EBoletoErro naming `campo` when a
// whole piece does not fit at the smallest size, or when there are more lines than the box
// holds at that size.
TTextoImpresso Encaixar(const QString& campo, const std::vector<TLinhaCampo>& linhas, const QRectF& caixa,
                        TTamanhos tamanhos, bool negrito = false, Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignTop);

// Lines of free text (instructions) wrapped at one fixed size; nothing shrinks or is cut.
// `cabem` is how many printed lines the box holds at that size.
struct TLinhasQuebradas {
    TTextoImpresso texto;
    int cabem = 0;
};
TLinhasQuebradas QuebrarLinhas(const QString& campo, const QStringList& linhas, const QRectF& caixa,
                               const QString& fonte, double pontos);

// Draws the lines as measured, each on its own; the painter is in design units.
void DesenharTexto(QPainter& painter, const TTextoImpresso& texto);

} // namespace kavro::slips
