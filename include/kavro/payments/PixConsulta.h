#pragma once
// What the payments library's PIX payment query hands back: the charge as the PSP returns it
// (with its location, debtor and payments), the payment in the title's terms, and the result
// object that holds them. Amounts of the charge are fixed-point with four decimals in a
// 64-bit integer; those of the payment are reais.
#include <kavro/payments/Export.h>
#include <kavro/payments/Titulo.h>

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

namespace kavro::pix {

enum class TPixStatusCobranca : std::uint8_t {
    stcNENHUM, stcATIVA, stcCONCLUIDA, stcREMOVIDA_PELO_USUARIO_RECEBEDOR, stcREMOVIDA_PELO_PSP
};
enum class TPixTipoCobranca : std::uint8_t { tcoNenhuma, tcoCob, tcoCobV };

struct KAVRO_PAYMENTS_API TPixDevedor {
    QString nome, cpf, cnpj;
    bool vazio() const { return nome.isEmpty() && cpf.isEmpty() && cnpj.isEmpty(); }
    QJsonObject ParaJson() const;
    void LerJson(const QJsonObject& o);
};

struct KAVRO_PAYMENTS_API TPixLocation {
    std::int64_t id = 0;
    QString location;
    TPixTipoCobranca tipoCob = TPixTipoCobranca::tcoNenhuma;
    QDateTime criacao;
    QString txid;

    void Clear() { *this = TPixLocation{}; }
    QJsonObject ParaJson() const;   // members without a value are left out
    void LerJson(const QJsonObject& o);
};

struct KAVRO_PAYMENTS_API TPixPagamento {
    QString endToEndId;
    QString txid;
    std::int64_t valor = 0;
    QDateTime horario;
    void LerJson(const QJsonObject& o);
};

// A charge as the PSP returns it (generated or completed; both kinds).
struct KAVRO_PAYMENTS_API TPixCobGerada {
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

class TPagamentoPix {
public:
    QString endToEndId;
    double Valor = 0;
    double DataHora = 0;
    TPixStatusCobranca Status = TPixStatusCobranca::stcNENHUM;
    QByteArray Retorno;
};

// Result of the title's payment query; the caller owns it. Its three objects are its own, so
// freeing it never touches the title.
class TConsultaImediata {
public:
    TConsultaImediata()
        : QrCodePIX(std::make_unique<slips::TQrCodePIX>()), CobCompleta(std::make_unique<TPixCobCompleta>()),
          DadosPagamento(std::make_unique<TPagamentoPix>())
    {
    }

    std::unique_ptr<slips::TQrCodePIX> QrCodePIX;
    std::unique_ptr<TPixCobCompleta> CobCompleta;
    std::unique_ptr<TPagamentoPix> DadosPagamento;
    QString ConsultaJson;
    QString RetornoJson;
};

} // namespace kavro::pix
