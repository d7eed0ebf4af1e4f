#pragma once
// The PIX API's JSON objects used by this client (Central Bank naming, API 2.6.2). Amounts
// are fixed-point with four decimals in a 64-bit integer and travel as "9.99" strings. The
// objects a caller of the payments library reads (a charge as the PSP returns it, with its
// location, debtor and payments) are public, in <kavro/payments/PixConsulta.h>.
#include <kavro/payments/PixConsulta.h>

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace kavro::pix {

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

QString StatusCobrancaParaTexto(TPixStatusCobranca s);
TPixStatusCobranca TextoParaStatusCobranca(const QString& s);

// Fixed-point (four decimals) to the API's two-decimal text, rounding ties to even; and back.
QString PontoFixoParaTexto(std::int64_t valor);
std::int64_t TextoParaPontoFixo(const QString& texto);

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
