#pragma once
#include <QString>
#include <QStringList>

namespace kavro::pix {

// The client's optional log file. Lines up to the configured level are appended with a time
// stamp. Secrets registered with Ocultar (client secret, tokens) are masked in every line as
// a last guard; the callers already keep them out of what they log.
class TPixLog {
public:
    QString ArqLOG;
    int NivelLog = 1;

    void Ocultar(const QString& segredo);
    // Whether a line of this level would be written; callers ask before they build a large
    // line (a request or answer body).
    bool Grava(int nivel) const;
    void Gravar(const QString& texto, int nivel = 1) const;

private:
    QStringList segredos_;
};

} // namespace kavro::pix
