/*
 * Turns the PIX charge structures into the JSON sent to a PSP and reads its replies back into
 * them. ParaJson builds the request side and mostly leaves out unset fields, while LerJson fills a
 * structure from a parsed object and takes missing keys as empty or zero. Amounts and percentages
 * travel as text but are held as integers scaled by 10000; PontoFixoParaTexto and
 * TextoParaPontoFixo convert between the two. Larger structures call the ParaJson or LerJson of
 * the ones nested in them, such as debtor, location and payments.
 */
#include "PixSchemas.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

namespace kavro::pix {

namespace {

QString DataIso(const QDate& d) { return d.toString(Qt::ISODate); }

// A value that is missing or not a string yields empty text and so an invalid QDateTime, which
// TPixLocation::ParaJson then omits.
QDateTime LerDataHora(const QJsonValue& v)
{
    return QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
}

} // namespace

// stcNENHUM has no text and falls out to the empty result. TextoParaStatusCobranca compares
// against these same texts, so a change here affects both directions.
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

// Tries the four named states through StatusCobrancaParaTexto, ignoring case, so "concluida" gives
// stcCONCLUIDA. Unknown or empty text ends as stcNENHUM; a new state must join this list to be
// readable.
TPixStatusCobranca TextoParaStatusCobranca(const QString& s)
{
    for (auto st : {TPixStatusCobranca::stcATIVA, TPixStatusCobranca::stcCONCLUIDA,
                    TPixStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR, TPixStatusCobranca::stcREMOVIDA_PELO_PSP})
        if (StatusCobrancaParaTexto(st).compare(s, Qt::CaseInsensitive) == 0)
            return st;
    return TPixStatusCobranca::stcNENHUM;
}

// Takes a value scaled by 10000 and writes two decimals. With ties to even, 123450 gives 1234
// cents and "12.34", 123550 gives "12.36", and 123451 gives "12.35".
QString PontoFixoParaTexto(std::int64_t valor)
{
    // The sign is set aside so that division and remainder work on the magnitude, which makes
    // rounding the same for both signs.
    const bool negativo = valor < 0;
    std::int64_t v = negativo ? -valor : valor;
    // four decimals to two: divide by 100, ties to even
    std::int64_t centavos = v / 100;
    const std::int64_t resto = v % 100;
    if (resto > 50 || (resto == 50 && (centavos % 2) != 0))
        ++centavos;
    // The cents are padded to two digits: 1205 cents must read "12.05", not "12.5".
    return QStringLiteral("%1%2.%3")
        .arg(negativo ? QStringLiteral("-") : QString())
        .arg(centavos / 100)
        .arg(centavos % 100, 2, 10, QChar(u'0'));
}

// Returns the value scaled by 10000: "12.34" becomes 12 * 10000 + 3400 = 123400. Empty or
// unreadable text, such as "12,34" with a comma, gives 0, so a caller cannot tell it from a real
// zero.
std::int64_t TextoParaPontoFixo(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return 0;
    // The flag is needed because a whole part of 0 carries no sign: "-0.50" splits into 0 and
    // 5000, and only the flag turns that into -5000.
    const bool negativo = t.startsWith(u'-');
    const QString sem = negativo ? t.mid(1) : t;
    const qsizetype ponto = sem.indexOf(u'.');
    const QString inteira = ponto < 0 ? sem : sem.left(ponto);
    QString frac = ponto < 0 ? QString() : sem.mid(ponto + 1);
    // Padding and then cutting leaves exactly four digits: "5" becomes "5000", no decimals become
    // "0000", and "23456" is cut to "2345" without rounding.
    frac = (frac + QStringLiteral("0000")).left(4);
    bool ok1 = false, ok2 = false;
    const std::int64_t i = inteira.isEmpty() ? 0 : inteira.toLongLong(&ok1);
    const std::int64_t f = frac.toLongLong(&ok2);
    // An empty whole part counts as 0 and leaves ok1 false, so it is tested apart; ".5" therefore
    // reads as 5000.
    if ((!inteira.isEmpty() && !ok1) || !ok2)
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
    // An id of 0 stands for no id, which is also what LerJson stores when the key is missing.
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
    // The match is exact and case-sensitive; any other text gives tcoNenhuma, for which ParaJson
    // writes no tipoCob.
    tipoCob = tipo == QStringLiteral("cob")    ? TPixTipoCobranca::tcoCob
            : tipo == QStringLiteral("cobv") ? TPixTipoCobranca::tcoCobV
                                               : TPixTipoCobranca::tcoNenhuma;
    criacao = LerDataHora(o.value(QStringLiteral("criacao")));
    txid = o.value(QStringLiteral("txid")).toString();
}

QJsonObject TPixCobSolicitada::ParaJson() const
{
    QJsonObject o;
    QJsonObject cal;
    // Without a positive expiry the whole calendario is left out, unlike in TPixCobVSolicitada,
    // which sends it even when empty.
    if (expiracao > 0)
        cal[QStringLiteral("expiracao")] = expiracao;
    if (!cal.isEmpty())
        o[QStringLiteral("calendario")] = cal;
    if (!devedor.vazio())
        o[QStringLiteral("devedor")] = devedor.ParaJson();
    QJsonObject valor;
    // The amount is written even when it is zero, as "0.00".
    valor[QStringLiteral("original")] = PontoFixoParaTexto(valorOriginal);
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
    valor = TextoParaPontoFixo(o.value(QStringLiteral("valor")).toString());
    horario = LerDataHora(o.value(QStringLiteral("horario")));
}

void TPixCobGerada::LerJson(const QJsonObject& o)
{
    // Payments are appended to pix below, so reading twice into one object relies on this call to
    // drop the earlier ones.
    Clear();
    // The whole reply is kept so that AsJSON can also return fields that are not read into members
    // here.
    json = o;
    txid = o.value(QStringLiteral("txid")).toString();
    revisao = o.value(QStringLiteral("revisao")).toInt();
    status = TextoParaStatusCobranca(o.value(QStringLiteral("status")).toString());
    loc.LerJson(o.value(QStringLiteral("loc")).toObject());
    pixCopiaECola = o.value(QStringLiteral("pixCopiaECola")).toString();
    devedor.LerJson(o.value(QStringLiteral("devedor")).toObject());
    // toObject() on a missing valor gives an empty object, so the chain ends in empty text and an
    // amount of 0.
    valorOriginal = TextoParaPontoFixo(o.value(QStringLiteral("valor")).toObject().value(QStringLiteral("original")).toString());
    chave = o.value(QStringLiteral("chave")).toString();
    for (const QJsonValue& p : o.value(QStringLiteral("pix")).toArray()) {
        TPixPagamento pag;
        pag.LerJson(p.toObject());
        pix << pag;
    }
}

QString TPixCobGerada::AsJSON() const { return JsonParaTexto(json); }

QJsonObject TPixCobVSolicitada::ParaJson() const
{
    QJsonObject o;
    QJsonObject cal;
    if (dataDeVencimento.isValid())
        cal[QStringLiteral("dataDeVencimento")] = DataIso(dataDeVencimento);
    if (validadeAposVencimento > 0)
        cal[QStringLiteral("validadeAposVencimento")] = validadeAposVencimento;
    o[QStringLiteral("calendario")] = cal;
    if (!devedor.vazio())
        o[QStringLiteral("devedor")] = devedor.ParaJson();
    QJsonObject valor;
    valor[QStringLiteral("original")] = PontoFixoParaTexto(valorOriginal);
    // The enumerators' numeric values are sent as modalidade, here and for juros and desconto, so
    // renumbering them would change the request.
    if (multaModalidade != TPixValoresModalidade::pvmNenhum)
        valor[QStringLiteral("multa")] = QJsonObject{{QStringLiteral("modalidade"), static_cast<int>(multaModalidade)},
                                                     {QStringLiteral("valorPerc"), PontoFixoParaTexto(multaValorPerc)}};
    if (jurosModalidade != TPixJurosModalidade::pjmNenhum)
        valor[QStringLiteral("juros")] = QJsonObject{{QStringLiteral("modalidade"), static_cast<int>(jurosModalidade)},
                                                     {QStringLiteral("valorPerc"), PontoFixoParaTexto(jurosValorPerc)}};
    if (descontoModalidade != TPixDescontoModalidade::pdmNenhum) {
        QJsonObject desc{{QStringLiteral("modalidade"), static_cast<int>(descontoModalidade)}};
        // The dated list and the single valorPerc exclude each other: once the list has an entry,
        // descontoValorPerc is not sent.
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

// Only a status can be revised through this structure; with stcNENHUM the object stays empty.
QJsonObject TPixCobVRevisada::ParaJson() const
{
    QJsonObject o;
    if (status != TPixStatusCobranca::stcNENHUM)
        o[QStringLiteral("status")] = StatusCobrancaParaTexto(status);
    return o;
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
        violacoes << TPixViolacao{vo.value(QStringLiteral("razao")).toString(),
                                  vo.value(QStringLiteral("propriedade")).toString(),
                                  vo.value(QStringLiteral("valor")).toString()};
    }
}

// QJsonObject keeps its keys sorted, so their order can differ from that of the text once parsed.
QString JsonParaTexto(const QJsonObject& o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace kavro::pix
