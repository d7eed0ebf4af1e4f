/*
 * Encodes a digit string as a list of element widths and paints that list as bars.
 * DesenharInterleaved2de5 gets the list from ElementosInterleaved2de5, which also refuses bad
 * digits before anything is painted. Whether an element is a bar or a space is told only by its
 * position, so both must keep the strict alternation.
 */
#include "Interleaved2de5.h"
#include <kavro/payments/BoletoErro.h>
#include "Febraban.h"
#include "Relatorio.h"

#include <QPainter>
#include <array>
#include <cmath>

namespace kavro::slips {

namespace {

// Narrow (0) and wide (1) elements of each digit.
constexpr std::array<std::array<int, 5>, 10> kPadroes = {{
    {0, 0, 1, 1, 0}, {1, 0, 0, 0, 1}, {0, 1, 0, 0, 1}, {1, 1, 0, 0, 0}, {0, 0, 1, 0, 1},
    {1, 0, 1, 0, 0}, {0, 1, 1, 0, 0}, {0, 0, 0, 1, 1}, {1, 0, 0, 1, 0}, {0, 1, 0, 1, 0},
}};
// Each pair of digits takes 18 narrow units, so 44 digits take 22 × 18 + 4 + 5 = 405 units with
// the start and stop patterns.
constexpr int kLarga = 3;

} // namespace

std::vector<int> ElementosInterleaved2de5(const QString& digitos)
{
    // An odd length would make the loop read past the end, and a non-digit would index outside
    // kPadroes.
    if (digitos.isEmpty() || digitos.size() % 2 != 0 || !febraban::SoDigitos(digitos))
        throw EBoletoErro(QStringLiteral("Código de barras inválido para Interleaved 2 of 5: \"%1\".").arg(digitos));
    std::vector<int> elementos = {1, 1, 1, 1};
    for (qsizetype i = 0; i < digitos.size(); i += 2) {
        // The first digit of a pair sets the bars and the second the spaces between them: "12"
        // gives 3 1 1 3 1 1 1 1 3 3.
        const auto& barras = kPadroes[digitos[i].unicode() - u'0'];
        const auto& espacos = kPadroes[digitos[i + 1].unicode() - u'0'];
        for (int k = 0; k < 5; ++k) {
            elementos.push_back(barras[k] ? kLarga : 1);
            elementos.push_back(espacos[k] ? kLarga : 1);
        }
    }
    elementos.insert(elementos.end(), {kLarga, 1, 1});
    return elementos;
}

void DesenharInterleaved2de5(QPainter& painter, const QPointF& origem, const QString& digitos)
{
    const std::vector<int> elementos = ElementosInterleaved2de5(digitos);
    // Bars are placed in device pixels: a narrow element of 0.96 design pixels would otherwise
    // fall on one or two pixels by chance on a screen-resolution picture.
    const QTransform dispositivo = painter.combinedTransform();
    const double escala = std::hypot(dispositivo.m11(), dispositivo.m12());
    // At 96 dpi 0.96 rounds to 1 pixel; at 1200 dpi the width is about 12 and stays unrounded. The
    // minimum of 1 keeps bars from vanishing at small scales.
    double fina = Milimetros(kBarraFinaMm) * escala;
    if (fina < 4)
        fina = std::max(1.0, std::round(fina));
    const QPointF inicio = dispositivo.map(origem);
    const double altura = Milimetros(kAlturaBarrasMm) * escala;

    painter.save();
    // The coordinates are already in device pixels; the old transform would scale them twice.
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    double x = std::round(inicio.x());
    bool barra = true;
    for (int largura : elementos) {
        const double w = largura * fina;
        if (barra)
            painter.fillRect(QRectF(x, std::round(inicio.y()), w, std::round(altura)), Qt::black);
        x += w;
        barra = !barra;
    }
    painter.restore();
}

} // namespace kavro::slips
