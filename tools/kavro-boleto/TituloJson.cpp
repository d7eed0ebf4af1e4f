/*
 * Fills a TTitulo from JSON, strictly: a wrong type or an unknown member raises ETituloJson, and
 * the first problem found ends the reading. Each JSON object gets its own Leitor, which notes the
 * names asked for while it copies values; the function that reads the object must finish with
 * Fim(), which refuses the names nobody asked for. Nested objects come from Objeto(), which
 * extends the dotted path shown in messages. A missing or null member leaves the title's field as
 * it was, with ImprimeFichaRegistro as the exception. After a refusal the title may be partly
 * filled.
 */
#include "TituloJson.h"

#include "platform/core/Convert.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <optional>

namespace kavro::tools {

namespace {

using payments::TEndereco;
using payments::TPessoa;

// Reads the members of one JSON object into the title, remembering which it read; Fim()
// refuses whatever is left over.
class Leitor {
public:
    Leitor(QJsonObject objeto, QString caminho) : objeto_(std::move(objeto)), caminho_(std::move(caminho)) {}

    // Numbers are not turned into text. An Agencia of 57 without quotes is refused, while "0057"
    // is taken with its zeros.
    void Texto(const QString& nome, QString& destino)
    {
        Ler<QString>(nome, destino, QStringLiteral("deve ser texto"), [](const QJsonValue& v) -> std::optional<QString> {
            return v.isString() ? std::optional(v.toString()) : std::nullopt;
        });
    }

    void Inteiro(const QString& nome, int& destino)
    {
        Ler<int>(nome, destino, QStringLiteral("deve ser um número inteiro"), [](const QJsonValue& v) -> std::optional<int> {
            const double numero = v.toDouble();
            return v.isDouble() && numero == double(int(numero)) ? std::optional(int(numero)) : std::nullopt;
        });
    }

    // An amount in quotes, such as "150,00", is refused, not converted.
    void Numero(const QString& nome, double& destino)
    {
        Ler<double>(nome, destino, QStringLiteral("deve ser um número (com ponto decimal)"),
                    [](const QJsonValue& v) -> std::optional<double> {
                        return v.isDouble() ? std::optional(v.toDouble()) : std::nullopt;
                    });
    }

    void Logico(const QString& nome, bool& destino)
    {
        Ler<bool>(nome, destino, QStringLiteral("deve ser true ou false"), [](const QJsonValue& v) -> std::optional<bool> {
            return v.isBool() ? std::optional(v.toBool()) : std::nullopt;
        });
    }

    void Data(const QString& nome, QDate& destino)
    {
        Ler<QDate>(nome, destino, QStringLiteral("deve ser uma data AAAA-MM-DD"), [](const QJsonValue& v) -> std::optional<QDate> {
            const QDate data = QDate::fromString(v.toString(), Qt::ISODate);
            // Something other than text gives an empty string and so an invalid date. A day that
            // does not exist, such as "2025-02-30", is refused too.
            return v.isString() && data.isValid() ? std::optional(data) : std::nullopt;
        });
    }

    // A date kept as days from 1899-12-30, as the PIX settings keep it.
    void DataEmDias(const QString& nome, double& destino)
    {
        // Stays invalid when the member is missing or null, and then destino is not touched.
        QDate data;
        Data(nome, data);
        if (data.isValid())
            destino = toDays(data);
    }

    // The list is taken whole or refused: it is built apart, so one element that is not text, null
    // included, leaves destino unchanged. An empty array is valid and empties destino.
    void Linhas(const QString& nome, QStringList& destino)
    {
        Ler<QStringList>(nome, destino, QStringLiteral("deve ser uma lista de textos"),
                         [](const QJsonValue& v) -> std::optional<QStringList> {
                             if (!v.isArray())
                                 return std::nullopt;
                             QStringList linhas;
                             // The elements are taken by value, because the array's iterator gives
                             // a reference proxy and not a stored QJsonValue.
                             for (const QJsonValue linha : v.toArray()) {
                                 if (!linha.isString())
                                     return std::nullopt;
                                 linhas << linha.toString();
                             }
                             return linhas;
                         });
    }

    // Marks the member as read and returns a reader for its contents, whose own Fim() the caller
    // must see to: the Fim() of the outer object does not look inside.
    Leitor Objeto(const QString& nome)
    {
        const auto v = Valor(nome);
        if (v && !v->isObject())
            Erro(nome, QStringLiteral("deve ser um objeto"));
        // A missing object becomes an empty one, so the same reading code runs, changes nothing
        // and passes Fim(). The path grows by a step: Endereco under Pagador gives
        // "Pagador.Endereco".
        return Leitor(v ? v->toObject() : QJsonObject(), Caminho(nome));
    }

    // Refuses a known name with a reason of its own, where Fim() would only call it unknown. The
    // member's presence is enough, so a null value is refused too.
    void Recusar(const QString& nome, const QString& motivo)
    {
        if (objeto_.contains(nome))
            Erro(nome, motivo);
    }

    // Call it after the last read, since a name not yet asked for counts as unknown. The message
    // names the first one met.
    void Fim() const
    {
        for (auto it = objeto_.begin(); it != objeto_.end(); ++it)
            if (!lidos_.contains(it.key()))
                throw ETituloJson(QStringLiteral("Campo desconhecido no título: %1.").arg(Caminho(it.key())));
    }

private:
    // Reads a member that is there and not null; `converter` gives nothing for a value of the
    // wrong type, which is refused with `motivo`.
    template <typename T, typename Converter>
    void Ler(const QString& nome, T& destino, const QString& motivo, Converter converter)
    {
        if (const auto v = Valor(nome)) {
            std::optional<T> lido = converter(*v);
            // Erro() does not return, so the optional holds a value below and destino changes only
            // after a good conversion.
            if (!lido)
                Erro(nome, motivo);
            destino = std::move(*lido);
        }
    }

    std::optional<QJsonValue> Valor(const QString& nome)
    {
        // Noted before the value is looked at, so a member present but null still counts as known
        // in Fim().
        lidos_.insert(nome);
        const QJsonValue v = objeto_.value(nome);
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        return v;
    }

    QString Caminho(const QString& nome) const { return caminho_.isEmpty() ? nome : caminho_ + u'.' + nome; }

    // The reason completes the sentence and goes without a full stop: "deve ser texto" gives "O
    // campo Pagador.Nome do título deve ser texto."
    [[noreturn]] void Erro(const QString& nome, const QString& motivo) const
    {
        throw ETituloJson(QStringLiteral("O campo %1 do título %2.").arg(Caminho(nome), motivo));
    }

    QJsonObject objeto_;
    QString caminho_;
    // Names asked for, whether the object has them or not.
    QSet<QString> lidos_;
};

// Like the other functions of this group, it owns its reader and ends with Fim(). A new field
// needs its line before that call, or its JSON member is refused as unknown.
void LerEndereco(Leitor l, TEndereco& e)
{
    l.Texto(QStringLiteral("Logradouro"), e.Logradouro);
    l.Texto(QStringLiteral("Numero"), e.Numero);
    l.Texto(QStringLiteral("Complemento"), e.Complemento);
    l.Texto(QStringLiteral("Bairro"), e.Bairro);
    l.Texto(QStringLiteral("Cidade"), e.Cidade);
    l.Texto(QStringLiteral("UF"), e.UF);
    l.Texto(QStringLiteral("CEP"), e.CEP);
    l.Fim();
}

void LerPessoa(Leitor l, TPessoa& p)
{
    l.Texto(QStringLiteral("Nome"), p.Nome);
    l.Texto(QStringLiteral("CNPJCPF"), p.CNPJCPF);
    // LerEndereco checks for unknown members inside the address; the Fim() below covers the
    // person's own members, with Endereco already marked as read by Objeto().
    LerEndereco(l.Objeto(QStringLiteral("Endereco")), p.Endereco);
    l.Fim();
}

// No address is read here, so an Endereco in this object is refused.
void LerSacadorAvalista(Leitor l, payments::TSacadorAvalista& s)
{
    l.Texto(QStringLiteral("Nome"), s.Nome);
    l.Texto(QStringLiteral("CNPJCPF"), s.CNPJCPF);
    l.Fim();
}

void LerConta(Leitor l, payments::TContaBancaria& c)
{
    // Text here, "341", while the member of the same name in EmissaoQrCode is a number, 341.
    l.Texto(QStringLiteral("CodigoBanco"), c.CodigoBanco);
    l.Texto(QStringLiteral("Agencia"), c.Agencia);
    l.Texto(QStringLiteral("AgenciaDigito"), c.AgenciaDigito);
    l.Texto(QStringLiteral("Conta"), c.Conta);
    l.Texto(QStringLiteral("ContaDigito"), c.ContaDigito);
    l.Texto(QStringLiteral("CodigoBeneficiario"), c.CodigoBeneficiario);
    l.Fim();
}

void LerEmissaoQrCode(Leitor l, payments::TEmissaoQrCode& e)
{
    // A secret kept in a title file would sit in the clear wherever the file goes.
    l.Recusar(QStringLiteral("ClientSecret"),
              QStringLiteral("não vai no arquivo do título: defina a variável de ambiente KAVRO_PIX_CLIENT_SECRET"));
    l.Inteiro(QStringLiteral("Gerar"), e.Gerar);
    l.Texto(QStringLiteral("ChavePIX"), e.ChavePIX);
    l.Texto(QStringLiteral("RecebedorNome"), e.RecebedorNome);
    l.Texto(QStringLiteral("RecebedorCEP"), e.RecebedorCEP);
    l.Texto(QStringLiteral("RecebedorCidade"), e.RecebedorCidade);
    l.Texto(QStringLiteral("RecebedorUF"), e.RecebedorUF);
    l.Inteiro(QStringLiteral("Ambiente"), e.Ambiente);
    l.Inteiro(QStringLiteral("TimeOut"), e.TimeOut);
    l.Numero(QStringLiteral("CodigoBanco"), e.CodigoBanco);
    l.Texto(QStringLiteral("ClientID"), e.ClientID);
    l.Texto(QStringLiteral("ArqChavePrivada"), e.ArqChavePrivada);
    l.Texto(QStringLiteral("ArqCertificado"), e.ArqCertificado);
    l.Texto(QStringLiteral("CompradorDocumento"), e.CompradorDocumento);
    l.Texto(QStringLiteral("CompradorNome"), e.CompradorNome);
    // Written in JSON as the same AAAA-MM-DD text as the title's own Vencimento, but kept as a
    // number of days.
    l.DataEmDias(QStringLiteral("Vencimento"), e.Vencimento);
    l.Inteiro(QStringLiteral("DiasPagarAposVenc"), e.DiasPagarAposVenc);
    l.Numero(QStringLiteral("ValorOriginal"), e.ValorOriginal);
    l.Numero(QStringLiteral("ValorAbatimento"), e.ValorAbatimento);
    // The JSON name must be spelt exactly as in this literal; with any other spelling the member
    // is refused by Fim().
    l.Inteiro(QStringLiteral("MultaModaliade"), e.MultaModaliade);
    l.Numero(QStringLiteral("MultaValorPerc"), e.MultaValorPerc);
    l.Inteiro(QStringLiteral("JurosModaliade"), e.JurosModaliade);
    l.Numero(QStringLiteral("JurosValorPerc"), e.JurosValorPerc);
    l.Inteiro(QStringLiteral("DescontoModaliade"), e.DescontoModaliade);
    l.Numero(QStringLiteral("DescontoValorPerc"), e.DescontoValorPerc);
    l.Inteiro(QStringLiteral("TempoExpiracao"), e.TempoExpiracao);
    l.Logico(QStringLiteral("AlterarValor"), e.AlterarValor);
    l.Texto(QStringLiteral("TXID"), e.TXID);
    l.Texto(QStringLiteral("idLocation"), e.idLocation);
    l.Texto(QStringLiteral("Location"), e.Location);
    l.Fim();
}

void LerQrCodePix(Leitor l, payments::TQrCodePIX& q)
{
    l.Texto(QStringLiteral("idLocation"), q.idLocation);
    l.Texto(QStringLiteral("Location"), q.Location);
    l.Texto(QStringLiteral("QrCode"), q.QrCode);
    l.Texto(QStringLiteral("IdTX"), q.IdTX);
    l.Fim();
}

} // namespace

// Gives a short phrase without capital or full stop, to be set inside a longer message.
QString MotivoJson(QJsonParseError::ParseError erro)
{
    switch (erro) {
    case QJsonParseError::UnterminatedObject:
        return QStringLiteral("objeto não terminado");
    case QJsonParseError::MissingNameSeparator:
        return QStringLiteral("falta o sinal de dois-pontos");
    case QJsonParseError::UnterminatedArray:
        return QStringLiteral("lista não terminada");
    case QJsonParseError::MissingValueSeparator:
        return QStringLiteral("falta a vírgula entre valores");
    case QJsonParseError::IllegalValue:
        return QStringLiteral("valor inválido");
    case QJsonParseError::TerminationByNumber:
        return QStringLiteral("o texto acaba no meio de um número");
    case QJsonParseError::IllegalNumber:
        return QStringLiteral("número inválido");
    case QJsonParseError::IllegalEscapeSequence:
        return QStringLiteral("sequência de escape inválida");
    case QJsonParseError::IllegalUTF8String:
        return QStringLiteral("texto que não é UTF-8");
    case QJsonParseError::UnterminatedString:
        return QStringLiteral("texto entre aspas não terminado");
    case QJsonParseError::MissingObject:
        return QStringLiteral("esperava um objeto");
    case QJsonParseError::DeepNesting:
        return QStringLiteral("aninhamento profundo demais");
    case QJsonParseError::DocumentTooLarge:
        return QStringLiteral("documento grande demais");
    case QJsonParseError::GarbageAtEnd:
        return QStringLiteral("há texto depois do fim do JSON");
    default:
        // A code not listed above still gives a message, with its number.
        return QStringLiteral("erro %1").arg(int(erro));
    }
}

// Parses the text and hands the object to the overload below, so both ways in keep the same rules.
// Valid JSON that is not an object, such as an array, is refused here.
void LerTituloJson(const QByteArray& json, payments::TTitulo& t)
{
    QJsonParseError erro;
    const QJsonDocument documento = QJsonDocument::fromJson(json, &erro);
    if (erro.error != QJsonParseError::NoError)
        throw ETituloJson(QStringLiteral("JSON inválido na posição %1: %2.").arg(erro.offset).arg(MotivoJson(erro.error)));
    if (!documento.isObject())
        throw ETituloJson(QStringLiteral("O título deve ser um objeto JSON."));
    LerTituloJson(documento.object(), t);
}

void LerTituloJson(const QJsonObject& objeto, payments::TTitulo& t)
{
    // With an empty path, messages name the members of the title itself without a prefix, as in
    // "Vencimento".
    Leitor l(objeto, QString());
    LerConta(l.Objeto(QStringLiteral("Conta")), t.Conta);
    LerPessoa(l.Objeto(QStringLiteral("Beneficiario")), t.Beneficiario);
    LerPessoa(l.Objeto(QStringLiteral("Pagador")), t.Pagador);
    LerSacadorAvalista(l.Objeto(QStringLiteral("SacadorAvalista")), t.SacadorAvalista);
    l.Texto(QStringLiteral("Carteira"), t.Carteira);
    l.Texto(QStringLiteral("NossoNumero"), t.NossoNumero);
    l.Texto(QStringLiteral("NumeroDocumento"), t.NumeroDocumento);
    l.Texto(QStringLiteral("EspecieDoc"), t.EspecieDoc);
    l.Texto(QStringLiteral("Aceite"), t.Aceite);
    l.Data(QStringLiteral("DataDocumento"), t.DataDocumento);
    l.Data(QStringLiteral("DataProcessamento"), t.DataProcessamento);
    l.Data(QStringLiteral("Vencimento"), t.Vencimento);
    l.Numero(QStringLiteral("ValorDocumento"), t.ValorDocumento);
    l.Linhas(QStringLiteral("Instrucoes"), t.Instrucoes);
    l.Texto(QStringLiteral("LocalPagamento"), t.LocalPagamento);
    l.Texto(QStringLiteral("CampoLivre"), t.CampoLivre);
    l.Inteiro(QStringLiteral("CobrancaRegistrada"), t.CobrancaRegistrada);
    // Read into a local text because the title keeps an enum. Unlike the other fields, a missing,
    // null or empty value sets tNao and does not keep what the title had. The comparison is exact,
    // so "tsim" is refused.
    QString ficha;
    l.Texto(QStringLiteral("ImprimeFichaRegistro"), ficha);
    if (ficha == u"tSim")
        t.ImprimeFichaRegistro = payments::TSimNao::tSim;
    else if (ficha.isEmpty() || ficha == u"tNao")
        t.ImprimeFichaRegistro = payments::TSimNao::tNao;
    else
        throw ETituloJson(QStringLiteral("O campo ImprimeFichaRegistro do título deve ser \"tSim\" ou \"tNao\"."));
    LerEmissaoQrCode(l.Objeto(QStringLiteral("EmissaoQrCode")), t.EmissaoQrCode());
    LerQrCodePix(l.Objeto(QStringLiteral("QRCodePix")), t.QRCodePix());
    // Comes last, once the nested objects and plain members above have been asked for, so an
    // unknown name at the top level is reported only if nothing else was refused.
    l.Fim();
}

} // namespace kavro::tools
