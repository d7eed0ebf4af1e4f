#include "PixTexto.h"

#include <QList>

namespace kavro::pix {

QString SomenteDigitos(const QString& texto)
{
    QString digitos;
    for (QChar c : texto)
        if (c >= u'0' && c <= u'9')
            digitos += c;
    return digitos;
}

QString ReduzirParaAscii(const QString& texto)
{
    // Composed first: "e" followed by a combining acute becomes one "é", which then loses its
    // accent below instead of leaving the accent behind as a blank.
    const QString composto = texto.normalized(QString::NormalizationForm_C);
    QString resultado;
    resultado.reserve(composto.size());
    for (char32_t c : composto.toUcs4()) {
        if (c >= 0x20 && c <= 0x7E) {
            resultado += QChar(static_cast<char16_t>(c));
            continue;
        }
        // A combining mark that composes with nothing is an accent without a letter: dropped.
        if (QChar::category(c) == QChar::Mark_NonSpacing)
            continue;
        // Canonical decomposition splits "ã" into "a" and a combining tilde; the first code
        // point is then the plain letter when there is one.
        const QString decomposto = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D);
        const char16_t base = decomposto.isEmpty() ? u' ' : decomposto.at(0).unicode();
        resultado += (base >= 0x20 && base <= 0x7E) ? QChar(base) : QChar(u' ');
    }
    return resultado;
}

QString AjustarTextoBRCode(const QString& texto, int limite)
{
    // Cut in composed form, so an accent and its letter count as one character.
    return ReduzirParaAscii(texto.normalized(QString::NormalizationForm_C).trimmed().left(limite));
}

} // namespace kavro::pix
