#include "LocalPsp.h"

#include <httplib.h>

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUuid>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>

namespace kavro::test {

namespace {

QString Txt(const std::string& s) { return QString::fromStdString(s); }

// Id128 gives 32 hex digits without braces or dashes. The fixed length matters to CopiaEColaDoPsp,
// where the location built from this id must fit a two-digit length field.
QString NovoId() { return QUuid::createUuid().toString(QUuid::Id128); }

// Upper bound for a single write of a padded answer, so memory use stays at one buffer of this
// size however large the body is.
constexpr size_t kPedacoInflado = 64 * 1024;

void Responder(httplib::Response& res, int status, const QJsonObject& o, const char* tipo = "application/json")
{
    res.status = status;
    res.set_content(QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString(), tipo);
}

// Error answers share the problem+json shape. The correlationId is freshly made, not an echo of
// the request's x-correlationID, and violacoes is left out when the list is empty.
void Problema(httplib::Response& res, int status, const QString& tipo, const QString& titulo, const QString& detalhe,
              const QJsonArray& violacoes = {})
{
    QJsonObject o{{QStringLiteral("type"), QStringLiteral("https://pix.bcb.gov.br/api/v2/error/") + tipo},
                  {QStringLiteral("title"), titulo},
                  {QStringLiteral("status"), status},
                  {QStringLiteral("detail"), detalhe},
                  {QStringLiteral("correlationId"), NovoId()}};
    if (!violacoes.isEmpty())
        o[QStringLiteral("violacoes")] = violacoes;
    Responder(res, status, o, "application/problem+json");
}

bool Casa(const QString& padrao, const QString& texto)
{
    // The non-capturing group keeps an alternation inside padrao under both anchors; without it,
    // "a|b" would be anchored only at the start of a and the end of b.
    return QRegularExpression(QStringLiteral("^(?:") + padrao + QStringLiteral(")$")).match(texto).hasMatch();
}

// The PSP's own copy-and-paste text of a charge, made here and not by the client under test:
// EMV TLV fields and a CRC-16/CCITT-FALSE worked a nibble at a time from a table.
QByteArray Tlv(const char* id, const QByteArray& valor)
{
    // Identifier, two-digit decimal length, then the value: Tlv("00", "01") gives "000201". The
    // length field has room for two digits, so a value must not pass 99 bytes.
    return QByteArray(id) + QByteArray::number(valor.size()).rightJustified(2, '0') + valor;
}

QByteArray CopiaEColaDoPsp(const QString& location)
{
    // One entry for each value of a nibble, which lets the loop below take four bits per lookup
    // instead of one.
    static constexpr std::uint16_t tabela[16] = {0x0000, 0x1021, 0x2042, 0x3063, 0x4084, 0x50A5, 0x60C6, 0x70E7,
                                                 0x8108, 0x9129, 0xA14A, 0xB16B, 0xC18C, 0xD1AD, 0xE1CE, 0xF1EF};
    // Field 26 nests two more fields: 18 bytes for the identifier and 4 + 57 for a location from
    // NovaLocation, 79 in all, which leaves 20 bytes before the two-digit length overflows. The
    // closing "6304" is the header of the checksum field and has to be in p already, because the
    // CRC covers it.
    QByteArray p = Tlv("00", "01") + Tlv("26", Tlv("00", "br.gov.bcb.pix") + Tlv("25", location.toLatin1()))
                   + Tlv("52", "0000") + Tlv("53", "986") + Tlv("58", "BR") + Tlv("59", "PSP LOCAL RECEBEDOR")
                   + Tlv("60", "SAO PAULO") + Tlv("62", Tlv("05", "***")) + "6304";
    // The CCITT-FALSE variant starts from 0xFFFF; starting from zero would give a different
    // checksum for the same text.
    std::uint16_t crc = 0xFFFF;
    for (const char c : p) {
        const auto byte = static_cast<std::uint8_t>(c);
        // High nibble first. For the first byte, '0' (0x30), the index is 0xF ^ 0x3 = 12, and
        // 0xFFF0 ^ 0xC18C gives 0x3E7C. The low nibble then picks index 3 ^ 0 = 3, and 0xE7C0 ^
        // 0x3063 gives 0xD7A3. Both index operands are below 16, so the lookup stays inside the
        // table; the cast drops the bits shifted past 16.
        crc = static_cast<std::uint16_t>((crc << 4) ^ tabela[(crc >> 12) ^ (byte >> 4)]);
        crc = static_cast<std::uint16_t>((crc << 4) ^ tabela[(crc >> 12) ^ (byte & 0x0F)]);
    }
    // Padding keeps the checksum at the four characters that "6304" declares: 0xA3F is written as
    // 0A3F.
    return p + QByteArray::number(crc, 16).rightJustified(4, '0').toUpper();
}

// Collects the schema violations of a request body, in the PIX API's "violacoes" form.
class Violacoes {
public:
    void Add(const QString& propriedade, const QString& razao)
    {
        lista_.append(QJsonObject{{QStringLiteral("razao"), razao}, {QStringLiteral("propriedade"), propriedade}});
    }
    // Checks an amount sent as a string. An absent member is a violation only when obrigatorio is
    // set, while a JSON null is not undefined and so fails the string test below even for an
    // optional member.
    void Valor(const QString& prop, const QJsonValue& v, bool obrigatorio)
    {
        if (v.isUndefined()) {
            if (obrigatorio)
                Add(prop, QStringLiteral("campo obrigatório ausente"));
            return;
        }
        // One to ten digits, a point and exactly two decimals: "10.00" passes, "10.0", "10,00" and
        // the bare number 10.00 do not.
        if (!v.isString() || !Casa(QStringLiteral(R"(\d{1,10}\.\d{2})"), v.toString()))
            Add(prop, QStringLiteral("não respeita o schema"));
    }
    // The original amount of a charge: the pattern, and not zero.
    void Original(const QString& prop, const QJsonValue& v)
    {
        // An absent amount is reported here once; toString() then yields an empty text, which the
        // zero pattern below does not match, so no second violation is added.
        Valor(prop, v, true);
        if (Casa(QStringLiteral(R"(0+\.00)"), v.toString()))
            Add(prop, QStringLiteral("valor zero"));
    }
    // Asks for a nested object, so a member present with another type, such as a string or null,
    // is reported as absent too.
    void Obrigatorio(const QString& prop, const QJsonObject& o, const QString& membro)
    {
        if (!o.value(membro).isObject())
            Add(prop + u'.' + membro, QStringLiteral("campo obrigatório ausente"));
    }
    // The pattern fixes the shape and the QDate parse rejects days that don't exist, such as
    // 2024-02-30. An absent value is not a string and is therefore a violation, which makes a date
    // checked here mandatory.
    void Data(const QString& prop, const QJsonValue& v)
    {
        if (!v.isString() || !Casa(QStringLiteral(R"(\d{4}-\d{2}-\d{2})"), v.toString())
            || !QDate::fromString(v.toString(), Qt::ISODate).isValid())
            Add(prop, QStringLiteral("data inválida"));
    }
    // Both bounds are inclusive. An absent value counts as a violation, so callers with an
    // optional member test contains() first.
    void Inteiro(const QString& prop, const QJsonValue& v, int minimo, int maximo)
    {
        // toInt() falls back to 0 for a number that is not a whole int, and the comparison exposes
        // that: 1.5 and 3000000000 both become 0 and differ from the original, so neither gets as
        // far as the range tests.
        if (!v.isDouble() || v.toDouble() != static_cast<double>(v.toInt()) || v.toInt() < minimo || v.toInt() > maximo)
            Add(prop, QStringLiteral("inteiro fora do domínio"));
    }
    // Adds one violation for each unlisted key at this level only; nested objects need their own
    // call with their own list.
    void SoMembros(const QString& prop, const QJsonObject& o, const QStringList& permitidos)
    {
        for (const QString& k : o.keys())
            if (!permitidos.contains(k))
                Add(prop + u'.' + k, QStringLiteral("membro desconhecido"));
    }
    bool Vazia() const { return lista_.isEmpty(); }
    const QJsonArray& Lista() const { return lista_; }

private:
    QJsonArray lista_;
};

// Shared by both kinds of charge: the payer is optional for cob and required for cobv. Once the
// member is present, its content is checked in the same way for both.
void ValidarDevedor(Violacoes& v, const QString& prop, const QJsonValue& dv, bool obrigatorio)
{
    if (dv.isUndefined()) {
        if (obrigatorio)
            v.Add(prop, QStringLiteral("campo obrigatório ausente"));
        return;
    }
    // A value that isn't an object turns into an empty one here, so it is still refused below for
    // having no nome and no document.
    const QJsonObject d = dv.toObject();
    v.SoMembros(prop, d, {QStringLiteral("nome"), QStringLiteral("cpf"), QStringLiteral("cnpj"), QStringLiteral("email"),
                          QStringLiteral("logradouro"), QStringLiteral("cidade"), QStringLiteral("uf"), QStringLiteral("cep")});
    if (d.value(QStringLiteral("nome")).toString().isEmpty())
        v.Add(prop + QStringLiteral(".nome"), QStringLiteral("campo obrigatório ausente"));
    const bool cpf = d.contains(QStringLiteral("cpf")), cnpj = d.contains(QStringLiteral("cnpj"));
    // Equality catches both bad cases at once: neither document given, or both given. Exactly one
    // must be present.
    if (cpf == cnpj)
        v.Add(prop, QStringLiteral("informe cpf ou cnpj"));
    if (cpf && !Casa(QStringLiteral(R"(\d{11})"), d.value(QStringLiteral("cpf")).toString()))
        v.Add(prop + QStringLiteral(".cpf"), QStringLiteral("não respeita o schema"));
    if (cnpj && !Casa(QStringLiteral(R"(\d{14})"), d.value(QStringLiteral("cnpj")).toString()))
        v.Add(prop + QStringLiteral(".cnpj"), QStringLiteral("não respeita o schema"));
}

// Adds to v instead of stopping at the first problem, so a single answer can list all the
// violations found. Absent nested objects are read as empty ones, which keeps the later checks
// valid on them.
void ValidarCob(Violacoes& v, const QJsonObject& o)
{
    v.SoMembros(QStringLiteral("cob"), o, {QStringLiteral("calendario"), QStringLiteral("devedor"), QStringLiteral("valor"),
                                           QStringLiteral("chave"), QStringLiteral("solicitacaoPagador"),
                                           QStringLiteral("infoAdicionais"), QStringLiteral("loc")});
    v.Obrigatorio(QStringLiteral("cob"), o, QStringLiteral("calendario"));
    const QJsonObject cal = o.value(QStringLiteral("calendario")).toObject();
    v.SoMembros(QStringLiteral("cob.calendario"), cal, {QStringLiteral("expiracao")});
    if (cal.contains(QStringLiteral("expiracao")))
        v.Inteiro(QStringLiteral("cob.calendario.expiracao"), cal.value(QStringLiteral("expiracao")), 1, 2147483647);
    ValidarDevedor(v, QStringLiteral("cob.devedor"), o.value(QStringLiteral("devedor")), false);
    const QJsonObject valor = o.value(QStringLiteral("valor")).toObject();
    v.SoMembros(QStringLiteral("cob.valor"), valor, {QStringLiteral("original"), QStringLiteral("modalidadeAlteracao")});
    // Also covers a body with no valor at all: the empty object has no original, and Original
    // reports it as missing.
    v.Original(QStringLiteral("cob.valor.original"), valor.value(QStringLiteral("original")));
    if (valor.contains(QStringLiteral("modalidadeAlteracao")))
        v.Inteiro(QStringLiteral("cob.valor.modalidadeAlteracao"), valor.value(QStringLiteral("modalidadeAlteracao")), 0, 1);
    if (o.value(QStringLiteral("chave")).toString().isEmpty())
        v.Add(QStringLiteral("cob.chave"), QStringLiteral("campo obrigatório ausente"));
}

void ValidarCobV(Violacoes& v, const QJsonObject& o)
{
    v.SoMembros(QStringLiteral("cobv"), o, {QStringLiteral("calendario"), QStringLiteral("devedor"), QStringLiteral("valor"),
                                            QStringLiteral("chave"), QStringLiteral("solicitacaoPagador"),
                                            QStringLiteral("infoAdicionais"), QStringLiteral("loc")});
    v.Obrigatorio(QStringLiteral("cobv"), o, QStringLiteral("calendario"));
    const QJsonObject cal = o.value(QStringLiteral("calendario")).toObject();
    v.SoMembros(QStringLiteral("cobv.calendario"), cal,
                {QStringLiteral("dataDeVencimento"), QStringLiteral("validadeAposVencimento")});
    // No contains() guard here, unlike validadeAposVencimento below: a cobv without a due date is
    // refused.
    v.Data(QStringLiteral("cobv.calendario.dataDeVencimento"), cal.value(QStringLiteral("dataDeVencimento")));
    if (cal.contains(QStringLiteral("validadeAposVencimento")))
        v.Inteiro(QStringLiteral("cobv.calendario.validadeAposVencimento"), cal.value(QStringLiteral("validadeAposVencimento")),
                  0, 2147483647);
    ValidarDevedor(v, QStringLiteral("cobv.devedor"), o.value(QStringLiteral("devedor")), true);
    const QJsonObject valor = o.value(QStringLiteral("valor")).toObject();
    v.SoMembros(QStringLiteral("cobv.valor"), valor,
                {QStringLiteral("original"), QStringLiteral("multa"), QStringLiteral("juros"),
                 QStringLiteral("abatimento"), QStringLiteral("desconto")});
    v.Original(QStringLiteral("cobv.valor.original"), valor.value(QStringLiteral("original")));
    // Common check for the optional charges and reductions that consist of a modalidade and a
    // valorPerc. Once the object is present both members are mandatory; maximo is the highest
    // modalidade accepted for that name.
    const auto modalidade = [&](const QString& nome, int maximo) {
        if (!valor.contains(nome))
            return;
        const QJsonObject m = valor.value(nome).toObject();
        v.SoMembros(QStringLiteral("cobv.valor.") + nome, m, {QStringLiteral("modalidade"), QStringLiteral("valorPerc")});
        v.Inteiro(QStringLiteral("cobv.valor.") + nome + QStringLiteral(".modalidade"), m.value(QStringLiteral("modalidade")), 1, maximo);
        v.Valor(QStringLiteral("cobv.valor.") + nome + QStringLiteral(".valorPerc"), m.value(QStringLiteral("valorPerc")), true);
    };
    modalidade(QStringLiteral("multa"), 2);
    modalidade(QStringLiteral("juros"), 8);
    modalidade(QStringLiteral("abatimento"), 2);
    if (valor.contains(QStringLiteral("desconto"))) {
        const QJsonObject d = valor.value(QStringLiteral("desconto")).toObject();
        const QString p = QStringLiteral("cobv.valor.desconto");
        v.SoMembros(p, d, {QStringLiteral("modalidade"), QStringLiteral("descontoDataFixa"), QStringLiteral("valorPerc")});
        v.Inteiro(p + QStringLiteral(".modalidade"), d.value(QStringLiteral("modalidade")), 1, 6);
        // A missing or non-numeric modalidade reads as 0 and takes the else branch, so besides the
        // violation already added above, the rules for valorPerc apply.
        const int mod = d.value(QStringLiteral("modalidade")).toInt();
        if (mod == 1 || mod == 2) {
            const QJsonArray lista = d.value(QStringLiteral("descontoDataFixa")).toArray();
            // Modalidades 1 and 2 carry their values inside the dated entries, so a valorPerc
            // beside the list is refused along with an empty list or one of four or more.
            if (lista.isEmpty() || lista.size() > 3 || d.contains(QStringLiteral("valorPerc")))
                v.Add(p, QStringLiteral("modalidades 1 e 2 pedem de 1 a 3 descontos com data fixa"));
            for (const QJsonValue& item : lista) {
                v.Data(p + QStringLiteral(".descontoDataFixa.data"), item.toObject().value(QStringLiteral("data")));
                v.Valor(p + QStringLiteral(".descontoDataFixa.valorPerc"), item.toObject().value(QStringLiteral("valorPerc")), true);
            }
        } else {
            if (d.contains(QStringLiteral("descontoDataFixa")))
                v.Add(p, QStringLiteral("descontoDataFixa só nas modalidades 1 e 2"));
            v.Valor(p + QStringLiteral(".valorPerc"), d.value(QStringLiteral("valorPerc")), true);
        }
    }
    if (o.value(QStringLiteral("chave")).toString().isEmpty())
        v.Add(QStringLiteral("cobv.chave"), QStringLiteral("campo obrigatório ausente"));
}

} // namespace

// State shared by the handler threads of both servers and the test thread. The helper methods here
// don't lock: they expect the calling handler to hold m already, and since std::mutex is not
// recursive, locking again in them would deadlock.
struct LocalPsp::Estado {
    mutable std::mutex m;
    QMap<QString, QString> clientes;
    // Revoked tokens stay in the map with false. Autorizado reads a missing key as false too, so
    // unknown and revoked tokens get the same 401.
    QMap<QString, bool> tokens; // token -> still accepted
    // Holds access and refresh tokens alike, in the order issued.
    QStringList emitidos;
    // Zero means normal handling; another value is the HTTP status with which Token refuses.
    int statusToken = 0;
    bool tokenVazio = false;
    bool semCopiaECola = false;
    int atrasoTokenMs = 0;
    // Target size in bytes for the answer to a charge creation; zero or less leaves the answer
    // unpadded.
    qint64 corpoInflado = 0;
    bool corpoInfladoDeclarado = false;
    bool encerrando = false;
    // Waited on together with m by a delayed Token call, and notified by the destructor after it
    // sets encerrando.
    std::condition_variable acordar;
    // Kept apart by kind, so the same txid may exist once in each map.
    QMap<QString, QJsonObject> cobs, cobvs;
    QMap<qint64, QJsonObject> locs;
    qint64 proximaLoc = 1;
    std::vector<RequisicaoRecebida> requisicoes;

    // Copies the request, because httplib's object does not outlive the handling of the call.
    // Header names are stored in lower case, which gives tests one spelling to look up whatever
    // case the client sent.
    void Gravar(const QString& servidor, const httplib::Request& req)
    {
        RequisicaoRecebida r;
        r.Servidor = servidor;
        r.Metodo = Txt(req.method);
        r.Caminho = Txt(req.path);
        r.Corpo = QByteArray::fromStdString(req.body);
        for (const auto& [nome, valor] : req.headers)
            r.Cabecalhos.insert(Txt(nome).toLower(), Txt(valor));
        requisicoes.push_back(r);
    }

    // Requires a GUID in braces. A missing header reads as an empty string and fails the same
    // pattern. On false the 400 is already written to res, so the caller just returns.
    bool CorrelacaoValida(const httplib::Request& req, httplib::Response& res)
    {
        static const QString guid = QStringLiteral(R"(\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\})");
        if (Casa(guid, Txt(req.get_header_value("x-correlationID"))))
            return true;
        Problema(res, 400, QStringLiteral("RequisicaoInvalida"), QStringLiteral("Requisição inválida"),
                 QStringLiteral("x-correlationID ausente ou fora do formato"));
        return false;
    }

    // Gate for the handlers other than Token. The correlation header is judged first, so a request
    // lacking both it and a token gets 400 and not 401. On false the error answer is already in
    // res.
    bool Autorizado(const QString& servidor, const httplib::Request& req, httplib::Response& res)
    {
        if (!CorrelacaoValida(req, res))
            return false;
        const QString auth = Txt(req.get_header_value("Authorization"));
        // The scheme match is case-sensitive and needs the single space; 7 is the length of
        // "Bearer ". Other schemes leave the token empty and end in 401.
        const QString token = auth.startsWith(QStringLiteral("Bearer ")) ? auth.mid(7) : QString();
        if (token.isEmpty() || !tokens.value(token, false)) {
            Problema(res, 401, QStringLiteral("AcessoNegado"), QStringLiteral("Unauthorized"),
                     QStringLiteral("token ausente, inválido ou expirado"));
            return false;
        }
        // The extra header is optional, but when it is sent to the portal it must repeat the
        // bearer token. The production server doesn't look at it.
        if (servidor == QStringLiteral("portal") && req.has_header("x-sandbox-token")
            && Txt(req.get_header_value("x-sandbox-token")) != token) {
            Problema(res, 401, QStringLiteral("AcessoNegado"), QStringLiteral("Unauthorized"),
                     QStringLiteral("x-sandbox-token difere do token"));
            return false;
        }
        return true;
    }

    bool JsonValido(const httplib::Request& req, httplib::Response& res, QJsonObject& o)
    {
        // Exact comparison: "application/json; charset=utf-8" is refused as well. This pins down
        // precisely what the client sends.
        if (Txt(req.get_header_value("Content-Type")) != QStringLiteral("application/json")) {
            Problema(res, 400, QStringLiteral("RequisicaoInvalida"), QStringLiteral("Requisição inválida"),
                     QStringLiteral("content-type deve ser application/json"));
            return false;
        }
        QJsonParseError erro;
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(req.body), &erro);
        if (erro.error != QJsonParseError::NoError || !doc.isObject()) {
            Problema(res, 400, QStringLiteral("RequisicaoInvalida"), QStringLiteral("Requisição inválida"),
                     QStringLiteral("corpo não é um objeto JSON"));
            return false;
        }
        o = doc.object();
        return true;
    }

    // Creates and stores a location without a txid and returns a copy. Later changes to that copy
    // don't reach locs until it is inserted again, as CriarCobranca does.
    QJsonObject NovaLocation(const QString& tipoCob)
    {
        const qint64 id = proximaLoc++;
        QJsonObject loc{{QStringLiteral("id"), id},
                        {QStringLiteral("location"), QStringLiteral("pix.psp-local.test/qr/v2/") + NovoId()},
                        {QStringLiteral("tipoCob"), tipoCob},
                        {QStringLiteral("criacao"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)}};
        locs.insert(id, loc);
        return loc;
    }

    // Issues a token for client credentials. The checks run in a fixed order that decides which
    // error a bad request sees: correlation header, status forced by the test, scope, content type
    // and grant, and last the credentials.
    void Token(const QString& servidor, const httplib::Request& req, httplib::Response& res)
    {
        std::unique_lock lock(m);
        Gravar(servidor, req);
        // wait_for releases m while it sleeps, so other requests and the test thread go on, and
        // the test can already see this request in requisicoes. The predicate ends the wait early
        // on shutdown; a plain sleep would hold up the destructor's join for the full delay.
        if (atrasoTokenMs > 0)
            acordar.wait_for(lock, std::chrono::milliseconds(atrasoTokenMs), [this] { return encerrando; });
        if (!CorrelacaoValida(req, res))
            return;
        if (statusToken != 0) {
            Problema(res, statusToken, QStringLiteral("AcessoNegado"), QStringLiteral("Recusado"),
                     QStringLiteral("token recusado pelo teste"));
            return;
        }
        QMap<QString, QString> campos;
        // Decodes the form body by hand. '+' must become a space before percent-decoding,
        // otherwise an encoded plus would be lost: "a%2Bb+c" has to give "a+b c".
        for (const QByteArray& par : QByteArray::fromStdString(req.body).split('&')) {
            const qsizetype igual = par.indexOf('=');
            QByteArray nome = par.left(igual), valor = igual < 0 ? QByteArray() : par.mid(igual + 1);
            campos.insert(QString::fromUtf8(QByteArray::fromPercentEncoding(nome.replace('+', ' '))),
                          QString::fromUtf8(QByteArray::fromPercentEncoding(valor.replace('+', ' '))));
        }
        const auto campo = [&](const char* nome) { return campos.value(QString::fromLatin1(nome)); };
        // The mere presence of the field is refused, even with an empty value.
        if (campos.contains(QStringLiteral("scope"))) {
            Problema(res, 400, QStringLiteral("RequisicaoInvalida"), QStringLiteral("invalid_scope"),
                     QStringLiteral("este PSP não recebe scope"));
            return;
        }
        if (Txt(req.get_header_value("Content-Type")) != QStringLiteral("application/x-www-form-urlencoded")
            || campo("grant_type") != QStringLiteral("client_credentials")) {
            Problema(res, 400, QStringLiteral("RequisicaoInvalida"), QStringLiteral("invalid_request"),
                     QStringLiteral("grant_type client_credentials esperado"));
            return;
        }
        const QString id = campo("client_id");
        // The contains() test is needed because value() yields an empty string for an unknown id,
        // which would equal an absent client_secret.
        if (!clientes.contains(id) || clientes.value(id) != campo("client_secret")) {
            Problema(res, 401, QStringLiteral("AcessoNegado"), QStringLiteral("invalid_client"),
                     QStringLiteral("credenciais desconhecidas"));
            return;
        }
        // With tokenVazio the answer is still a 200 but carries an empty access_token, which is
        // kept out of tokens and emitidos.
        const QString token = tokenVazio ? QString() : NovoId() + NovoId();
        if (!token.isEmpty()) {
            tokens.insert(token, true);
            emitidos << token;
        }
        const QString refresh = NovoId();
        // Only recorded, never added to tokens, so sending the refresh token as a bearer token
        // gives 401.
        emitidos << refresh;
        Responder(res, 200, QJsonObject{{QStringLiteral("access_token"), token},
                                        {QStringLiteral("token_type"), QStringLiteral("Bearer")},
                                        {QStringLiteral("expires_in"), 300},
                                        {QStringLiteral("refresh_token"), refresh}});
    }

    // Serves the PUT of both kinds; cobv selects the validator, the map, the error type and the
    // default. State changes only after all checks pass, so a refused request uses up neither a
    // txid nor a location id.
    void CriarCobranca(const QString& servidor, const httplib::Request& req, httplib::Response& res, bool cobv)
    {
        std::lock_guard lock(m);
        Gravar(servidor, req);
        if (!Autorizado(servidor, req, res))
            return;
        const QString txid = Txt(req.matches[1]);
        QJsonObject o;
        if (!JsonValido(req, res, o))
            return;
        Violacoes v;
        // Txid problems join the body's violations in v, so a bad txid and a bad body come back in
        // a single 400. A repeated PUT with a used txid is refused too, not treated as an update.
        if (!Casa(QStringLiteral("[a-zA-Z0-9]{26,35}"), txid))
            v.Add(QStringLiteral("txid"), QStringLiteral("não respeita o schema"));
        cobv ? ValidarCobV(v, o) : ValidarCob(v, o);
        QMap<QString, QJsonObject>& mapa = cobv ? cobvs : cobs;
        if (mapa.contains(txid))
            v.Add(QStringLiteral("txid"), QStringLiteral("txid já utilizado"));
        if (!v.Vazia()) {
            Problema(res, 400, cobv ? QStringLiteral("CobVOperacaoInvalida") : QStringLiteral("CobOperacaoInvalida"),
                     QStringLiteral("Cobrança inválida."), QStringLiteral("A requisição não respeita o schema."), v.Lista());
            return;
        }
        QJsonObject loc = NovaLocation(cobv ? QStringLiteral("cobv") : QStringLiteral("cob"));
        // The location is stored again with its txid, linking it to the charge; the member is then
        // removed so that the copy embedded in the charge goes without it.
        loc[QStringLiteral("txid")] = txid;
        locs.insert(loc.value(QStringLiteral("id")).toInteger(), loc);
        loc.remove(QStringLiteral("txid"));
        QJsonObject cal = o.value(QStringLiteral("calendario")).toObject();
        cal[QStringLiteral("criacao")] = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
        // What the API does with an absent member: its defaults apply.
        const QString padrao = cobv ? QStringLiteral("validadeAposVencimento") : QStringLiteral("expiracao");
        // Applied only when the client left the member out: an expiracao of 3600 stays 3600, an
        // absent one becomes 86400.
        if (!cal.contains(padrao))
            cal[padrao] = cobv ? 30 : 86400;
        o[QStringLiteral("calendario")] = cal;
        // The request body itself becomes the stored charge: accepted members stay as sent, and
        // those assigned here replace any of the same name.
        o[QStringLiteral("txid")] = txid;
        o[QStringLiteral("revisao")] = 0;
        o[QStringLiteral("loc")] = loc;
        o[QStringLiteral("location")] = loc.value(QStringLiteral("location"));
        o[QStringLiteral("status")] = QStringLiteral("ATIVA");
        if (!semCopiaECola)
            o[QStringLiteral("pixCopiaECola")] = QString::fromLatin1(CopiaEColaDoPsp(loc.value(QStringLiteral("location")).toString()));
        // Stored before answering and without padding, so later reads return the plain charge. If
        // pixCopiaECola was omitted above, it is missing from those reads as well.
        mapa.insert(txid, o);
        if (corpoInflado > 0)
            ResponderInflado(res, 201, o);
        else
            Responder(res, 201, o);
    }

    // The answer padded with blanks to corpoInflado bytes, made as it is sent, so the PSP holds
    // none of the padding; with or without a declared Content-Length.
    void ResponderInflado(httplib::Response& res, int status, const QJsonObject& o)
    {
        res.status = status;
        // Held by shared_ptr because httplib calls the content providers after the handler has
        // returned, when o and the lock on m are gone.
        const auto json = std::make_shared<const std::string>(QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString());
        // The larger of the two sizes, so a target below the JSON's own length never cuts it
        // short.
        const qint64 total = std::max<qint64>(corpoInflado, static_cast<qint64>(json->size()));
        // Returns the bytes from offset on, as if the body were the JSON followed by endless
        // blanks. With 300 bytes of JSON and a target of 100000, the first piece has 300 bytes of
        // JSON and 65236 blanks, the second 34464 blanks. Trailing blanks are legal whitespace, so
        // the body still parses.
        auto pedaco = [json](size_t offset, size_t tamanho) {
            std::string s(tamanho, ' ');
            if (offset < json->size())
                json->copy(s.data(), std::min(tamanho, json->size() - offset), offset);
            return s;
        };
        if (corpoInfladoDeclarado) {
            res.set_content_provider(static_cast<size_t>(total), "application/json",
                                     [pedaco](size_t offset, size_t tamanho, httplib::DataSink& sink) {
                                         // httplib passes the remaining length as tamanho and
                                         // calls again until the declared total is sent, so
                                         // writing less than asked is fine.
                                         const std::string s = pedaco(offset, std::min(tamanho, kPedacoInflado));
                                         return sink.write(s.data(), s.size());
                                     });
            return;
        }
        // Counts the bytes sent across calls. It is shared because the lambda's own captures are
        // const and the lambda may be copied into a std::function.
        auto enviado = std::make_shared<size_t>(0);
        res.set_chunked_content_provider("application/json", [pedaco, total, enviado](size_t, httplib::DataSink& sink) {
            // A chunked body has no declared end, so done() must be called once total is reached
            // or the answer would never finish.
            if (*enviado >= static_cast<size_t>(total)) {
                sink.done();
                return true;
            }
            const std::string s = pedaco(*enviado, std::min(kPedacoInflado, static_cast<size_t>(total) - *enviado));
            *enviado += s.size();
            return sink.write(s.data(), s.size());
        });
    }

    void ConsultarCob(const QString& servidor, const httplib::Request& req, httplib::Response& res)
    {
        std::lock_guard lock(m);
        Gravar(servidor, req);
        if (!Autorizado(servidor, req, res))
            return;
        const QString txid = Txt(req.matches[1]);
        if (!cobs.contains(txid)) {
            Problema(res, 404, QStringLiteral("NaoEncontrado"), QStringLiteral("Não Encontrado"),
                     QStringLiteral("Entidade não encontrada."));
            return;
        }
        // Answers with the stored object, so changes made by Pagar or DefinirStatus show up on the
        // next read.
        Responder(res, 200, cobs.value(txid));
    }

    // Accepts a single change: an ATIVA charge becomes removed by the receiver. The body is parsed
    // before the lookup, so malformed JSON for an unknown txid gives 400 and not 404.
    void RevisarCobV(const QString& servidor, const httplib::Request& req, httplib::Response& res)
    {
        std::lock_guard lock(m);
        Gravar(servidor, req);
        if (!Autorizado(servidor, req, res))
            return;
        const QString txid = Txt(req.matches[1]);
        QJsonObject o;
        if (!JsonValido(req, res, o))
            return;
        if (!cobvs.contains(txid)) {
            Problema(res, 404, QStringLiteral("NaoEncontrado"), QStringLiteral("Não Encontrado"),
                     QStringLiteral("Entidade não encontrada."));
            return;
        }
        QJsonObject cob = cobvs.value(txid);
        const QString status = o.value(QStringLiteral("status")).toString();
        // The body must hold status and nothing else. As the stored status is checked as well, a
        // second removal of the same charge gets 400.
        if (o.keys() != QStringList{QStringLiteral("status")} || status != QStringLiteral("REMOVIDA_PELO_USUARIO_RECEBEDOR")
            || cob.value(QStringLiteral("status")).toString() != QStringLiteral("ATIVA")) {
            Problema(res, 400, QStringLiteral("CobVOperacaoInvalida"), QStringLiteral("Cobrança não encontra-se mais com o status ATIVA."),
                     QStringLiteral("Somente uma cobrança ATIVA pode ser removida pelo recebedor."));
            return;
        }
        cob[QStringLiteral("status")] = status;
        // Counts accepted changes: a new charge has revisao 0 and its removal makes it 1.
        cob[QStringLiteral("revisao")] = cob.value(QStringLiteral("revisao")).toInt() + 1;
        cobvs.insert(txid, cob);
        Responder(res, 200, cob);
    }

    void CriarLocation(const QString& servidor, const httplib::Request& req, httplib::Response& res)
    {
        std::lock_guard lock(m);
        Gravar(servidor, req);
        if (!Autorizado(servidor, req, res))
            return;
        QJsonObject o;
        if (!JsonValido(req, res, o))
            return;
        const QString tipo = o.value(QStringLiteral("tipoCob")).toString();
        // tipoCob must be the only member, so an extra field is refused even when the type itself
        // is right.
        if (o.keys() != QStringList{QStringLiteral("tipoCob")}
            || (tipo != QStringLiteral("cob") && tipo != QStringLiteral("cobv"))) {
            Problema(res, 400, QStringLiteral("PayloadLocationOperacaoInvalida"), QStringLiteral("Location inválida."),
                     QStringLiteral("o campo tipoCob não respeita o schema."));
            return;
        }
        Responder(res, 201, NovaLocation(tipo));
    }

    void ConsultarLocation(const QString& servidor, const httplib::Request& req, httplib::Response& res)
    {
        std::lock_guard lock(m);
        Gravar(servidor, req);
        if (!Autorizado(servidor, req, res))
            return;
        bool ok = false;
        const qint64 id = Txt(req.matches[1]).toLongLong(&ok);
        // A non-numeric id, or one too large for 64 bits, gets the same 404 as an unknown number.
        if (!ok || !locs.contains(id)) {
            Problema(res, 404, QStringLiteral("NaoEncontrado"), QStringLiteral("Não Encontrado"),
                     QStringLiteral("Entidade não encontrada."));
            return;
        }
        Responder(res, 200, locs.value(id));
    }
};

// Throws std::runtime_error if the certificates don't load or no port can be bound. Both checks
// come before the threads start, so a throw leaves no running thread behind.
LocalPsp::LocalPsp(const PspCertificados& c) : estado_(std::make_unique<Estado>())
{
    const std::string cert = c.ServidorCert.string(), chave = c.ServidorChave.string(), ca = c.Ca.string();
    // The third argument is the CA for client certificates: given here, it makes the server refuse
    // a TLS handshake without one signed by it. The portal below gets none and accepts clients
    // without a certificate.
    producao_ = std::make_unique<httplib::SSLServer>(cert.c_str(), chave.c_str(), ca.c_str());
    portal_ = std::make_unique<httplib::SSLServer>(cert.c_str(), chave.c_str());
    if (!producao_->is_valid() || !portal_->is_valid())
        throw std::runtime_error("PSP local: certificados inválidos");
    // Routes go in before listening starts, since the handler tables are read by the server
    // threads without a lock.
    Registrar(*producao_, QStringLiteral("producao"), kPrefixoProducao, "/as/token.oauth2");
    Registrar(*portal_, QStringLiteral("portal"), kPrefixoPortal, "/api/jwt");
    // Binding apart from listening makes the port numbers known here, so both URLs are valid as
    // soon as the constructor returns.
    portaProducao_ = producao_->bind_to_any_port("127.0.0.1");
    portaPortal_ = portal_->bind_to_any_port("127.0.0.1");
    if (portaProducao_ <= 0 || portaPortal_ <= 0)
        throw std::runtime_error("PSP local: sem porta livre em 127.0.0.1");
    // listen_after_bind blocks until stop(), hence one thread for each server.
    threadProducao_ = std::thread([this] { producao_->listen_after_bind(); });
    threadPortal_ = std::thread([this] { portal_->listen_after_bind(); });
    // The sockets already accept connections into their backlog; waiting for the loops only
    // keeps stop() from racing their start.
    for (int i = 0; i < 10000 && (!producao_->is_running() || !portal_->is_running()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalPsp::~LocalPsp()
{
    {
        // The flag is set under the mutex so that a Token call about to sleep can't test it, miss
        // the change and then miss the notification as well.
        std::lock_guard lock(estado_->m);
        estado_->encerrando = true;
    }
    estado_->acordar.notify_all();
    // stop() makes listen_after_bind return; the joins then wait for the handlers still running.
    // They must come before the members are destroyed, because those handlers use the state and
    // the servers.
    producao_->stop();
    portal_->stop();
    if (threadProducao_.joinable())
        threadProducao_.join();
    if (threadPortal_.joinable())
        threadPortal_.join();
}

void LocalPsp::Registrar(httplib::SSLServer& s, const QString& servidor, const std::string& prefixo, const std::string& token)
{
    // The handlers hold a reference to the heap-allocated state, so it must outlive both servers.
    // servidor is captured by copy because the parameter ends with this call.
    Estado& e = *estado_;
    s.Post(token, [&e, servidor](const httplib::Request& q, httplib::Response& r) { e.Token(servidor, q, r); });
    // The group captures one path segment, which the handlers read as matches[1]; an id containing
    // a slash doesn't match the route.
    s.Put(prefixo + R"(/cob/([^/]+))", [&e, servidor](const httplib::Request& q, httplib::Response& r) {
        e.CriarCobranca(servidor, q, r, false);
    });
    s.Get(prefixo + R"(/cob/([^/]+))", [&e, servidor](const httplib::Request& q, httplib::Response& r) { e.ConsultarCob(servidor, q, r); });
    s.Put(prefixo + R"(/cobv/([^/]+))", [&e, servidor](const httplib::Request& q, httplib::Response& r) {
        e.CriarCobranca(servidor, q, r, true);
    });
    s.Patch(prefixo + R"(/cobv/([^/]+))", [&e, servidor](const httplib::Request& q, httplib::Response& r) { e.RevisarCobV(servidor, q, r); });
    s.Post(prefixo + "/loc", [&e, servidor](const httplib::Request& q, httplib::Response& r) { e.CriarLocation(servidor, q, r); });
    s.Get(prefixo + R"(/loc/([^/]+))", [&e, servidor](const httplib::Request& q, httplib::Response& r) {
        e.ConsultarLocation(servidor, q, r);
    });
}

QString LocalPsp::UrlProducao() const { return QStringLiteral("https://127.0.0.1:%1").arg(portaProducao_); }
QString LocalPsp::UrlPortal() const { return QStringLiteral("https://127.0.0.1:%1").arg(portaPortal_); }

// Registering an id again replaces its secret. Tokens already issued are not affected.
void LocalPsp::RegistrarCliente(const QString& id, const QString& segredo)
{
    std::lock_guard lock(estado_->m);
    estado_->clientes.insert(id, segredo);
}

// Stays in force for later token requests until it is called with 0.
void LocalPsp::ResponderTokenCom(int status)
{
    std::lock_guard lock(estado_->m);
    estado_->statusToken = status;
}

void LocalPsp::ResponderTokenVazio(bool vazio)
{
    std::lock_guard lock(estado_->m);
    estado_->tokenVazio = vazio;
}

// Marks the tokens issued so far as refused, while one fetched afterwards works. This lets a test
// drive a client through a 401 and a renewal.
void LocalPsp::RevogarTokens()
{
    std::lock_guard lock(estado_->m);
    for (auto it = estado_->tokens.begin(); it != estado_->tokens.end(); ++it)
        it.value() = false;
}

void LocalPsp::OmitirCopiaECola(bool omitir)
{
    std::lock_guard lock(estado_->m);
    estado_->semCopiaECola = omitir;
}

void LocalPsp::AtrasarToken(int milissegundos)
{
    std::lock_guard lock(estado_->m);
    estado_->atrasoTokenMs = milissegundos;
}

// Affects the 201 answers to charge creation only; reads and token answers keep their size.
// tamanhoDeclarado chooses between a Content-Length and a chunked body.
void LocalPsp::InflarRespostas(qint64 bytes, bool tamanhoDeclarado)
{
    std::lock_guard lock(estado_->m);
    estado_->corpoInflado = bytes;
    estado_->corpoInfladoDeclarado = tamanhoDeclarado;
}

// Acts on cob charges, not cobv, and expects a txid that was already created: value() gives an
// empty object for an unknown one. Each call appends to pix, so calling twice records two
// payments, and valor is not compared with the charge's original amount.
void LocalPsp::Pagar(const QString& txid, const QString& valor, const QString& endToEndId, const QString& horario)
{
    std::lock_guard lock(estado_->m);
    QJsonObject cob = estado_->cobs.value(txid);
    cob[QStringLiteral("status")] = QStringLiteral("CONCLUIDA");
    QJsonArray pix = cob.value(QStringLiteral("pix")).toArray();
    pix.append(QJsonObject{{QStringLiteral("endToEndId"), endToEndId},
                           {QStringLiteral("txid"), txid},
                           {QStringLiteral("valor"), valor},
                           {QStringLiteral("horario"), horario}});
    cob[QStringLiteral("pix")] = pix;
    estado_->cobs.insert(txid, cob);
}

// Stores the text as given for a cob, without checking it and without raising revisao.
void LocalPsp::DefinirStatus(const QString& txid, const QString& status)
{
    std::lock_guard lock(estado_->m);
    QJsonObject cob = estado_->cobs.value(txid);
    cob[QStringLiteral("status")] = status;
    estado_->cobs.insert(txid, cob);
}

// Changes only the location's own record; no charge is touched.
void LocalPsp::VincularLocation(qint64 id, const QString& txid)
{
    std::lock_guard lock(estado_->m);
    QJsonObject loc = estado_->locs.value(id);
    loc[QStringLiteral("txid")] = txid;
    estado_->locs.insert(id, loc);
}

// Returns a copy in the order in which the handlers took the lock, so the caller can walk it while
// requests keep coming in. Calls that reach no registered route are not in it.
std::vector<RequisicaoRecebida> LocalPsp::Requisicoes() const
{
    std::lock_guard lock(estado_->m);
    return estado_->requisicoes;
}

// Takes no lock itself: the other overload locks, and holding the mutex here as well would
// deadlock. The method must match exactly, the path only has to contain trechoCaminho.
std::vector<RequisicaoRecebida> LocalPsp::Requisicoes(const QString& metodo, const QString& trechoCaminho) const
{
    std::vector<RequisicaoRecebida> r;
    for (const auto& q : Requisicoes())
        if (q.Metodo == metodo && q.Caminho.contains(trechoCaminho))
            r.push_back(q);
    return r;
}

QStringList LocalPsp::TokensEmitidos() const
{
    std::lock_guard lock(estado_->m);
    return estado_->emitidos;
}

// A copy taken under the lock, so a later request or Pagar doesn't change what the caller holds;
// nullopt means that no such charge was created.
std::optional<QJsonObject> LocalPsp::Cob(const QString& txid) const
{
    std::lock_guard lock(estado_->m);
    if (!estado_->cobs.contains(txid))
        return std::nullopt;
    return estado_->cobs.value(txid);
}

std::optional<QJsonObject> LocalPsp::CobV(const QString& txid) const
{
    std::lock_guard lock(estado_->m);
    if (!estado_->cobvs.contains(txid))
        return std::nullopt;
    return estado_->cobvs.value(txid);
}

std::optional<QJsonObject> LocalPsp::Loc(qint64 id) const
{
    std::lock_guard lock(estado_->m);
    if (!estado_->locs.contains(id))
        return std::nullopt;
    return estado_->locs.value(id);
}

} // namespace kavro::test
