#pragma once
#include "PixEnderecos.h"
#include "PixLog.h"

#include <QString>
#include <cstdint>

namespace kavro::pix {

class TPixCDPSP;

enum class TPixCDAmbiente : std::uint8_t { ambTeste = 0, ambProducao = 1, ambPreProducao = 2 };

// The receiver as the BR Code and the PSP see it. Setters reduce the texts the way the
// payload needs them and check the state abbreviation.
class TPixRecebedor {
public:
    const QString& Nome() const { return nome_; }
    const QString& Cidade() const { return cidade_; }
    const QString& CEP() const { return cep_; }
    const QString& UF() const { return uf_; }
    void setNome(const QString& nome);      // trimmed, 25 characters, printable ASCII
    void setCidade(const QString& cidade);  // trimmed, 15 characters, printable ASCII
    void setCEP(const QString& cep);        // digits only
    void setUF(const QString& uf);          // empty, or one of the 27 states; raises otherwise

private:
    QString nome_, cidade_, cep_, uf_;
};

// The PIX API client: receiver, environment, time-out, the attached PSP object and the
// optional log. It owns nothing it is given: the PSP object is attached, not adopted, and
// must outlive the calls made through it (the service routines hold both on their stack).
class TPixCD {
public:
    TPixCD();
    ~TPixCD();
    TPixCD(const TPixCD&) = delete;
    TPixCD& operator=(const TPixCD&) = delete;

    TPixRecebedor Recebedor;
    TPixCDAmbiente Ambiente = TPixCDAmbiente::ambTeste;
    int TimeOut = 90000;          // milliseconds; 0 keeps the HTTP layer's defaults
    TPixEnderecos Enderecos;      // PSP addresses, CA file and log settings
    TPixLog Log;

    TPixCDPSP* PSP() const { return psp_; }
    void setPSP(TPixCDPSP* psp);

    // Dynamic BR Code of the receiver for a payload location, with the txid when given
    // ("***" otherwise) and the amount when above 0.
    QString GerarQRCodeDinamico(const QString& location, const QString& txid = {}, double valor = 0) const;

private:
    friend class TPixCDPSP;
    TPixCDPSP* psp_ = nullptr;
};

} // namespace kavro::pix
