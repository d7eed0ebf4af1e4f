#include "Boleto.h"
#include "Bancos.h"
#include <kavro/payments/BoletoErro.h>
#include "Febraban.h"
#include "Interleaved2de5.h"
#include <kavro/payments/Titulo.h>

#include <platform/core/Clock.h>

#include <QLocale>
#include <QPainter>

namespace kavro::slips {

namespace {

// Where the parts sit on the page and the grid of fields they share, in design pixels.
constexpr double kEsquerda = 37;
constexpr double kLargura = 720;
constexpr double kColunaValores = 530;    // the right-hand column of dates, numbers and values
constexpr double kCabecalho = 28;
constexpr double kLinhas[] = {kCabecalho, 54, 88, 110, 132};
constexpr double kFimInstrucoes = 250;
constexpr double kFimPagador = 300;
constexpr double kLegenda = 302;
constexpr double kCodigoBarras = 318;
const QRectF kMemoInstrucoes(8, 145, 502, 105);
const QRectF kCaixaQrCode(381, 140, 123, 97);
constexpr double kCortes[] = {368, 706};

const QString kFonte = QStringLiteral("Arial");

QString Data(const QDate& data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString Dinheiro(double valor)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(valor, 'f', 2);
}

QString Juntar(const QStringList& partes, const QString& separador)
{
    QStringList preenchidas;
    for (const QString& p : partes)
        if (!p.trimmed().isEmpty())
            preenchidas << p.trimmed();
    return preenchidas.join(separador);
}

QString RuaEBairro(const TEndereco& e)
{
    return Juntar({Juntar({e.Logradouro, e.Numero, e.Complemento}, QStringLiteral(", ")), e.Bairro}, QStringLiteral(" - "));
}

QString CepECidade(const TEndereco& e)
{
    return Juntar({e.CEP.isEmpty() ? QString() : QStringLiteral("CEP ") + e.CEP, Juntar({e.Cidade, e.UF}, QStringLiteral("/"))},
                  QStringLiteral(" - "));
}

QString NomeComDocumento(const TPessoa& pessoa)
{
    const QString documento = pessoa.CNPJCPF.trimmed();
    return documento.isEmpty() ? pessoa.Nome.trimmed()
                               : pessoa.Nome.trimmed() + QStringLiteral(" - CPF/CNPJ: ") + documento;
}

void Texto(QPainter& p, const QRectF& caixa, const QString& texto, double pontos, int alinhamento, bool negrito = false)
{
    p.setFont(FonteProjeto(p, kFonte, pontos, negrito));
    p.drawText(caixa, alinhamento, texto);
}

// A field of the grid: its frame, the caption small at the top and the value under it.
void Campo(QPainter& p, const QRectF& caixa, const QString& rotulo, const QString& valor,
           Qt::Alignment alinhamento = Qt::AlignLeft, bool negrito = false)
{
    p.drawRect(caixa);
    Texto(p, caixa.adjusted(3, 1, -3, 0), rotulo, 5.5, Qt::AlignLeft | Qt::AlignTop);
    Texto(p, caixa.adjusted(3, 8, -4, 0), valor, 7.5, int(alinhamento | Qt::AlignVCenter) | Qt::TextWordWrap, negrito);
}

void LinhaDeCorte(QPainter& p, double y)
{
    p.save();
    QPen tracejado(Qt::black, 0.6, Qt::DashLine);
    p.setPen(tracejado);
    p.drawLine(QPointF(kEsquerda, y), QPointF(kEsquerda + kLargura, y));
    p.restore();
    Texto(p, QRectF(kEsquerda, y - 11, kLargura, 10), QStringLiteral("Corte na linha pontilhada"), 5.5,
          Qt::AlignRight | Qt::AlignBottom);
}

} // namespace

// What the fields print, computed once by Preencher.
struct TBoletoLayout::TValores {
    QString banco;
    QString numeroBanco;
    QString codigoBarras;
    QString linhaDigitavel;
    QString nossoNumero;
    QString agenciaCodigo;
    QString localPagamento;
    QString dataProcessamento;
};

TBoletoLayout::TBoletoLayout(const TTitulo& titulo)
    : titulo_(titulo)
{
    QRSubDetail1 = {QStringLiteral("QRSubDetail1"), QRectF(kEsquerda, 24, kLargura, 340)};
    QRFichaRegistro = {QStringLiteral("QRFichaRegistro"), QRectF(kEsquerda, 374, kLargura, 318)};
    bandDetalhe = {QStringLiteral("bandDetalhe"), QRectF(kEsquerda, 720, kLargura, 372)};
    for (TQRMemo* memo : {&txtInstrucoes, &txtInstrucoes2, &txtInstrucoes3}) {
        memo->Caixa = kMemoInstrucoes;
        memo->FontName = kFonte;
        memo->FontSize = 7;
    }
}

TBoletoLayout::~TBoletoLayout() = default;

void TBoletoLayout::Preencher()
{
    const TTitulo& t = titulo_;
    const auto banco = BancoDoTitulo(t);
    if (t.Beneficiario.Nome.trimmed().isEmpty())
        throw EBoletoErro(QStringLiteral("Título sem nome do beneficiário."));
    if (t.Pagador.Nome.trimmed().isEmpty())
        throw EBoletoErro(QStringLiteral("Título sem nome do pagador."));

    auto v = std::make_unique<TValores>();
    v->banco = banco->Nome();
    v->numeroBanco = banco->NumeroComDigito();
    v->codigoBarras = febraban::MontarCodigoBarras(banco->Numero(), t.Vencimento, t.ValorDocumento, banco->CampoLivre(t));
    v->linhaDigitavel = febraban::LinhaDigitavel(v->codigoBarras);
    v->nossoNumero = banco->NossoNumeroImpresso(t);
    v->agenciaCodigo = banco->AgenciaCodigoBeneficiario(t);
    v->localPagamento = t.LocalPagamento.trimmed().isEmpty() ? banco->LocalPagamentoPadrao() : t.LocalPagamento.trimmed();
    v->dataProcessamento = Data(t.DataProcessamento.isValid() ? t.DataProcessamento : localNow().date());
    for (TQRMemo* memo : {&txtInstrucoes, &txtInstrucoes2, &txtInstrucoes3})
        memo->Lines = t.Instrucoes;
    valores_ = std::move(v);
}

bool TBoletoLayout::ImprimeFichaRegistro() const
{
    return TemFichaRegistro() && titulo_.ImprimeFichaRegistro == TSimNao::tSim;
}

const QString& TBoletoLayout::CodigoBarras() const
{
    if (!valores_)
        throw EBoletoErro(QStringLiteral("Boleto ainda não preenchido."));
    return valores_->codigoBarras;
}

const QString& TBoletoLayout::LinhaDigitavel() const
{
    if (!valores_)
        throw EBoletoErro(QStringLiteral("Boleto ainda não preenchido."));
    return valores_->linhaDigitavel;
}

void TBoletoLayout::DesenharPagina(QPainter& p, int pagina) const
{
    if (!valores_)
        throw EBoletoErro(QStringLiteral("Boleto ainda não preenchido."));
    if (pagina != 0)
        return;
    p.setPen(QPen(Qt::black, 0.6));
    DesenharParte(p, TParteBoleto::Recibo);
    LinhaDeCorte(p, kCortes[0]);
    if (ImprimeFichaRegistro())
        DesenharParte(p, TParteBoleto::FichaRegistro);
    LinhaDeCorte(p, kCortes[1]);
    DesenharParte(p, TParteBoleto::Compensacao);
}

void TBoletoLayout::DesenharParte(QPainter& p, TParteBoleto parte) const
{
    const TQRBand& banda = parte == TParteBoleto::Recibo          ? QRSubDetail1
                           : parte == TParteBoleto::FichaRegistro ? QRFichaRegistro
                                                                  : bandDetalhe;
    const TQRMemo& memo = parte == TParteBoleto::Recibo          ? txtInstrucoes
                          : parte == TParteBoleto::FichaRegistro ? txtInstrucoes2
                                                                 : txtInstrucoes3;
    const TTitulo& t = titulo_;
    const TValores& v = *valores_;
    const double w = kLargura;
    const double c = kColunaValores;
    const double* y = kLinhas;

    p.save();
    p.translate(banda.Area.topLeft());

    // Header: bank, bank number with its digit, digitable line.
    Texto(p, QRectF(0, 0, 148, kCabecalho - 2), v.banco, 10, Qt::AlignLeft | Qt::AlignBottom, true);
    p.drawLine(QPointF(150, 6), QPointF(150, kCabecalho));
    p.drawLine(QPointF(225, 6), QPointF(225, kCabecalho));
    Texto(p, QRectF(150, 0, 75, kCabecalho - 1), v.numeroBanco, 14, Qt::AlignCenter | Qt::AlignBottom, true);
    Texto(p, QRectF(230, 0, w - 230, kCabecalho - 3), v.linhaDigitavel, 10.5, Qt::AlignRight | Qt::AlignBottom, true);
    p.save();
    p.setPen(QPen(Qt::black, 1.6));
    p.drawLine(QPointF(0, kCabecalho), QPointF(w, kCabecalho));
    p.restore();

    Campo(p, QRectF(0, y[0], c, y[1] - y[0]), QStringLiteral("Local de pagamento"), v.localPagamento);
    Campo(p, QRectF(c, y[0], w - c, y[1] - y[0]), QStringLiteral("Vencimento"), Data(t.Vencimento), Qt::AlignRight, true);

    Campo(p, QRectF(0, y[1], c, y[2] - y[1]), QStringLiteral("Beneficiário"),
          NomeComDocumento(t.Beneficiario) + u'\n'
              + Juntar({RuaEBairro(t.Beneficiario.Endereco), CepECidade(t.Beneficiario.Endereco)}, QStringLiteral(" - ")));
    Campo(p, QRectF(c, y[1], w - c, y[2] - y[1]), QStringLiteral("Agência/Código do Beneficiário"), v.agenciaCodigo,
          Qt::AlignRight);

    const double h3 = y[3] - y[2];
    Campo(p, QRectF(0, y[2], 105, h3), QStringLiteral("Data do documento"), Data(t.DataDocumento));
    Campo(p, QRectF(105, y[2], 130, h3), QStringLiteral("Nº do documento"), t.NumeroDocumento);
    Campo(p, QRectF(235, y[2], 75, h3), QStringLiteral("Espécie doc."), t.EspecieDoc);
    Campo(p, QRectF(310, y[2], 55, h3), QStringLiteral("Aceite"), t.Aceite);
    Campo(p, QRectF(365, y[2], c - 365, h3), QStringLiteral("Data processamento"), v.dataProcessamento);
    Campo(p, QRectF(c, y[2], w - c, h3), QStringLiteral("Nosso número"), v.nossoNumero, Qt::AlignRight);

    const double h4 = y[4] - y[3];
    Campo(p, QRectF(0, y[3], 105, h4), QStringLiteral("Uso do banco"), QString());
    Campo(p, QRectF(105, y[3], 75, h4), QStringLiteral("Carteira"), t.Carteira);
    Campo(p, QRectF(180, y[3], 55, h4), QStringLiteral("Espécie"), QStringLiteral("R$"));
    Campo(p, QRectF(235, y[3], 130, h4), QStringLiteral("Quantidade"), QString());
    Campo(p, QRectF(365, y[3], c - 365, h4), QStringLiteral("Valor"), QString());
    Campo(p, QRectF(c, y[3], w - c, h4), QStringLiteral("(=) Valor do documento"), Dinheiro(t.ValorDocumento),
          Qt::AlignRight, true);

    // Instructions on the left, the payer's deductions and additions on the right.
    p.drawRect(QRectF(0, y[4], c, kFimInstrucoes - y[4]));
    Texto(p, QRectF(3, y[4] + 1, c - 6, 10), QStringLiteral("Instruções (texto de responsabilidade do beneficiário)"), 5.5,
          Qt::AlignLeft | Qt::AlignTop);
    DesenharMemo(p, QPointF(0, 0), memo);
    if (const TQRImage* imagem = ImagemDaParte(parte))
        DesenharImagem(p, QPointF(0, 0), *imagem);
    const QString valores[] = {QStringLiteral("(-) Desconto / Abatimento"), QStringLiteral("(-) Outras deduções"),
                               QStringLiteral("(+) Mora / Multa"), QStringLiteral("(+) Outros acréscimos"),
                               QStringLiteral("(=) Valor cobrado")};
    const double hValor = (kFimInstrucoes - y[4]) / 5;
    for (int i = 0; i < 5; ++i)
        Campo(p, QRectF(c, y[4] + i * hValor, w - c, hValor), valores[i], QString());

    // Payer.
    p.drawRect(QRectF(0, kFimInstrucoes, w, kFimPagador - kFimInstrucoes));
    Texto(p, QRectF(3, kFimInstrucoes + 1, 100, 10), QStringLiteral("Pagador"), 5.5, Qt::AlignLeft | Qt::AlignTop);
    const TEndereco& e = t.Pagador.Endereco;
    const QString pagador = NomeComDocumento(t.Pagador) + u'\n' + RuaEBairro(e) + u'\n' + CepECidade(e);
    Texto(p, QRectF(40, kFimInstrucoes + 3, w - 50, kFimPagador - kFimInstrucoes - 4), pagador, 7.5,
          Qt::AlignLeft | Qt::AlignTop);

    const QRectF legenda(0, kLegenda, w, 12);
    switch (parte) {
    case TParteBoleto::Compensacao:
        Texto(p, legenda, QStringLiteral("Autenticação mecânica - Ficha de Compensação"), 6.5, Qt::AlignRight | Qt::AlignTop);
        DesenharInterleaved2de5(p, QPointF(8, kCodigoBarras), v.codigoBarras);
        break;
    case TParteBoleto::FichaRegistro:
        Texto(p, legenda, QStringLiteral("Ficha de Registro"), 7, Qt::AlignRight | Qt::AlignTop, true);
        break;
    case TParteBoleto::Recibo: {
        Texto(p, legenda, QStringLiteral("Autenticação mecânica"), 6.5, Qt::AlignLeft | Qt::AlignTop);
        Texto(p, legenda, QStringLiteral("Recibo do Pagador"), 7, Qt::AlignRight | Qt::AlignTop, true);
        const QStringList aviso = AvisoNoRecibo();
        if (!aviso.isEmpty())
            Texto(p, QRectF(0, kLegenda + 14, w, 22), aviso.join(u'\n'), 6, Qt::AlignLeft | Qt::AlignTop);
        break;
    }
    }
    p.restore();
}

TBoleto::TBoleto(const TTitulo& titulo)
    : TBoletoLayout(titulo)
{
    for (TQRImage* imagem : {&ImgQRCode, &ImgQRCode2, &ImgQRCode3}) {
        imagem->Caixa = kCaixaQrCode;
        imagem->Stretch = true;
        imagem->Enabled = false;
    }
}

const TQRImage* TBoleto::ImagemDaParte(TParteBoleto parte) const
{
    switch (parte) {
    case TParteBoleto::Recibo:
        return &ImgQRCode;
    case TParteBoleto::FichaRegistro:
        return &ImgQRCode2;
    case TParteBoleto::Compensacao:
        return &ImgQRCode3;
    }
    return nullptr;
}

QStringList TBoleto104::AvisoNoRecibo() const
{
    return {QStringLiteral("SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios) - Para pessoas com "
                           "deficiência auditiva ou de fala: 0800 726 2492"),
            QStringLiteral("Ouvidoria: 0800 725 7474 - caixa.gov.br")};
}

} // namespace kavro::slips
