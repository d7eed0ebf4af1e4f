/*
 * Runs a list of titles through the payments library: to one PDF, to a folder with a PDF per
 * title, or to the checks alone. LerEntrada turns each entry into a TTitulo or a reason for
 * refusal. A reason, from there or from the library, is counted and printed by Recusa, and makes
 * the run end with kTituloInvalido; an output that cannot be written leaves as a Falha instead and
 * ends the run at once. TProgresso clears its own line before a refusal or the summary is printed,
 * since they share stderr. Output goes through QSaveFile, so a target file changes only on commit.
 */
#include "Lote.h"
#include "Comum.h"
#include "TituloJson.h"

#include <kavro/payments/Payments.h>

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QJsonValue>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>

#include <memory>
#include <optional>
#include <unistd.h>

namespace kavro::tools {

namespace {

using payments::TTitulo;

// Progress on a terminal only: a file or a pipe gets the refusals and the summary alone.
class TProgresso {
public:
    TProgresso(QString verbo, int total) : verbo_(std::move(verbo)), total_(total), terminal_(isatty(fileno(stderr)) != 0)
    {
        // Segundos() counts from here, so the time in a summary is that of the progress object
        // handed to Resumo.
        relogio_.start();
    }

    void Avancar(int feitos)
    {
        // Redraws at most every 100 ms, except that the last title is drawn whatever the time.
        // With the last drawing at 180 ms, a call at 250 ms is skipped and one at 280 ms is drawn.
        if (!terminal_ || (feitos != total_ && relogio_.elapsed() - ultimo_ < 100))
            return;
        ultimo_ = relogio_.elapsed();
        Escrever(stderr, QStringLiteral("\r%1 %2/%3").arg(verbo_).arg(feitos).arg(total_));
    }

    // A message on a line of its own, the progress line cleared first.
    void Mensagem(const QString& texto)
    {
        if (terminal_)
            Escrever(stderr, QStringLiteral("\r\033[K"));
        Escrever(stderr, texto);
    }

    void Fim()
    {
        if (terminal_)
            Escrever(stderr, QStringLiteral("\r\033[K"));
    }

    double Segundos() const { return double(relogio_.elapsed()) / 1000.0; }

private:
    QString verbo_;
    int total_;
    bool terminal_;
    QElapsedTimer relogio_;
    // Far enough in the past for the first call to draw: 0 - (-1000) is over the 100 ms limit.
    qint64 ultimo_ = -1000;
};

void Recusa(TProgresso& progresso, const TEntradaLista& entrada, const QString& motivo)
{
    // Both texts go in one arg() call, so a "%1" inside a position or a reason is not taken for a
    // placeholder. The reason is trimmed because the line end is added here.
    progresso.Mensagem(QStringLiteral("kavro-boleto: %1: %2\n").arg(entrada.posicao, motivo.trimmed()));
}

// The title of an entry, or why there is none.
std::optional<QString> LerEntrada(const TEntradaLista& entrada, TTitulo& titulo)
{
    // The entry could not be read from the list, so its objeto is not looked at.
    if (!entrada.erro.isEmpty())
        return entrada.erro;
    try {
        // A refusal can leave the title partly filled; callers pass a fresh TTitulo for each
        // entry.
        LerTituloJson(entrada.objeto, titulo);
    } catch (const ETituloJson& e) {
        return QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

QString Segundos(double s)
{
    // Decimal comma and one place: 2.34 becomes "2,3".
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(s, 'f', 1);
}

void Resumo(TProgresso& progresso, const QString& feitos, int ok, int recusados, int total)
{
    // Without this the summary would start on top of the progress line.
    progresso.Fim();
    Escrever(stderr, QStringLiteral("kavro-boleto: %1 título(s): %2 %3, %4 recusado(s), em %5 s.\n")
                         .arg(total)
                         .arg(ok)
                         .arg(feitos)
                         .arg(recusados)
                         .arg(Segundos(progresso.Segundos())));
}

// The file name of a title by the pattern: {n} its number (zeros on the left to the width of
// the list's count), {Membro} or {Objeto.Membro} a text or number member of the title. What
// cannot be in a file name becomes "_".
QString NomeDoArquivo(const QString& padrao, const TEntradaLista& entrada, int total)
{
    // Matches a pair of braces with no brace inside; text that does not match stays in the name as
    // it is.
    static const QRegularExpression marcador(QStringLiteral("\\{([^{}]*)\\}"));
    QString nome;
    qsizetype depois = 0;
    for (auto it = marcador.globalMatch(padrao); it.hasNext();) {
        const auto m = it.next();
        nome += padrao.mid(depois, m.capturedStart() - depois);
        depois = m.capturedEnd();
        const QString chave = m.captured(1);
        if (chave == u"n") {
            // The width is the digit count of the total: title 7 of 120 becomes "007", so the
            // names sort in list order.
            nome += QStringLiteral("%1").arg(entrada.numero, int(QString::number(total).size()), 10, QChar(u'0'));
            continue;
        }
        // Walks down the dotted key: {Pagador.Nome} takes Pagador, then Nome in it. A step through
        // something that is not an object gives an undefined value, which ends in the refusal
        // below, as do null, blank text and booleans.
        QJsonValue valor = entrada.objeto;
        for (const QString& parte : chave.split(u'.'))
            valor = valor.toObject().value(parte);
        if (valor.isString() && !valor.toString().trimmed().isEmpty())
            nome += valor.toString().trimmed();
        else if (valor.isDouble())
            nome += QString::number(valor.toDouble(), 'g', 15);
        else
            throw ETituloJson(QStringLiteral("o padrão de nome usa {%1}, que o título não tem preenchido.").arg(chave));
    }
    nome += padrao.mid(depois);
    // Done on the finished name, so a separator that came from a member's value cannot lead to
    // another folder: "12/A" becomes "12_A".
    for (QChar& c : nome)
        if (c.unicode() < 32 || QStringView(u"/\\:*?\"<>|").contains(c))
            c = u'_';
    if (!nome.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        nome += QStringLiteral(".pdf");
    // Keeps the file from being hidden on Unix: ".x.pdf" becomes "_.x.pdf".
    if (nome.startsWith(u'.'))
        nome.prepend(u'_');
    return nome;
}

void GravarArquivo(const QString& caminho, const QByteArray& conteudo)
{
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(conteudo) != conteudo.size() || !arquivo.commit())
        throw Falha{kFalhaGravacao, QStringLiteral("Não foi possível gravar %1: %2").arg(caminho, MotivoDoArquivo(arquivo))};
}

// All slips go into one PDF in list order, and refused titles are left out of it. The output is
// opened before any title is read, so a place that cannot be written fails at once.
int GravarUmArquivo(const TLista& lista, const QString& saida, const TOpcoesLote& opcoes)
{
    const int total = int(lista.entradas.size());
    TProgresso progresso(QStringLiteral("Gravando boletos"), total);
    QSaveFile arquivo(saida);
    if (!arquivo.open(QIODevice::WriteOnly))
        throw Falha{kFalhaGravacao, QStringLiteral("Não foi possível gravar %1: %2").arg(saida, MotivoDoArquivo(arquivo))};
    int recusados = 0;
    {
        // The inner scope ends the PDF writer before the commit below, while its device is still
        // there.
        payments::TArquivoBoletos pdf(arquivo);
        for (const TEntradaLista& entrada : lista.entradas) {
            TTitulo titulo;
            std::optional<QString> erro = LerEntrada(entrada, titulo);
            if (!erro) {
                try {
                    pdf.Adicionar(titulo);
                } catch (const payments::EBoletoErro& e) {
                    erro = e.mensagem();
                }
            }
            if (erro) {
                ++recusados;
                Recusa(progresso, entrada, *erro);
                if (opcoes.parar) {
                    // Drops what was written so far; a file already at this path stays as it was.
                    arquivo.cancelWriting();
                    progresso.Mensagem(QStringLiteral("kavro-boleto: parado no primeiro título recusado; nada foi gravado.\n"));
                    return kTituloInvalido;
                }
            }
            progresso.Avancar(entrada.numero);
        }
        // Either the list is empty or all its titles were refused: no PDF is left for a run
        // without pages.
        if (pdf.Paginas() == 0) {
            arquivo.cancelWriting();
            Resumo(progresso, QStringLiteral("gravado(s)"), 0, recusados, total);
            return kTituloInvalido;
        }
        pdf.Concluir();
    }
    if (!arquivo.commit())
        throw Falha{kFalhaGravacao, QStringLiteral("Não foi possível gravar %1: %2").arg(saida, MotivoDoArquivo(arquivo))};
    // An entry that was not refused was added, so the difference is the number of titles written.
    Resumo(progresso, QStringLiteral("gravado(s)"), total - recusados, recusados, total);
    return recusados ? kTituloInvalido : kOk;
}

} // namespace

void ConferirPadraoNome(const QString& padrao)
{
    // Only the pattern itself is checked here. Separators that come in through a member's value
    // are replaced later, in NomeDoArquivo.
    if (padrao.trimmed().isEmpty() || padrao.contains(u'/') || padrao.contains(u'\\'))
        throw Falha{kUsoIncorreto, QStringLiteral("O padrão de nome deve ser um nome de arquivo, sem pastas: \"%1\".").arg(padrao)};
}

// Writes a PDF per title. With parar there are two passes: the first names and checks the titles
// without writing, the second makes the files. Otherwise the second pass alone reports the
// refusals as it meets them.
int GravarLote(const TLista& lista, const QString& saida, const TOpcoesLote& opcoes)
{
    if (opcoes.umArquivo)
        return GravarUmArquivo(lista, saida, opcoes);

    QDir pasta(saida);
    if (!QFileInfo(saida).isDir() && !QDir().mkpath(saida))
        throw Falha{kFalhaGravacao, QStringLiteral("Não foi possível criar a pasta %1.").arg(saida)};
    const int total = int(lista.entradas.size());
    TProgresso progresso(QStringLiteral("Conferindo títulos"), total);

    // Each title read, named and made; a refusal reported where it happens.
    QHash<QString, int> nomes;
    int recusados = 0;
    const auto preparar = [&](const TEntradaLista& entrada, TTitulo& titulo, QString& nome) -> bool {
        std::optional<QString> erro = LerEntrada(entrada, titulo);
        if (!erro) {
            try {
                nome = NomeDoArquivo(opcoes.padraoNome, entrada, total);
                // Names are compared in lower case, since "Ana.pdf" and "ana.pdf" are one file on
                // a case-insensitive file system. The later title is refused, so it does not
                // overwrite the earlier one.
                if (const auto outro = nomes.constFind(nome.toLower()); outro != nomes.constEnd())
                    erro = QStringLiteral("o arquivo %1 seria também o do título %2.").arg(nome).arg(*outro);
                else
                    nomes.insert(nome.toLower(), entrada.numero);
            } catch (const ETituloJson& e) {
                erro = QString::fromUtf8(e.what());
            }
        }
        if (erro) {
            ++recusados;
            Recusa(progresso, entrada, *erro);
        }
        return !erro;
    };

    if (opcoes.parar) {
        // Every title checked before the first file is written.
        for (const TEntradaLista& entrada : lista.entradas) {
            TTitulo titulo;
            QString nome;
            bool ok = preparar(entrada, titulo, nome);
            if (ok) {
                try {
                    payments::VerificarBoleto(titulo);
                } catch (const payments::EBoletoErro& e) {
                    ++recusados;
                    Recusa(progresso, entrada, e.mensagem());
                    ok = false;
                }
            }
            if (!ok) {
                progresso.Mensagem(QStringLiteral("kavro-boleto: parado no primeiro título recusado; nada foi gravado.\n"));
                return kTituloInvalido;
            }
            progresso.Avancar(entrada.numero);
        }
        // The second pass names every title again; with the names of the first still here, each
        // would clash with itself.
        nomes.clear();
    }

    TProgresso gravacao(QStringLiteral("Gravando boletos"), total);
    int gravados = 0;
    for (const TEntradaLista& entrada : lista.entradas) {
        TTitulo titulo;
        QString nome;
        if (preparar(entrada, titulo, nome)) {
            QBuffer pdf;
            pdf.open(QIODevice::WriteOnly);
            try {
                // The slip is made in memory first, so a title refused here leaves no file. A
                // Falha from GravarArquivo is not caught: it ends the run, and the files already
                // written stay.
                payments::GravarPDFBoleto(titulo, pdf);
                GravarArquivo(pasta.filePath(nome), pdf.data());
                ++gravados;
            } catch (const payments::EBoletoErro& e) {
                ++recusados;
                Recusa(gravacao, entrada, e.mensagem());
            }
        }
        gravacao.Avancar(entrada.numero);
    }
    Resumo(gravacao, QStringLiteral("gravado(s)"), gravados, recusados, total);
    return recusados ? kTituloInvalido : kOk;
}

int VerificarLote(const TLista& lista, const TOpcoesLote& opcoes)
{
    const int total = int(lista.entradas.size());
    TProgresso progresso(QStringLiteral("Verificando títulos"), total);
    int recusados = 0;
    int validos = 0;
    for (const TEntradaLista& entrada : lista.entradas) {
        TTitulo titulo;
        std::optional<QString> erro = LerEntrada(entrada, titulo);
        if (!erro) {
            try {
                payments::VerificarBoleto(titulo);
                // The digitable line read back must give the bar code again.
                const QString barras = titulo.CodigoBarras();
                QString linha = titulo.LinhaDigitavel();
                // The offsets below count digits alone, without the separators of the printed
                // line.
                linha.remove(u' ').remove(u'.');
                // Puts the 47 digits back in bar code order: bank and currency (0 to 3), then
                // general check digit, due factor and amount (32 to 46), then the free field in
                // its three parts. Positions 9, 20 and 31 are the fields' own check digits, which
                // the bar code lacks, so 4 + 15 + 5 + 10 + 10 gives 44.
                const QString deVolta = linha.left(4) + linha.mid(32, 15) + linha.mid(4, 5) + linha.mid(10, 10) + linha.mid(21, 10);
                if (deVolta != barras)
                    erro = QStringLiteral("a linha digitável não confere com o código de barras.");
            } catch (const payments::EBoletoErro& e) {
                erro = e.mensagem();
            }
        }
        if (erro) {
            ++recusados;
            Recusa(progresso, entrada, *erro);
            // The summary is still printed. If the third of 10 titles is refused, it shows 10
            // titles, 2 valid and 1 refused.
            if (opcoes.parar)
                break;
        } else {
            ++validos;
        }
        progresso.Avancar(entrada.numero);
    }
    Resumo(progresso, QStringLiteral("válido(s)"), validos, recusados, total);
    return recusados ? kTituloInvalido : kOk;
}

} // namespace kavro::tools
