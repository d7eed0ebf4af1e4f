/*
 * Appends entries to the log file, opening it for each one and masking the registered secrets
 * first.
 */
#include "PixLog.h"

#include <QDateTime>
#include <QFile>

namespace kavro::pix {

void TPixLog::Ocultar(const QString& segredo)
{
    // Texts under four characters are not registered: masking one would also blot out unrelated
    // parts of a line, and an empty one would match everywhere.
    if (segredo.size() >= 4 && !segredos_.contains(segredo))
        segredos_ << segredo;
}

bool TPixLog::Grava(int nivel) const { return nivel <= NivelLog && !ArqLOG.trimmed().isEmpty(); }

void TPixLog::Gravar(const QString& texto, int nivel) const
{
    if (!Grava(nivel))
        return;
    QString linha = texto;
    for (const QString& s : segredos_)
        linha.replace(s, QStringLiteral("****"));
    // Line feeds inside a body would split the entry.
    linha.replace(u'\n', u' ');
    QFile f(ArqLOG);
    if (!f.open(QIODevice::Append | QIODevice::Text))
        return; // a log that cannot be written never stops a payment operation
    f.write((QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss.zzz")) + QStringLiteral(" - ")
             + linha + u'\n').toUtf8());
}

} // namespace kavro::pix
