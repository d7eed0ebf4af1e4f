/*
 * Lays out one title as a single page of up to three stacked parts and draws it. Preencher turns
 * the title and its bank's rules into a private set of frames and fitted texts, measured from a
 * part's own top left corner. The same set serves each printed part, and TextosDaPagina or
 * DesenharParte shifts it to where that part's band lies on the page. Instructions are the
 * exception: they are wrapped again on each call from the part's memo, so a change to the memo's
 * box or font after Preencher still counts. Preencher must run before the bar code, the texts, the
 * fit check or the drawing are asked for; until then these raise EBoletoErro.
 */
#include "Boleto.h"
#include "Bancos.h"
#include <kavro/payments/BoletoErro.h>
#include "Febraban.h"
#include "Interleaved2de5.h"
#include <kavro/payments/Titulo.h>

#include <platform/core/Clock.h>

#include <QLocale>
#include <QPainter>
#include <QPen>

namespace kavro::slips {

namespace {

// Where the parts sit on the page and the grid of fields they share, in design pixels.
constexpr double kEsquerda = 37;
constexpr double kLargura = 720;
constexpr double kColunaValores = 530;    // the right-hand column of dates, numbers and values
constexpr double kCabecalho = 28;
// Tops of the grid's rows, measured from the top of a part. Neighbours give the row heights: 26,
// 34, 22 and 22. The last entry, 132, is where the instructions block begins.
constexpr double kLinhas[] = {kCabecalho, 54, 88, 110, 132};
constexpr double kFimInstrucoes = 250;
constexpr double kSacadorAvalista = 292;  // the guarantor's row at the foot of the payer's block
constexpr double kFimPagador = 306;
constexpr double kLegenda = 308;
constexpr double kCodigoBarras = 322;
// Ends at 145 + 105 = 250, which is kFimInstrucoes, so a memo that fits this box stays above the
// payer's block.
const QRectF kMemoInstrucoes(8, 145, 502, 105);
// Lies over the right end of the memo's box: the memo runs from x = 8 to 510 and the picture
// starts at 381. Whoever shows a picture must narrow the memo to at most 381 - 8 = 373, or text
// and picture overlap.
const QRectF kCaixaQrCode(381, 140, 123, 97);
// In page coordinates, unlike the constants above. Each falls in the gap between two bands: 368
// between 364 and 374, 706 between 692 and 720. Moving a band in the constructor means checking
// these too.
constexpr double kCortes[] = {368, 706};

const QString kFonte = QStringLiteral("Arial");

// Sizes of the texts: a field's value from its usual size down to the smallest a payer still
// reads; captions and fixed texts at one size.
constexpr TTamanhos kValor{7.5, 6};
// The narrow boxes of the document's row (its number, species, dates) go down to the
// captions' size before a number is refused.
constexpr TTamanhos kValorEstreito{7.5, 5.5};
// Equal limits leave Encaixar a single size to try, so a caption never shrinks.
constexpr TTamanhos kRotulo{5.5, 5.5};

QString Data(const QDate& data)
{
    // An invalid date becomes an empty text, which leaves its field blank instead of raising.
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Joins only the parts that hold something, so a missing one leaves no stray separator: "Rua A",
// "" and "Sala 2" with ", " give "Rua A, Sala 2".
QString Juntar(const QStringList& partes, const QString& separador)
{
    QStringList preenchidas;
    for (const QString& p : partes)
        if (!p.trimmed().isEmpty())
            preenchidas << p.trimmed();
    return preenchidas.join(separador);
}

TLinhaCampo RuaEBairro(const TEndereco& e)
{
    // The result is one cuttable piece even when the address is blank. Preencher relies on that
    // when it reads element 0 without checking the size.
    return {Cortavel(Juntar({Juntar({e.Logradouro, e.Numero, e.Complemento}, QStringLiteral(", ")), e.Bairro},
                            QStringLiteral(" - ")))};
}

// "CEP 01310-100 - São Paulo/SP": the CEP whole, the city cut if need be.
TLinhaCampo CepECidade(const TEndereco& e)
{
    const QString cidade = Juntar({e.Cidade, e.UF}, QStringLiteral("/"));
    if (e.CEP.trimmed().isEmpty())
        return {Cortavel(cidade)};
    if (cidade.isEmpty())
        return {Inteiro(QStringLiteral("CEP ") + e.CEP.trimmed())};
    // The " - " belongs to the cuttable piece, so it shares the city's fate when space runs out
    // and the CEP stays untouched.
    return {Inteiro(QStringLiteral("CEP ") + e.CEP.trimmed()), Cortavel(QStringLiteral(" - ") + cidade)};
}

// The name, cut if need be, and the CPF/CNPJ whole after it.
TLinhaCampo NomeComDocumento(const QString& nome, const QString& cnpjCpf)
{
    const QString documento = cnpjCpf.trimmed();
    // Without a document the label is left out too, so no bare "CPF/CNPJ:" is printed. With both
    // values blank the line is empty and Encaixar drops it.
    if (documento.isEmpty())
        return {Cortavel(nome.trimmed())};
    return {Cortavel(nome.trimmed()), Inteiro(QStringLiteral(" - CPF/CNPJ: ") + documento)};
}

// A fixed text (caption, legend) in its box at one size.
TTextoImpresso Fixo(const QString& campo, const QString& texto, const QRectF& caixa, double pontos,
                    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignTop, bool negrito = false)
{
    // The text is one whole piece at one size, so it can be neither wrapped, cut nor shrunk. A
    // caption too wide or too tall for its box makes Encaixar raise; check the box when changing a
    // caption.
    return Encaixar(campo, {{Inteiro(texto)}}, caixa, {pontos, pontos}, negrito, alinhamento);
}

// A field of the grid: the caption small at the top, the value under it.
QRectF CaixaDoRotulo(const QRectF& campo)
{
    return QRectF(campo.left() + 2, campo.top() + 0.5, campo.width() - 4, 9);
}

QRectF CaixaDoValor(const QRectF& campo)
{
    // Starts 8.5 below the top of the field and stops 0.5 above its bottom. A row 22 high
    // therefore leaves 13 for the value, and the 34 of the payee's row leaves 25 for its two
    // lines.
    return QRectF(campo.left() + 3, campo.top() + 8.5, campo.width() - 7, campo.height() - 9);
}

// One cell of the grid. The caption also names the field in error messages. The alignment is
// horizontal only, since Preencher adds the vertical centring, and an empty value gives a cell
// with just its frame and caption.
struct TCampoGrade {
    QRectF caixa;
    QString rotulo;
    std::vector<TLinhaCampo> valor;
    Qt::Alignment alinhamento = Qt::AlignLeft;
    bool negrito = false;
    TTamanhos tamanhos = kValor;
};

} // namespace

// What the page prints, computed once by Preencher.
struct TBoletoLayout::TValores {
    // Source of both the drawn bars and the digitable line, so the two cannot disagree.
    QString codigoBarras;
    QString linhaDigitavel;
    std::vector<QRectF> quadros;        // the frames of the fields, in the band
    std::vector<TTextoImpresso> textos; // every text the parts share, fitted, in the band
};

// Only a reference to the title is kept, so the title must outlive the layout.
// ImprimeFichaRegistro reads it again on each call, while the fitted texts keep the values they
// had at Preencher.
TBoletoLayout::TBoletoLayout(const TTitulo& titulo)
    : titulo_(titulo)
{
    // The bands cover 24 to 364, 374 to 692 and 720 to 1092 down the page. Only their top left
    // corners are used here, to shift the shared grid.
    QRSubDetail1 = {QStringLiteral("QRSubDetail1"), QRectF(kEsquerda, 24, kLargura, 340)};
    QRFichaRegistro = {QStringLiteral("QRFichaRegistro"), QRectF(kEsquerda, 374, kLargura, 318)};
    bandDetalhe = {QStringLiteral("bandDetalhe"), QRectF(kEsquerda, 720, kLargura, 372)};
    // Box and font are set here and not in Preencher, which replaces only the lines. A memo
    // narrowed for a picture therefore keeps its width if the slip is filled again.
    for (TQRMemo* memo : {&txtInstrucoes, &txtInstrucoes2, &txtInstrucoes3}) {
        memo->Caixa = kMemoInstrucoes;
        memo->FontName = kFonte;
        memo->FontSize = 7;
    }
}

// Defined here because TValores is incomplete in the header, and the unique_ptr needs the full
// type to delete it.
TBoletoLayout::~TBoletoLayout() = default;

// Works on a local TValores and stores it only at the end. If a bank rule or a field raises on the
// way, valores_ stays as it was: null on a first call, or the previous result on a later one.
void TBoletoLayout::Preencher()
{
    const TTitulo& t = titulo_;
    const auto banco = BancoDoTitulo(t);
    if (t.Beneficiario.Nome.trimmed().isEmpty())
        throw EBoletoErro(QStringLiteral("Título sem nome do beneficiário."));
    if (t.Pagador.Nome.trimmed().isEmpty())
        throw EBoletoErro(QStringLiteral("Título sem nome do pagador."));

    auto v = std::make_unique<TValores>();
    // The amount becomes cents here, once: the printed field and the bar code both use them.
    const qint64 centavos = t.ValorEmCentavos();
    // The bank supplies its free field and may raise for a title that lacks what it needs. The bar
    // code has to come first because the digitable line is derived from it.
    v->codigoBarras = febraban::MontarCodigoBarras(banco->Numero(), t.Vencimento, centavos, banco->CampoLivre(t));
    v->linhaDigitavel = febraban::LinhaDigitavel(v->codigoBarras);
    const QString localPagamento =
        t.LocalPagamento.trimmed().isEmpty() ? banco->LocalPagamentoPadrao() : t.LocalPagamento.trimmed();
    // A title without a processing date gets today's. It is read once here, so drawing the same
    // filled slip on a later day prints the same date.
    const QString dataProcessamento = Data(t.DataProcessamento.isValid() ? t.DataProcessamento : localNow().date());

    const double w = kLargura;
    const double c = kColunaValores;
    const double* y = kLinhas;
    auto& textos = v->textos;

    // Header: bank, bank number with its digit, digitable line.
    textos.push_back(Encaixar(QStringLiteral("Banco"), {{Cortavel(banco->Nome())}}, QRectF(0, 1, 148, kCabecalho - 3),
                              {10, 7}, true, Qt::AlignLeft | Qt::AlignBottom));
    textos.push_back(Encaixar(QStringLiteral("Número do banco"), {{Inteiro(banco->NumeroComDigito())}},
                              QRectF(151, 1, 73, kCabecalho - 2), {14, 10}, true, Qt::AlignHCenter | Qt::AlignBottom));
    // Passed as a whole piece: the line shrinks from 10.5 to 8 points and then raises, because a
    // cut digitable line could not be paid.
    textos.push_back(Encaixar(QStringLiteral("Linha digitável"), {{Inteiro(v->linhaDigitavel)}},
                              QRectF(230, 1, w - 230, kCabecalho - 3), {10.5, 8}, true, Qt::AlignRight | Qt::AlignBottom));

    const double h3 = y[3] - y[2];
    const double h4 = y[4] - y[3];
    const TEndereco& eb = t.Beneficiario.Endereco;
    TLinhaCampo enderecoBeneficiario = RuaEBairro(eb);
    const TLinhaCampo cep = CepECidade(eb);
    // The separator goes in only when both sides have text, giving for example "Rua A, 10 - Centro
    // - CEP 01310-100 - São Paulo/SP". CepECidade returns one empty piece when it has nothing, so
    // the text has to be tested, not just the size.
    if (!enderecoBeneficiario[0].texto.isEmpty() && !cep.empty() && !cep[0].texto.isEmpty())
        enderecoBeneficiario.push_back(Cortavel(QStringLiteral(" - ")));
    enderecoBeneficiario.insert(enderecoBeneficiario.end(), cep.begin(), cep.end());
    // Values marked Inteiro are never cut: if they do not fit at the smallest size, Encaixar
    // raises with the caption as the field's name. Those marked Cortavel may end in an ellipsis.
    // The cells of a row must share edges, as in 0, 105, 235, 310, 365, 530 and 720 for the
    // document's row.
    const std::vector<TCampoGrade> campos = {
        {QRectF(0, y[0], c, y[1] - y[0]), QStringLiteral("Local de pagamento"), {{Cortavel(localPagamento)}}},
        {QRectF(c, y[0], w - c, y[1] - y[0]), QStringLiteral("Vencimento"), {{Inteiro(Data(t.Vencimento))}},
         Qt::AlignRight, true},
        {QRectF(0, y[1], c, y[2] - y[1]), QStringLiteral("Beneficiário"),
         {NomeComDocumento(t.Beneficiario.Nome, t.Beneficiario.CNPJCPF), enderecoBeneficiario}},
        {QRectF(c, y[1], w - c, y[2] - y[1]), QStringLiteral("Agência/Código do Beneficiário"),
         {{Inteiro(banco->AgenciaCodigoBeneficiario(t))}}, Qt::AlignRight},
        {QRectF(0, y[2], 105, h3), QStringLiteral("Data do documento"), {{Inteiro(Data(t.DataDocumento))}}},
        {QRectF(105, y[2], 130, h3), QStringLiteral("Nº do documento"), {{Inteiro(t.NumeroDocumento.trimmed())}},
         Qt::AlignLeft, false, kValorEstreito},
        {QRectF(235, y[2], 75, h3), QStringLiteral("Espécie doc."), {{Inteiro(t.EspecieDoc.trimmed())}}, Qt::AlignLeft, false,
         kValorEstreito},
        {QRectF(310, y[2], 55, h3), QStringLiteral("Aceite"), {{Inteiro(t.Aceite.trimmed())}}, Qt::AlignLeft, false,
         kValorEstreito},
        {QRectF(365, y[2], c - 365, h3), QStringLiteral("Data processamento"), {{Inteiro(dataProcessamento)}}},
        {QRectF(c, y[2], w - c, h3), QStringLiteral("Nosso número"), {{Inteiro(banco->NossoNumeroImpresso(t))}},
         Qt::AlignRight},
        {QRectF(0, y[3], 105, h4), QStringLiteral("Uso do banco"), {}},
        {QRectF(105, y[3], 75, h4), QStringLiteral("Carteira"), {{Inteiro(t.Carteira.trimmed())}}, Qt::AlignLeft, false,
         kValorEstreito},
        {QRectF(180, y[3], 55, h4), QStringLiteral("Espécie"), {{Inteiro(QStringLiteral("R$"))}}},
        {QRectF(235, y[3], 130, h4), QStringLiteral("Quantidade"), {}},
        {QRectF(365, y[3], c - 365, h4), QStringLiteral("Valor"), {}},
        {QRectF(c, y[3], w - c, h4), QStringLiteral("(=) Valor do documento"),
         {{Inteiro(febraban::CentavosImpressos(centavos))}}, Qt::AlignRight, true},
    };
    // A cell with no value yields a text without lines, which DesenharTexto skips, so "Quantidade"
    // prints just its caption.
    for (const TCampoGrade& campo : campos) {
        v->quadros.push_back(campo.caixa);
        textos.push_back(Fixo(campo.rotulo, campo.rotulo, CaixaDoRotulo(campo.caixa), kRotulo.maior));
        textos.push_back(Encaixar(campo.rotulo, campo.valor, CaixaDoValor(campo.caixa), campo.tamanhos, campo.negrito,
                                  campo.alinhamento | Qt::AlignVCenter));
    }

    // Instructions on the left (their memo is fitted when the page is drawn, once the QR block
    // has set its width), the payer's deductions and additions on the right.
    v->quadros.push_back(QRectF(0, y[4], c, kFimInstrucoes - y[4]));
    textos.push_back(Fixo(QStringLiteral("Instruções"), QStringLiteral("Instruções (texto de responsabilidade do beneficiário)"),
                          QRectF(3, y[4] + 1, c - 6, 9), kRotulo.maior));
    const QString valores[] = {QStringLiteral("(-) Desconto / Abatimento"), QStringLiteral("(-) Outras deduções"),
                               QStringLiteral("(+) Mora / Multa"), QStringLiteral("(+) Outros acréscimos"),
                               QStringLiteral("(=) Valor cobrado")};
    // Five equal cells fill the height of the instructions block: (250 - 132) / 5 = 23.6 each. The
    // 5 must match the number of captions in the array and the loop's limit.
    const double hValor = (kFimInstrucoes - y[4]) / 5;
    for (int i = 0; i < 5; ++i) {
        const QRectF caixa(c, y[4] + i * hValor, w - c, hValor);
        v->quadros.push_back(caixa);
        textos.push_back(Fixo(valores[i], valores[i], CaixaDoRotulo(caixa), kRotulo.maior));
    }

    // Payer, and at the foot of the block the guarantor and the bank's write-off code.
    v->quadros.push_back(QRectF(0, kFimInstrucoes, w, kFimPagador - kFimInstrucoes));
    v->quadros.push_back(QRectF(c, kSacadorAvalista, w - c, kFimPagador - kSacadorAvalista));
    textos.push_back(Fixo(QStringLiteral("Pagador"), QStringLiteral("Pagador"), QRectF(3, kFimInstrucoes + 1, 35, 9),
                          kRotulo.maior));
    const TEndereco& e = t.Pagador.Endereco;
    // The box runs from 252 to 291, just above the guarantor's row. Encaixar drops blank lines, so
    // a payer without an address prints only the name, and the spare height can go to wrapping a
    // long one.
    textos.push_back(Encaixar(QStringLiteral("Pagador"),
                              {NomeComDocumento(t.Pagador.Nome, t.Pagador.CNPJCPF), RuaEBairro(e), CepECidade(e)},
                              QRectF(40, kFimInstrucoes + 2, w - 50, kSacadorAvalista - kFimInstrucoes - 3), kValor));
    textos.push_back(Fixo(QStringLiteral("Sacador/Avalista"), QStringLiteral("Sacador/Avalista"),
                          QRectF(3, kSacadorAvalista + 0.5, 60, 9), kRotulo.maior));
    // A title without a guarantor gives an empty line here, so only the caption is printed and
    // nothing is raised.
    textos.push_back(Encaixar(QStringLiteral("Sacador/Avalista"),
                              {NomeComDocumento(t.SacadorAvalista.Nome, t.SacadorAvalista.CNPJCPF)},
                              QRectF(64, kSacadorAvalista + 1, c - 68, kFimPagador - kSacadorAvalista - 2), {7, 6}, false,
                              Qt::AlignLeft | Qt::AlignVCenter));
    textos.push_back(Fixo(QStringLiteral("Código de baixa"), QStringLiteral("Código de baixa"),
                          CaixaDoRotulo(QRectF(c, kSacadorAvalista, w - c, kFimPagador - kSacadorAvalista)),
                          kRotulo.maior));

    // All three memos get the text, even that of a registration copy that is not printed. Whether
    // it fits is not checked here, because the boxes may still be narrowed; ConferirEncaixe and
    // the drawing do that.
    for (TQRMemo* memo : {&txtInstrucoes, &txtInstrucoes2, &txtInstrucoes3})
        memo->Lines = t.Instrucoes;
    valores_ = std::move(v);
}

bool TBoletoLayout::ImprimeFichaRegistro() const
{
    return TemFichaRegistro() && titulo_.ImprimeFichaRegistro == TSimNao::tSim;
}

// The reference points into valores_, so it holds only until the next successful Preencher or the
// end of the layout.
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

// Goes from the top of the page down. Checking, collecting texts and drawing all take their parts
// from here, so a registration copy that is not printed cannot raise for instructions that do not
// fit.
std::vector<TParteBoleto> TBoletoLayout::PartesImpressas() const
{
    if (ImprimeFichaRegistro())
        return {TParteBoleto::Recibo, TParteBoleto::FichaRegistro, TParteBoleto::Compensacao};
    return {TParteBoleto::Recibo, TParteBoleto::Compensacao};
}

const TQRBand& TBoletoLayout::BandaDaParte(TParteBoleto parte) const
{
    return parte == TParteBoleto::Recibo ? QRSubDetail1 : parte == TParteBoleto::FichaRegistro ? QRFichaRegistro : bandDetalhe;
}

const TQRMemo& TBoletoLayout::MemoDaParte(TParteBoleto parte) const
{
    return parte == TParteBoleto::Recibo ? txtInstrucoes : parte == TParteBoleto::FichaRegistro ? txtInstrucoes2 : txtInstrucoes3;
}

TTextoImpresso TBoletoLayout::InstrucoesDaParte(TParteBoleto parte) const
{
    const TQRMemo& memo = MemoDaParte(parte);
    // Wrapped anew on each call from the memo's present box and font. A result kept from before a
    // picture narrowed the box would print text under it.
    const TLinhasQuebradas quebradas = QuebrarLinhas(QStringLiteral("Instruções"), memo.Lines, memo.Caixa, memo.FontName, memo.FontSize);
    // Compares printed lines, not those of the title: two long instructions that wrap to 13 lines
    // fail where 12 fit. Both counts go into the message, so the user can see how much to shorten.
    if (quebradas.texto.linhas.size() > quebradas.cabem) {
        // ImagemDaParte is null for layouts without pictures, so it is tested before Enabled is
        // read. The flag only adds the words about the QR code to the message.
        const bool aoLadoDoQr = ImagemDaParte(parte) && ImagemDaParte(parte)->Enabled;
        throw EBoletoErro(QStringLiteral("As instruções do título não cabem no boleto: %1 linha(s) informada(s) ocupam %2 "
                                         "linha(s) impressa(s) e cabem %3 em letra de %4 pt%5. Encurte ou junte as "
                                         "instruções.")
                              .arg(memo.Lines.size())
                              .arg(quebradas.texto.linhas.size())
                              .arg(quebradas.cabem)
                              .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(memo.FontSize))
                              .arg(aoLadoDoQr ? QStringLiteral(" ao lado do QR code do PIX") : QString()));
    }
    return quebradas.texto;
}

void TBoletoLayout::ConferirEncaixe() const
{
    if (!valores_)
        throw EBoletoErro(QStringLiteral("Boleto ainda não preenchido."));
    // Only the exception matters; the wrapped text is discarded. The first part that does not fit
    // ends the check.
    for (TParteBoleto parte : PartesImpressas())
        (void)InstrucoesDaParte(parte);
}

std::vector<TTextoImpresso> TBoletoLayout::TextosDaParte(TParteBoleto parte) const
{
    // Copies the shared texts, since each part adds its own instructions and legends. There is no
    // check for null here: the caller, TextosDaPagina, has already made it.
    std::vector<TTextoImpresso> textos = valores_->textos;
    textos.push_back(InstrucoesDaParte(parte));
    const double w = kLargura;
    const QRectF legenda(0, kLegenda, w, 11);
    switch (parte) {
    case TParteBoleto::Compensacao:
        textos.push_back(Fixo(QStringLiteral("Autenticação mecânica"), QStringLiteral("Autenticação mecânica - Ficha de Compensação"),
                              legenda, 6.5, Qt::AlignRight | Qt::AlignTop));
        break;
    case TParteBoleto::FichaRegistro:
        textos.push_back(Fixo(QStringLiteral("Ficha de Registro"), QStringLiteral("Ficha de Registro"), legenda, 7,
                              Qt::AlignRight | Qt::AlignTop, true));
        break;
    case TParteBoleto::Recibo: {
        textos.push_back(Fixo(QStringLiteral("Autenticação mecânica"), QStringLiteral("Autenticação mecânica"),
                              QRectF(0, kLegenda, 200, 11), 6.5));
        textos.push_back(Fixo(QStringLiteral("Recibo do Pagador"), QStringLiteral("Recibo do Pagador"),
                              QRectF(w - 200, kLegenda, 200, 11), 7, Qt::AlignRight | Qt::AlignTop, true));
        const QStringList aviso = AvisoNoRecibo();
        if (!aviso.isEmpty()) {
            std::vector<TLinhaCampo> linhas;
            for (const QString& l : aviso)
                linhas.push_back({Inteiro(l)});
            // The notice starts at 308 + 13 = 321, a height that in the compensation slip belongs
            // to the bar code, so it can be used only on the receipt. Each line is whole and has
            // one size, so a notice that is too long raises.
            textos.push_back(Encaixar(QStringLiteral("Aviso do banco"), linhas, QRectF(0, kLegenda + 13, w, 20), {6, 6}));
        }
        break;
    }
    }
    return textos;
}

std::vector<TTextoImpresso> TBoletoLayout::TextosDaPagina() const
{
    if (!valores_)
        throw EBoletoErro(QStringLiteral("Boleto ainda não preenchido."));
    std::vector<TTextoImpresso> pagina;
    // Each text is taken by value because its box is moved from band to page coordinates. The
    // payee's code box, at (533, 62.5) in the band, lands at (570, 782.5) on the compensation
    // slip.
    for (TParteBoleto parte : PartesImpressas())
        for (TTextoImpresso texto : TextosDaParte(parte)) {
            texto.caixa.translate(BandaDaParte(parte).Area.topLeft());
            pagina.push_back(std::move(texto));
        }
    // These boxes are already in page coordinates, so they are added after the shift. Each ends
    // one pixel above its cut line.
    for (double corte : kCortes)
        pagina.push_back(Fixo(QStringLiteral("Corte"), QStringLiteral("Corte na linha pontilhada"),
                              QRectF(kEsquerda, corte - 10, kLargura, 9), 5.5, Qt::AlignRight | Qt::AlignBottom));
    return pagina;
}

void TBoletoLayout::DesenharPagina(QPainter& p, int pagina) const
{
    if (!valores_)
        throw EBoletoErro(QStringLiteral("Boleto ainda não preenchido."));
    // The slip has one page, numbered from 0; any other number draws nothing.
    if (pagina != 0)
        return;
    // Every text first, so that a title whose instructions do not fit draws nothing.
    const std::vector<TTextoImpresso> textos = TextosDaPagina();
    // This pen draws the thin lines and frames of the parts and also the texts at the end. Steps
    // that need another pen restore it afterwards.
    p.setPen(QPen(Qt::black, 0.6));
    for (TParteBoleto parte : PartesImpressas())
        DesenharParte(p, parte);
    for (double corte : kCortes) {
        p.save();
        p.setPen(QPen(Qt::black, 0.6, Qt::DashLine));
        p.drawLine(QPointF(kEsquerda, corte), QPointF(kEsquerda + kLargura, corte));
        p.restore();
    }
    // The texts already carry page coordinates, so the painter must be back at its original
    // position here. That is why DesenharParte undoes its own shift.
    for (const TTextoImpresso& texto : textos)
        DesenharTexto(p, texto);
}

// Draws lines, picture and bars but no text. It reads valores_ without a check, so it may be
// called only after DesenharPagina has made sure the slip is filled.
void TBoletoLayout::DesenharParte(QPainter& p, TParteBoleto parte) const
{
    const TValores& v = *valores_;
    p.save();
    p.translate(BandaDaParte(parte).Area.topLeft());
    p.drawLine(QPointF(150, 6), QPointF(150, kCabecalho));
    p.drawLine(QPointF(225, 6), QPointF(225, kCabecalho));
    p.save();
    p.setPen(QPen(Qt::black, 1.6));
    p.drawLine(QPointF(0, kCabecalho), QPointF(kLargura, kCabecalho));
    p.restore();
    for (const QRectF& quadro : v.quadros)
        p.drawRect(quadro);
    // The frame of the payer's block spans 250 to 306 in one piece; this line splits off the
    // guarantor's row at its foot.
    p.drawLine(QPointF(0, kSacadorAvalista), QPointF(kLargura, kSacadorAvalista));
    if (const TQRImage* imagem = ImagemDaParte(parte))
        DesenharImagem(p, QPointF(0, 0), *imagem);
    // Only the compensation slip carries the bars. They start at 322, below the legend, whose box
    // ends at 308 + 11 = 319.
    if (parte == TParteBoleto::Compensacao)
        DesenharInterleaved2de5(p, QPointF(8, kCodigoBarras), v.codigoBarras);
    p.restore();
}

TBoleto::TBoleto(const TTitulo& titulo)
    : TBoletoLayout(titulo)
{
    // The pictures start disabled and the memos keep their full width. Code that enables one has
    // to narrow that part's memo itself, since nothing in this class does so.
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
    // Reached only by a value outside the three enumerators; callers treat null as a part without
    // a picture.
    return nullptr;
}

QStringList TBoleto104::AvisoNoRecibo() const
{
    // Each entry becomes one printed line of the receipt that is never wrapped, so a longer text
    // here has to be split into entries by hand and still fit the height of the notice's box.
    return {QStringLiteral("SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios) - Para pessoas com "
                           "deficiência auditiva ou de fala: 0800 726 2492"),
            QStringLiteral("Ouvidoria: 0800 725 7474 - caixa.gov.br")};
}

} // namespace kavro::slips
