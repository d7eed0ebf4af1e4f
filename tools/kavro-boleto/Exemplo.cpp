/*
 * Builds a filled-in title as a JSON object, using the member names and value types of a title
 * file. The bank's name or number is normalised first and an unknown one is refused before
 * anything is built. The account and the title's numbering then depend on the bank, while dates,
 * value, parties and instructions are common to both.
 */
#include "Exemplo.h"
#include "Comum.h"

#include <QDateTime>
#include <QJsonArray>
#include <QTimeZone>

namespace kavro::tools {

namespace {

// The literals are UTF-8 and are decoded as such, which keeps the accents of "São Paulo". The
// state is fixed to SP, so an address elsewhere needs another parameter.
QJsonObject Endereco(const char* logradouro, const char* numero, const char* bairro, const char* cidade,
                     const char* cep)
{
    return {{QStringLiteral("Logradouro"), QString::fromUtf8(logradouro)}, {QStringLiteral("Numero"), QString::fromUtf8(numero)},
            {QStringLiteral("Bairro"), QString::fromUtf8(bairro)},         {QStringLiteral("Cidade"), QString::fromUtf8(cidade)},
            {QStringLiteral("UF"), QStringLiteral("SP")},                  {QStringLiteral("CEP"), QString::fromUtf8(cep)}};
}

} // namespace

QJsonObject TituloDeExemplo(const QString& banco)
{
    // Trimmed and lowercased, so " Itaú " matches; the accented and unaccented spellings are
    // compared separately because lowercasing keeps the accent.
    const QString chave = banco.trimmed().toLower();
    const bool itau = chave == u"341" || chave == u"itau" || chave == u"itaú";
    const bool caixa = chave == u"104" || chave == u"caixa";
    if (!itau && !caixa)
        throw Falha{kUsoIncorreto, QStringLiteral("Não há exemplo para o banco \"%1\": a biblioteca monta o boleto do Itaú "
                                                  "(341) e da Caixa (104); os outros bancos pedem o CampoLivre que o "
                                                  "banco atribui (veja docs/kavro-boleto.md).")
                                       .arg(banco)};
    // The issue date is the day in São Paulo, whatever the machine's own zone: at 01:00 UTC on 10
    // March it is still 9 March there.
    const QDate hoje = QDateTime::currentDateTimeUtc().toTimeZone(QTimeZone(QByteArrayLiteral("America/Sao_Paulo"))).date();
    const QString emissao = hoje.toString(Qt::ISODate);

    QJsonObject conta{{QStringLiteral("CodigoBanco"), itau ? QStringLiteral("341") : QStringLiteral("104")}};
    QJsonObject titulo;
    // Itaú's account is given by branch, account and check digit, Caixa's by branch and
    // beneficiary code. These are strings because a JSON number would lose the leading zeros of
    // "0057" or "005507".
    if (itau) {
        conta.insert(QStringLiteral("Agencia"), QStringLiteral("0057"));
        conta.insert(QStringLiteral("Conta"), QStringLiteral("12345"));
        conta.insert(QStringLiteral("ContaDigito"), QStringLiteral("7"));
        titulo.insert(QStringLiteral("Carteira"), QStringLiteral("109"));
        titulo.insert(QStringLiteral("NossoNumero"), QStringLiteral("12345678"));
    } else {
        conta.insert(QStringLiteral("Agencia"), QStringLiteral("1234"));
        conta.insert(QStringLiteral("CodigoBeneficiario"), QStringLiteral("005507"));
        titulo.insert(QStringLiteral("Carteira"), QStringLiteral("RG"));
        titulo.insert(QStringLiteral("NossoNumero"), QStringLiteral("19"));
    }
    titulo.insert(QStringLiteral("Conta"), conta);
    titulo.insert(QStringLiteral("NumeroDocumento"), QStringLiteral("NF 1001"));
    titulo.insert(QStringLiteral("DataDocumento"), emissao);
    titulo.insert(QStringLiteral("DataProcessamento"), emissao);
    // Due 30 calendar days after issue, so an example made on 1 March falls due on 31 March.
    titulo.insert(QStringLiteral("Vencimento"), hoje.addDays(30).toString(Qt::ISODate));
    // A JSON number, as a CSV list also yields for this column; the dates above are ISO text.
    titulo.insert(QStringLiteral("ValorDocumento"), 150.00);
    titulo.insert(QStringLiteral("CobrancaRegistrada"), 1);
    titulo.insert(QStringLiteral("Beneficiario"),
                  QJsonObject{{QStringLiteral("Nome"), QStringLiteral("Sua Empresa Ltda")},
                              {QStringLiteral("CNPJCPF"), QStringLiteral("11.222.333/0001-81")},
                              {QStringLiteral("Endereco"), Endereco("Avenida Paulista", "1000", "Bela Vista", "São Paulo", "01310-100")}});
    titulo.insert(QStringLiteral("Pagador"),
                  QJsonObject{{QStringLiteral("Nome"), QStringLiteral("Cliente Exemplo Ltda")},
                              {QStringLiteral("CNPJCPF"), QStringLiteral("04.252.011/0001-10")},
                              {QStringLiteral("Endereco"), Endereco("Rua das Laranjeiras", "245", "Centro", "Campinas", "13010-050")}});
    // One array element per printed line, the same shape a multi-line CSV cell takes for this
    // member.
    titulo.insert(QStringLiteral("Instrucoes"), QJsonArray{QStringLiteral("Após o vencimento cobrar multa de 2%."),
                                                           QStringLiteral("Não receber após 30 dias do vencimento.")});
    return titulo;
}

} // namespace kavro::tools
