#include "PixTexto.h"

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
    QString resultado;
    resultado.reserve(texto.size());
    for (QChar c : texto) {
        // Canonical decomposition splits "ã" into "a" and a combining tilde; the first
        // code unit is then the plain letter when there is one.
        QChar base = c;
        if (c.unicode() > 0x7E) {
            const QString decomposto = QString(c).normalized(QString::NormalizationForm_D);
            base = decomposto.isEmpty() ? c : decomposto.at(0);
        }
        const ushort u = base.unicode();
        resultado += (u >= 0x20 && u <= 0x7E) ? base : QChar(u' ');
    }
    return resultado;
}

QString AjustarTextoBRCode(const QString& texto, int limite)
{
    return ReduzirParaAscii(texto.trimmed().left(limite));
}

} // namespace kavro::pix
