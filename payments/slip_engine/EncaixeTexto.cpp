#include "EncaixeTexto.h"
#include <kavro/payments/BoletoErro.h>
#include "Relatorio.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kavro::slips {

namespace {

// Measured at this many times the printed size, where no outline is rounded to a pixel.
constexpr double kAmpliacao = 16;
// Half a design pixel kept free on each line: the PDF writer rounds positions to its own units.
constexpr double kFolga = 0.5;
const QString kReticencias = QStringLiteral("…");

const QPaintDevice& DispositivoDeMedida()
{
    static const QImage imagem = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int pontosPorMetro = int(std::lround(kPixelsPorPolegada / 0.0254));
        i.setDotsPerMeterX(pontosPorMetro);
        i.setDotsPerMeterY(pontosPorMetro);
        return i;
    }();
    return imagem;
}

QString Juntar(const TLinhaCampo& linha)
{
    QString texto;
    for (const TTrecho& t : linha)
        texto += t.texto;
    return texto;
}

// The words a line wraps at: those of its cuttable pieces, and each whole piece as one, so
// that "CPF/CNPJ: 04.252.011/0001-10" never parts from its label.
QStringList Palavras(const TLinhaCampo& linha)
{
    QStringList palavras;
    for (const TTrecho& t : linha) {
        if (t.inteiro && !t.texto.trimmed().isEmpty())
            palavras << t.texto.trimmed();
        else
            palavras << t.texto.split(u' ', Qt::SkipEmptyParts);
    }
    return palavras;
}

[[noreturn]] void NaoCabe(const QString& campo, const QString& texto)
{
    throw EBoletoErro(QStringLiteral("O campo \"%1\" não cabe no boleto nem no menor tamanho de letra: \"%2\".")
                          .arg(campo, texto.trimmed()));
}

// One line of the field at the smallest size with its cuttable pieces cut so that it fits on
// `vezes` printed lines. A line that is one cuttable piece followed by whole ones wraps the
// cuttable piece over the lines it is given; any other gives each cuttable piece its share
// of one line, the shorter pieces kept whole and the longer ones cut to the same width.
QStringList CortarLinha(const QString& campo, const TLinhaCampo& linha, const TMedidaTexto& m, double largura, int vezes)
{
    double inteiros = 0;
    QString textoInteiro;
    std::vector<std::size_t> cortaveis;
    for (std::size_t i = 0; i < linha.size(); ++i) {
        if (linha[i].inteiro) {
            inteiros += m.Largura(linha[i].texto);
            textoInteiro += linha[i].texto;
        } else {
            cortaveis.push_back(i);
        }
    }
    if (inteiros > largura)
        NaoCabe(campo, textoInteiro);

    if (vezes > 1 && cortaveis.size() == 1 && cortaveis[0] == 0) {
        QString cauda;
        for (std::size_t i = 1; i < linha.size(); ++i)
            cauda += linha[i].texto;
        QStringList linhas = m.Quebrar(linha[0].texto, largura);
        if (linhas.size() > vezes - 1) {
            // The first lines as wrapped; the rest of the piece cut on the last one, before the tail.
            const QStringList primeiras = linhas.mid(0, vezes - 1);
            const QString resto = linhas.mid(vezes - 1).join(u' ');
            linhas = primeiras;
            linhas << m.Reticencias(resto, largura - inteiros) + cauda;
            return linhas;
        }
        linhas.last() += cauda;
        if (m.Largura(linhas.last()) <= largura)
            return linhas;
        linhas.last() = m.Reticencias(linhas.last().chopped(cauda.size()), largura - inteiros) + cauda;
        return linhas;
    }

    // Shares of the free width: the narrowest pieces first take what they need.
    std::vector<double> larguras(linha.size(), 0);
    for (std::size_t i : cortaveis)
        larguras[i] = m.Largura(linha[i].texto);
    std::vector<std::size_t> ordem = cortaveis;
    std::sort(ordem.begin(), ordem.end(), [&](std::size_t a, std::size_t b) { return larguras[a] < larguras[b]; });
    double livre = largura - inteiros;
    std::vector<double> cota(linha.size(), 0);
    for (std::size_t k = 0; k < ordem.size(); ++k) {
        const double parte = livre / double(ordem.size() - k);
        cota[ordem[k]] = std::min(larguras[ordem[k]], parte);
        livre -= cota[ordem[k]];
    }
    QString texto;
    for (std::size_t i = 0; i < linha.size(); ++i)
        texto += linha[i].inteiro ? linha[i].texto
                 : larguras[i] <= cota[i] ? linha[i].texto
                                          : m.Reticencias(linha[i].texto, cota[i]);
    return {texto};
}

} // namespace

TMedidaTexto::TMedidaTexto(const QString& familia, double pontos, bool negrito)
    : fonte_(familia), escala_(1.0 / kAmpliacao)
{
    fonte_.setPointSizeF(pontos * kAmpliacao);
    fonte_.setBold(negrito);
    fonte_.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF metricas(fonte_, &DispositivoDeMedida());
    alturaLinha_ = metricas.lineSpacing() * escala_;
    ascendente_ = metricas.ascent() * escala_;
}

double TMedidaTexto::Largura(const QString& texto) const
{
    return QFontMetricsF(fonte_, &DispositivoDeMedida()).horizontalAdvance(texto) * escala_;
}

QStringList TMedidaTexto::Quebrar(const QString& texto, double largura, bool* cabe) const
{
    return QuebrarPalavras(texto.split(u' ', Qt::SkipEmptyParts), largura, cabe);
}

QStringList TMedidaTexto::QuebrarPalavras(const QStringList& palavras, double largura, bool* cabe) const
{
    const QFontMetricsF metricas(fonte_, &DispositivoDeMedida());
    const double limite = largura / escala_;
    if (cabe)
        *cabe = true;
    QStringList linhas;
    QString atual;
    for (const QString& palavra : palavras) {
        const QString junto = atual.isEmpty() ? palavra : atual + u' ' + palavra;
        if (atual.isEmpty() || metricas.horizontalAdvance(junto) <= limite) {
            atual = junto;
        } else {
            linhas << atual;
            atual = palavra;
        }
        if (cabe && metricas.horizontalAdvance(atual) > limite)
            *cabe = false;
    }
    if (!atual.isEmpty() || linhas.isEmpty())
        linhas << atual;
    return linhas;
}

QString TMedidaTexto::Reticencias(const QString& texto, double largura) const
{
    if (Largura(texto) <= largura)
        return texto;
    if (Largura(kReticencias) > largura)
        return {};
    // The longest beginning that still leaves room for the ellipsis.
    qsizetype cabe = 0, naoCabe = texto.size();
    while (naoCabe - cabe > 1) {
        const qsizetype meio = (cabe + naoCabe) / 2;
        if (Largura(texto.left(meio).trimmed() + kReticencias) <= largura)
            cabe = meio;
        else
            naoCabe = meio;
    }
    return texto.left(cabe).trimmed() + kReticencias;
}

TTextoImpresso Encaixar(const QString& campo, const std::vector<TLinhaCampo>& linhas, const QRectF& caixa,
                        TTamanhos tamanhos, bool negrito, Qt::Alignment alinhamento)
{
    std::vector<TLinhaCampo> preenchidas;
    for (const TLinhaCampo& l : linhas)
        if (!Juntar(l).trimmed().isEmpty())
            preenchidas.push_back(l);
    TTextoImpresso impresso{campo, caixa, {}, QStringLiteral("Arial"), tamanhos.maior, negrito, alinhamento};
    if (preenchidas.empty())
        return impresso;
    const double largura = caixa.width() - kFolga;

    for (double pontos = tamanhos.maior; pontos >= tamanhos.menor - 1e-9; pontos -= 0.5) {
        const TMedidaTexto m(impresso.fonte, pontos, negrito);
        const int cabem = int(std::floor((caixa.height() + 1e-6) / m.AlturaLinha()));
        QStringList quebradas;
        bool cabe = true;
        for (const TLinhaCampo& l : preenchidas) {
            bool linhaCabe = true;
            quebradas << m.QuebrarPalavras(Palavras(l), largura, &linhaCabe);
            cabe = cabe && linhaCabe;
        }
        if (cabe && quebradas.size() <= cabem) {
            impresso.pontos = pontos;
            impresso.linhas = quebradas;
            return impresso;
        }
    }

    // At the smallest size: each line gets one printed line, and the first line that starts
    // with a cuttable piece gets those left over.
    const TMedidaTexto m(impresso.fonte, tamanhos.menor, negrito);
    const int cabem = int(std::floor((caixa.height() + 1e-6) / m.AlturaLinha()));
    if (int(preenchidas.size()) > cabem) {
        QStringList todas;
        for (const TLinhaCampo& l : preenchidas)
            todas << Juntar(l);
        NaoCabe(campo, todas.join(u' '));
    }
    int sobra = cabem - int(preenchidas.size());
    impresso.pontos = tamanhos.menor;
    for (const TLinhaCampo& l : preenchidas) {
        const bool recebeSobra = sobra > 0 && !l.empty() && !l.front().inteiro;
        const QStringList cortadas = CortarLinha(campo, l, m, largura, recebeSobra ? 1 + sobra : 1);
        sobra -= int(cortadas.size()) - 1;
        impresso.linhas << cortadas;
    }
    return impresso;
}

TLinhasQuebradas QuebrarLinhas(const QString& campo, const QStringList& linhas, const QRectF& caixa, const QString& fonte,
                               double pontos)
{
    const TMedidaTexto m(fonte, pontos);
    TLinhasQuebradas r;
    r.texto = TTextoImpresso{campo, caixa, {}, fonte, pontos, false, Qt::AlignLeft | Qt::AlignTop};
    for (const QString& linha : linhas) {
        // A word too long for the line is cut into pieces that fit: instructions are never lost.
        for (QString quebrada : m.Quebrar(linha, caixa.width() - kFolga)) {
            while (m.Largura(quebrada) > caixa.width() - kFolga && quebrada.size() > 1) {
                qsizetype n = quebrada.size() - 1;
                while (n > 1 && m.Largura(quebrada.left(n)) > caixa.width() - kFolga)
                    --n;
                r.texto.linhas << quebrada.left(n);
                quebrada = quebrada.mid(n);
            }
            r.texto.linhas << quebrada;
        }
    }
    r.cabem = int(std::floor((caixa.height() + 1e-6) / m.AlturaLinha()));
    return r;
}

void DesenharTexto(QPainter& painter, const TTextoImpresso& texto)
{
    if (texto.linhas.isEmpty())
        return;
    const TMedidaTexto m(texto.fonte, texto.pontos, texto.negrito);
    QFont fonte = FonteProjeto(painter, texto.fonte, texto.pontos, texto.negrito);
    fonte.setHintingPreference(QFont::PreferNoHinting);
    painter.setFont(fonte);
    const QRectF& c = texto.caixa;
    const double altura = m.AlturaLinha() * double(texto.linhas.size());
    double y = texto.alinhamento & Qt::AlignBottom    ? c.bottom() - altura
               : texto.alinhamento & Qt::AlignVCenter ? c.center().y() - altura / 2
                                                      : c.top();
    const QFontMetricsF noDispositivo(fonte, painter.device());
    for (const QString& linha : texto.linhas) {
        const double largura = m.Largura(linha);
        const double x = texto.alinhamento & Qt::AlignRight     ? c.right() - largura
                         : texto.alinhamento & Qt::AlignHCenter ? c.center().x() - largura / 2
                                                                : c.left();
        // A device whose glyphs come out a trifle wider than measured (rounding of its own)
        // gets the line narrowed to the measured width, so it never leaves its box.
        const double desenhada = noDispositivo.horizontalAdvance(linha);
        if (desenhada > largura && largura > 0) {
            painter.save();
            painter.translate(x, y + m.Ascendente());
            painter.scale(largura / desenhada, 1);
            painter.drawText(QPointF(0, 0), linha);
            painter.restore();
        } else {
            painter.drawText(QPointF(x, y + m.Ascendente()), linha);
        }
        y += m.AlturaLinha();
    }
}

} // namespace kavro::slips
