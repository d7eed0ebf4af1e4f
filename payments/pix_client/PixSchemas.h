#pragma once
// The PIX API's JSON objects used by this client (Central Bank naming, API 2.6.2). Amounts
// are fixed-point with four decimals in a 64-bit integer and travel as "9.99" strings.
#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace kavro::pix {

enum class TPixStatusCobranca : std::uint8_t {
    stcNENHUM, stcATIVA, stcCONCLUIDA, stcREMOVIDA_PELO_USUARIO_RECEBEDOR, stcREMOVIDA_PELO_PSP
};
enum class TPixValoresModalidade : std::uint8_t { pvmNenhum, pvmValorFixo, pvmPercentual };
enum class TPixJurosModalidade : std::uint8_t {
    pjmNenhum, pjmValorDiasCorridos, pjmPercentualDiaDiasCorridos, pjmPercentualMesDiasCorridos,
    pjmPercentualAnoDiasCorridos, pjmValorDiasUteis, pjmPercentualDiaDiasUteis,
    pjmPercentualMesDiasUteis, pjmPercentualAnoDiasUteis
};
enum class TPixDescontoModalidade : std::uint8_t {
    pdmNenhum, pdmValorFixo, pdmPercentual, pdmValorDiaCorrido, pdmValorDiaUtil,
    pdmPercentualDiaCorrido, pdmPercentualDiaUtil
};
enum class TPixTipoCobranca : std::uint8_t { tcoNenhuma, tcoCob, tcoCobV };

QString StatusCobrancaParaTexto(TPixStatusCobranca s);
TPixStatusCobranca TextoParaStatusCobranca(const QString& s);

// Fixed-point (four decimals) to the API's two-decimal text, rounding ties to even; and back.
QString PontoFixoParaTexto(std::int64_t valor);
std::int64_t TextoParaPontoFixo(const QString& texto);

struct TPixDevedor {
    QString nome, cpf, cnpj;
    bool vazio() const { return nome.isEmpty() && cpf.isEmpty() && cnpj.isEmpty(); }
    QJsonObject ParaJson() const;
    void LerJson(const QJsonObject& o);
};

struct TPixLocation {
    std::int64_t id = 0;
    QString location;
    TPixTipoCobranca tipoCob = TPixTipoCobranca::tcoNenhuma;
    QDateTime criacao;
    QString txid;

    void Clear() { *this = TPixLocation{}; }
    QJsonObject ParaJson() const;   // members without a value are left out
    void LerJson(const QJsonObject& o);
};

struct TPixCobSolicitada {
    int expiracao = 0;   // seconds; the API takes only a positive lifetime
    TPixDevedor devedor;
    std::int64_t valorOriginal = 0;
    bool modalidadeAlteracao = false;
    QString chave;
    QString solicitacaoPagador;

    void Clear() { *this = TPixCobSolicitada{}; }
    // Raises, with the operator's message, what the API would refuse: a lifetime that is not
    // positive, an amount that is not positive or has more than ten integer digits.
    void Validar() const;
    QJsonObject ParaJson() const;
};

struct TPixPagamento {
    QString endToEndId;
    QString txid;
    std::int64_t valor = 0;
    QDateTime horario;
    void LerJson(const QJsonObject& o);
};

// A charge as the PSP returns it (generated or completed; both kinds).
struct TPixCobGerada {
    QString txid;
    int revisao = 0;
    TPixStatusCobranca status = TPixStatusCobranca::stcNENHUM;
    TPixLocation loc;
    QString pixCopiaECola;
    TPixDevedor devedor;
    std::int64_t valorOriginal = 0;
    QString chave;
    QList<TPixPagamento> pix;
    QJsonObject json; // the answer as read

    void Clear() { *this = TPixCobGerada{}; }
    void LerJson(const QJsonObject& o);
    QString AsJSON() const;
};
using TPixCobCompleta = TPixCobGerada;
using TPixCobVGerada = TPixCobGerada;

struct TPixDescontoDataFixa {
    QDate data;
    std::int64_t valorPerc = 0;
};

struct TPixCobVSolicitada {
    QDate dataDeVencimento;
    std::optional<int> validadeAposVencimento; // days; unset leaves the PSP's default of 30
    TPixDevedor devedor;
    std::int64_t valorOriginal = 0;
    TPixValoresModalidade multaModalidade = TPixValoresModalidade::pvmNenhum;
    std::int64_t multaValorPerc = 0;
    TPixJurosModalidade jurosModalidade = TPixJurosModalidade::pjmNenhum;
    std::int64_t jurosValorPerc = 0;
    TPixDescontoModalidade descontoModalidade = TPixDescontoModalidade::pdmNenhum;
    QList<TPixDescontoDataFixa> descontoDataFixa;
    std::int64_t descontoValorPerc = 0;
    QString chave;

    void Clear() { *this = TPixCobVSolicitada{}; }
    // Raises what the API would refuse: negative days after the due date, an original amount
    // that is not positive, a fine, interest or discount value that is negative, or any
    // amount with more than ten integer digits.
    void Validar() const;
    QJsonObject ParaJson() const;
};

struct TPixCobVRevisada {
    TPixStatusCobranca status = TPixStatusCobranca::stcNENHUM;
    void Clear() { *this = TPixCobVRevisada{}; }
    QJsonObject ParaJson() const;
};

struct TPixViolacao {
    QString razao, propriedade, valor;
};

// The PIX API's problem details (RFC 7807), kept from a refused request.
struct TPixProblema {
    QString type, title, detail, correlationId;
    int status = 0;
    QList<TPixViolacao> violacoes;

    void Clear() { *this = TPixProblema{}; }
    bool vazio() const { return type.isEmpty() && title.isEmpty() && status == 0 && detail.isEmpty(); }
    // One line for the log and the caller: status, title, detail, violations, correlation id.
    QString Descricao() const;
    void LerJson(const QJsonObject& o);
};

QString JsonParaTexto(const QJsonObject& o);

} // namespace kavro::pix
