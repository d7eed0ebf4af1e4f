#include <kavro/payments/SaidasBoleto.h>
#include "LayoutBoleto.h"
#include <kavro/payments/QrCodeBoleto.h>

#include <platform/core/Clock.h>
#include <payments/slip_engine/Boleto.h>
#include <kavro/payments/BoletoErro.h>
#include <kavro/payments/Titulo.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace kavro::slips {

namespace {

// The first installed printer whose name holds "PDF" in any case, or empty.
QString PrimeiraImpressoraPDF()
{
    for (const QString& nome : EstacaoImpressao().Impressoras())
        if (nome.contains(QStringLiteral("PDF"), Qt::CaseInsensitive))
            return nome;
    return {};
}

QString ParaNomeDeArquivo(const QString& texto)
{
    QString nome = texto;
    for (QChar& c : nome)
        if (c.unicode() < 32 || QStringView(u"/\\:*?\"<>|").contains(c))
            c = u'_';
    return nome;
}

// The file name GerarPDF uses at `agora`, without the folder.
QString NomeArquivoPDF(const TTitulo& titulo, const QDateTime& agora)
{
    // The digits of the moment as the host family writes it, dd/mm/yyyy hh:mm:ss.
    return QStringLiteral("Tit") + ParaNomeDeArquivo(titulo.NossoNumero) + ParaNomeDeArquivo(titulo.NumeroDocumento)
           + agora.toString(QStringLiteral("ddMMyyyyHHmmss")) + QStringLiteral(".pdf");
}

void GravarArquivo(const TBoletoLayout& layout, const QString& caminho)
{
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        throw EBoletoErro(QStringLiteral("Não foi possível gravar o PDF %1: %2").arg(caminho, arquivo.errorString()));
    GravarPDFRelatorio(layout, arquivo);
    if (!arquivo.commit())
        throw EBoletoErro(QStringLiteral("Não foi possível gravar o PDF %1: %2").arg(caminho, arquivo.errorString()));
}

} // namespace

std::unique_ptr<TBoletoLayout> CriarLayoutBoleto(const TTitulo& titulo)
{
    const QString& banco = titulo.Conta.CodigoBanco;
    if (banco == u"399" && titulo.CobrancaRegistrada == 0)
        return std::make_unique<TBoletoSemRegistro>(titulo);
    if (banco == u"104")
        return std::make_unique<TBoleto104>(titulo);
    if (banco == u"021")
        return std::make_unique<TBoleto021>(titulo);
    return std::make_unique<TBoleto>(titulo);
}

std::unique_ptr<TBoletoLayout> LayoutPreenchido(const TTitulo& titulo)
{
    auto layout = CriarLayoutBoleto(titulo);
    layout->Preencher();
    if (auto* geral = dynamic_cast<TBoleto*>(layout.get()))
        PreencherBlocoQrCode(*geral, titulo);
    return layout;
}

void Visualizar(const TTitulo& titulo)
{
    VisualizarRelatorio(*LayoutPreenchido(titulo));
}

void Imprimir(const TTitulo& titulo)
{
    ImprimirRelatorio(*LayoutPreenchido(titulo));
}

QString GerarPDF(const TTitulo& titulo, const QString& Operacao, const QString& OrigemGeracao, QStringList& MensagemInstrucao)
{
    // Qt reports a temporary folder that does not exist as an empty path, which would put the
    // file in the current folder.
    const QString pasta = QDir::tempPath();
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir())
        throw EBoletoErro(QStringLiteral("A pasta temporária da estação não existe: %1").arg(qEnvironmentVariable("TMPDIR")));
    const QString caminho = QDir(pasta).filePath(NomeArquivoPDF(titulo, localNow()));
    const auto layout = LayoutPreenchido(titulo);
    MensagemInstrucao = layout->txtInstrucoes.Lines;
    if (OrigemGeracao != u"A") {
        const QString impressoraPDF = PrimeiraImpressoraPDF();
        if (!impressoraPDF.isEmpty())
            layout->Impressora = impressoraPDF;
    }
    GravarArquivo(*layout, caminho);
    if (Operacao.startsWith(u'I'))
        ImprimirRelatorio(*layout);
    else if (Operacao.startsWith(u'V'))
        VisualizarRelatorio(*layout);
    return caminho;
}

void GravarPDFBoleto(const TTitulo& titulo, const QString& caminho)
{
    GravarArquivo(*LayoutPreenchido(titulo), caminho);
}

void GravarPDFBoleto(const TTitulo& titulo, QIODevice& destino)
{
    GravarPDFRelatorio(*LayoutPreenchido(titulo), destino);
}

QImage ImagemBoleto(const TTitulo& titulo)
{
    TBoleto geral(titulo);
    geral.Preencher();
    PreencherBlocoQrCode(geral, titulo);
    return ImagemPagina(geral, 0).convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

QImage ImagemFichaCompensacao(const TTitulo& titulo)
{
    const QImage pagina = ImagemBoleto(titulo);
    return pagina.copy(QRect(35, 720, 762 - 35, pagina.height() - 720));
}

} // namespace kavro::slips
