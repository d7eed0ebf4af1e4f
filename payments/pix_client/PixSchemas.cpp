/*
 * Turns the PIX charge structs into the JSON the API takes and reads its answers back into
 * structs. A request is checked with Validar and then written with ParaJson, which does no
 * checking of its own. LerJson goes the other way and tolerates missing members: Qt hands back an
 * empty string, zero or empty object, and the field takes that. Amounts cross through
 * PontoFixoParaTexto and TextoParaPontoFixo, and validation uses the writer's rounding, so the
 * figure judged is the figure sent.
 */
#include "PixSchemas.h"
#include <kavro/payments/PixErro.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <limits>

namespace kavro::pix {

namespace {

QString DataIso(const QDate& d) { return d.toString(Qt::ISODate); }

// A missing or non-string value becomes an empty text, which parses to an invalid QDateTime rather
// than an error; test isValid() before using the result.
QDateTime LerDataHora(const QJsonValue& v)
{
    return QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
}

} // namespace

QString StatusCobrancaParaTexto(TPixStatusCobranca s)
{
    switch (s) {
    case TPixStatusCobranca::stcATIVA: return QStringLiteral("ATIVA");
    case TPixStatusCobranca::stcCONCLUIDA: return QStringLiteral("CONCLUIDA");
    case TPixStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR: return QStringLiteral("REMOVIDA_PELO_USUARIO_RECEBEDOR");
    case TPixStatusCobranca::stcREMOVIDA_PELO_PSP: return QStringLiteral("REMOVIDA_PELO_PSP");
    case TPixStatusCobranca::stcNENHUM: break;
    }
    return {};
}

// Each candidate is compared through StatusCobrancaParaTexto, so the spellings exist once. A new
// status needs both a case there and an entry in this list; left out of the list, it would read
// back as stcNENHUM, as any unknown or empty text does.
TPixStatusCobranca TextoParaStatusCobranca(const QString& s)
{
    for (auto st : {TPixStatusCobranca::stcATIVA, TPixStatusCobranca::stcCONCLUIDA,
                    TPixStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR, TPixStatusCobranca::stcREMOVIDA_PELO_PSP})
        if (StatusCobrancaParaTexto(st).compare(s, Qt::CaseInsensitive) == 0)
            return st;
    return TPixStatusCobranca::stcNENHUM;
}

namespace {

// Four decimals to the API's cents: divide by 100, ties to even. Works on the magnitude, so
// every 64-bit value has one.
std::uint64_t CentavosDoModulo(std::int64_t valor)
{
    // Negating in unsigned arithmetic keeps the lowest int64 value defined: its magnitude, 2^63,
    // does not fit the signed type.
    const std::uint64_t v = valor < 0 ? 0 - static_cast<std::uint64_t>(valor) : static_cast<std::uint64_t>(valor);
    std::uint64_t centavos = v / 100;
    const std::uint64_t resto = v % 100;
    // 1.2350 is 12350: 123 cents with 50 left over, and odd 123 goes up to 124. 1.2450 leaves the
    // same 50 on an even 124, which stays, so both become 1.24.
    if (resto > 50 || (resto == 50 && (centavos % 2) != 0))
        ++centavos;
    return centavos;
}

// The API's amounts match \d{1,10}\.\d{2}.
constexpr std::uint64_t kCentavosMaximo = 999999999999;

// Refuses an amount the API's pattern cannot carry; `positivo` also refuses zero, as the API
// does for the original amount of a charge.
void ValidarValor(std::int64_t valor, const QString& nome, bool positivo)
{
    // The limits apply to the rounded cents, not to the four decimals. As an original amount
    // 0.0050 is refused because its tie rounds to 0 cents, while 0.0051 passes as 1 cent.
    const std::uint64_t centavos = CentavosDoModulo(valor);
    const QString texto = PontoFixoParaTexto(valor);
    if (positivo && (valor < 0 || centavos == 0))
        throw EPixErro(QStringLiteral("%1 deve ser maior que zero: %2").arg(nome, texto));
    if (valor < 0 && centavos != 0)
        throw EPixErro(QStringLiteral("%1 não pode ser negativo: %2").arg(nome, texto));
    // Rounding can push an amount over the edge: 9999999999.9950 becomes 1000000000000 cents,
    // which needs an eleventh integer digit.
    if (centavos > kCentavosMaximo)
        throw EPixErro(QStringLiteral("%1 excede o máximo aceito pelo PIX (9999999999.99): %2").arg(nome, texto));
}

} // namespace

QString PontoFixoParaTexto(std::int64_t valor)
{
    const std::uint64_t centavos = CentavosDoModulo(valor);
    // The sign is written only when some cents remain, so -0.0040 gives 0.00 and -1.2345 gives
    // -1.23. Cents are padded to two digits: 500 is 5 cents and reads 0.05.
    return QStringLiteral("%1%2.%3")
        .arg(valor < 0 && centavos != 0 ? QStringLiteral("-") : QString())
        .arg(centavos / 100)
        .arg(centavos % 100, 2, 10, QChar(u'0'));
}

// Splits at the first point and parses both halves as integers, so no binary floating point
// touches the money. For 12.5 the halves are 12 and 5000, giving 125000. Zero stands both for a
// real zero and for text that cannot be read, so a caller cannot tell the two apart.
std::int64_t TextoParaPontoFixo(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return 0;
    // The sign is taken off first and put back at the end, because the integer half of -0.50 is 0
    // and could not carry it.
    const bool negativo = t.startsWith(u'-');
    const QString sem = negativo ? t.mid(1) : t;
    const qsizetype ponto = sem.indexOf(u'.');
    const QString inteira = ponto < 0 ? sem : sem.left(ponto);
    QString frac = ponto < 0 ? QString() : sem.mid(ponto + 1);
    // Padding then cutting gives exactly four decimals: 5 becomes 5000, and 1.23456 keeps 2345, so
    // extra digits are truncated, not rounded.
    frac = (frac + QStringLiteral("0000")).left(4);
    bool ok1 = false, ok2 = false;
    const std::int64_t i = inteira.isEmpty() ? 0 : inteira.toLongLong(&ok1);
    const std::int64_t f = frac.toLongLong(&ok2);
    // Unreadable text, or more than the fixed point holds, reads as no amount.
    if ((!inteira.isEmpty() && !ok1) || !ok2 || i < 0 || f < 0
        || i > (std::numeric_limits<std::int64_t>::max() - f) / 10000)
        return 0;
    const std::int64_t v = i * 10000 + f;
    return negativo ? -v : v;
}

QJsonObject TPixDevedor::ParaJson() const
{
    QJsonObject o;
    if (!cpf.isEmpty())
        o[QStringLiteral("cpf")] = cpf;
    if (!cnpj.isEmpty())
        o[QStringLiteral("cnpj")] = cnpj;
    if (!nome.isEmpty())
        o[QStringLiteral("nome")] = nome;
    return o;
}

void TPixDevedor::LerJson(const QJsonObject& o)
{
    nome = o.value(QStringLiteral("nome")).toString();
    cpf = o.value(QStringLiteral("cpf")).toString();
    cnpj = o.value(QStringLiteral("cnpj")).toString();
}

QJsonObject TPixLocation::ParaJson() const
{
    QJsonObject o;
    if (id != 0)
        o[QStringLiteral("id")] = static_cast<qint64>(id);
    if (!location.isEmpty())
        o[QStringLiteral("location")] = location;
    if (tipoCob == TPixTipoCobranca::tcoCob)
        o[QStringLiteral("tipoCob")] = QStringLiteral("cob");
    else if (tipoCob == TPixTipoCobranca::tcoCobV)
        o[QStringLiteral("tipoCob")] = QStringLiteral("cobv");
    if (criacao.isValid())
        o[QStringLiteral("criacao")] = criacao.toString(Qt::ISODateWithMs);
    if (!txid.isEmpty())
        o[QStringLiteral("txid")] = txid;
    return o;
}

void TPixLocation::LerJson(const QJsonObject& o)
{
    Clear();
    id = o.value(QStringLiteral("id")).toInteger();
    location = o.value(QStringLiteral("location")).toString();
    const QString tipo = o.value(QStringLiteral("tipoCob")).toString();
    // The match is exact and case-sensitive, unlike the status; anything but cob or cobv becomes
    // tcoNenhuma.
    tipoCob = tipo == QStringLiteral("cob")    ? TPixTipoCobranca::tcoCob
            : tipo == QStringLiteral("cobv") ? TPixTipoCobranca::tcoCobV
                                               : TPixTipoCobranca::tcoNenhuma;
    criacao = LerDataHora(o.value(QStringLiteral("criacao")));
    txid = o.value(QStringLiteral("txid")).toString();
}

void TPixCobSolicitada::Validar() const
{
    if (expiracao <= 0)
        throw EPixErro(QStringLiteral("Tempo de expiração da cobrança deve ser maior que zero: %1").arg(expiracao));
    ValidarValor(valorOriginal, QStringLiteral("Valor original"), true);
}

QJsonObject TPixCobSolicitada::ParaJson() const
{
    QJsonObject o;
    o[QStringLiteral("calendario")] = QJsonObject{{QStringLiteral("expiracao"), expiracao}};
    if (!devedor.vazio())
        o[QStringLiteral("devedor")] = devedor.ParaJson();
    QJsonObject valor;
    valor[QStringLiteral("original")] = PontoFixoParaTexto(valorOriginal);
    // Sent as the number 1 or 0, not as a JSON boolean.
    valor[QStringLiteral("modalidadeAlteracao")] = modalidadeAlteracao ? 1 : 0;
    o[QStringLiteral("valor")] = valor;
    if (!chave.isEmpty())
        o[QStringLiteral("chave")] = chave;
    if (!solicitacaoPagador.isEmpty())
        o[QStringLiteral("solicitacaoPagador")] = solicitacaoPagador;
    return o;
}

void TPixPagamento::LerJson(const QJsonObject& o)
{
    endToEndId = o.value(QStringLiteral("endToEndId")).toString();
    txid = o.value(QStringLiteral("txid")).toString();
    // The amount has to arrive as a JSON string. toString() on a JSON number gives an empty text,
    // which would read as 0.
    valor = TextoParaPontoFixo(o.value(QStringLiteral("valor")).toString());
    horario = LerDataHora(o.value(QStringLiteral("horario")));
}

void TPixCobGerada::LerJson(const QJsonObject& o)
{
    // Payments are appended to pix further down, so without this reset a second read into the same
    // object would pile them onto the earlier ones.
    Clear();
    // The whole answer is kept so AsJSON can return members that have no field here.
    json = o;
    txid = o.value(QStringLiteral("txid")).toString();
    revisao = o.value(QStringLiteral("revisao")).toInt();
    status = TextoParaStatusCobranca(o.value(QStringLiteral("status")).toString());
    loc.LerJson(o.value(QStringLiteral("loc")).toObject());
    pixCopiaECola = o.value(QStringLiteral("pixCopiaECola")).toString();
    devedor.LerJson(o.value(QStringLiteral("devedor")).toObject());
    valorOriginal = TextoParaPontoFixo(o.value(QStringLiteral("valor")).toObject().value(QStringLiteral("original")).toString());
    chave = o.value(QStringLiteral("chave")).toString();
    for (const QJsonValue& p : o.value(QStringLiteral("pix")).toArray()) {
        TPixPagamento pag;
        pag.LerJson(p.toObject());
        pix << pag;
    }
}

QString TPixCobGerada::AsJSON() const { return JsonParaTexto(json); }

void TPixCobVSolicitada::Validar() const
{
    if (validadeAposVencimento && *validadeAposVencimento < 0)
        throw EPixErro(QStringLiteral("Dias para pagamento após o vencimento não podem ser negativos: %1")
                           .arg(*validadeAposVencimento));
    ValidarValor(valorOriginal, QStringLiteral("Valor original"), true);
    // Fine and interest are examined only when their modality is set, because ParaJson leaves them
    // out otherwise. Passing false lets them be zero.
    if (multaModalidade != TPixValoresModalidade::pvmNenhum)
        ValidarValor(multaValorPerc, QStringLiteral("Valor da multa"), false);
    if (jurosModalidade != TPixJurosModalidade::pjmNenhum)
        ValidarValor(jurosValorPerc, QStringLiteral("Valor dos juros"), false);
    if (descontoModalidade != TPixDescontoModalidade::pdmNenhum) {
        // Both the single value and every dated entry are checked, although ParaJson sends just
        // one of the two forms.
        ValidarValor(descontoValorPerc, QStringLiteral("Valor do desconto"), false);
        for (const auto& d : descontoDataFixa)
            ValidarValor(d.valorPerc, QStringLiteral("Valor do desconto"), false);
    }
}

QJsonObject TPixCobVSolicitada::ParaJson() const
{
    QJsonObject o;
    QJsonObject cal;
    if (dataDeVencimento.isValid())
        cal[QStringLiteral("dataDeVencimento")] = DataIso(dataDeVencimento);
    // 0 is a value of its own (payable up to the due date only); absent, the PSP applies its
    // default of 30 days.
    if (validadeAposVencimento)
        cal[QStringLiteral("validadeAposVencimento")] = *validadeAposVencimento;
    o[QStringLiteral("calendario")] = cal;
    if (!devedor.vazio())
        o[QStringLiteral("devedor")] = devedor.ParaJson();
    QJsonObject valor;
    valor[QStringLiteral("original")] = PontoFixoParaTexto(valorOriginal);
    // The enumerator's own number goes on the wire as modalidade, here 1 for pvmValorFixo and 2
    // for pvmPercentual. Reordering the modality enums in the header, or inserting into them,
    // would change what the PSP is told.
    if (multaModalidade != TPixValoresModalidade::pvmNenhum)
        valor[QStringLiteral("multa")] = QJsonObject{{QStringLiteral("modalidade"), static_cast<int>(multaModalidade)},
                                                     {QStringLiteral("valorPerc"), PontoFixoParaTexto(multaValorPerc)}};
    if (jurosModalidade != TPixJurosModalidade::pjmNenhum)
        valor[QStringLiteral("juros")] = QJsonObject{{QStringLiteral("modalidade"), static_cast<int>(jurosModalidade)},
                                                     {QStringLiteral("valorPerc"), PontoFixoParaTexto(jurosValorPerc)}};
    if (descontoModalidade != TPixDescontoModalidade::pdmNenhum) {
        QJsonObject desc{{QStringLiteral("modalidade"), static_cast<int>(descontoModalidade)}};
        // Dated entries take precedence: when there is at least one, the single descontoValorPerc
        // is not written.
        if (!descontoDataFixa.isEmpty()) {
            QJsonArray lista;
            for (const auto& d : descontoDataFixa)
                lista.append(QJsonObject{{QStringLiteral("data"), DataIso(d.data)},
                                         {QStringLiteral("valorPerc"), PontoFixoParaTexto(d.valorPerc)}});
            desc[QStringLiteral("descontoDataFixa")] = lista;
        } else {
            desc[QStringLiteral("valorPerc")] = PontoFixoParaTexto(descontoValorPerc);
        }
        valor[QStringLiteral("desconto")] = desc;
    }
    o[QStringLiteral("valor")] = valor;
    if (!chave.isEmpty())
        o[QStringLiteral("chave")] = chave;
    return o;
}

// Carries only the new status; with stcNENHUM the result is an empty object.
QJsonObject TPixCobVRevisada::ParaJson() const
{
    QJsonObject o;
    if (status != TPixStatusCobranca::stcNENHUM)
        o[QStringLiteral("status")] = StatusCobrancaParaTexto(status);
    return o;
}

QString TPixProblema::Descricao() const
{
    QStringList partes;
    if (status != 0)
        partes << QString::number(status);
    if (!title.isEmpty())
        partes << title;
    QString texto = partes.join(u' ');
    // The dash appears only when a status or title precedes it. A full text looks like 400 Title -
    // detail; field: reason (value) [correlationId abc].
    if (!detail.isEmpty())
        texto += (texto.isEmpty() ? QString() : QStringLiteral(" - ")) + detail;
    for (const TPixViolacao& v : violacoes) {
        texto += QStringLiteral("; ") + v.propriedade + QStringLiteral(": ") + v.razao;
        if (!v.valor.isEmpty())
            texto += QStringLiteral(" (") + v.valor + u')';
    }
    if (!correlationId.isEmpty())
        texto += QStringLiteral(" [correlationId ") + correlationId + u']';
    return texto;
}

void TPixProblema::LerJson(const QJsonObject& o)
{
    Clear();
    type = o.value(QStringLiteral("type")).toString();
    title = o.value(QStringLiteral("title")).toString();
    status = o.value(QStringLiteral("status")).toInt();
    detail = o.value(QStringLiteral("detail")).toString();
    correlationId = o.value(QStringLiteral("correlationId")).toString();
    for (const QJsonValue& v : o.value(QStringLiteral("violacoes")).toArray()) {
        const QJsonObject vo = v.toObject();
        // Filled by position in the order razao, propriedade, valor. All three are QString, so
        // swapping two would still compile.
        violacoes << TPixViolacao{vo.value(QStringLiteral("razao")).toString(),
                                  vo.value(QStringLiteral("propriedade")).toString(),
                                  vo.value(QStringLiteral("valor")).toString()};
    }
}

QString JsonParaTexto(const QJsonObject& o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace kavro::pix
