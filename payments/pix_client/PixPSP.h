#pragma once
#include "PixHttp.h"
#include "PixSchemas.h"
#include "PixValidacao.h"

#include <QDateTime>
#include <QStringList>
#include <memory>

namespace kavro::pix {

class TPixCD;
class TPixEndPointCob;
class TPixEndPointCobV;

// A PSP as the client talks to it: the PIX key, the OAuth2 client credentials, the token of
// the current call and the request machinery its endpoints use. Tokens live only as long as
// this object; nothing is kept between the service routines' calls.
class TPixCDPSP {
public:
    TPixCDPSP();
    virtual ~TPixCDPSP();
    TPixCDPSP(const TPixCDPSP&) = delete;
    TPixCDPSP& operator=(const TPixCDPSP&) = delete;

    const QString& ChavePIX() const { return chave_; }
    TPixTipoChave TipoChave() const { return tipoChave_; }
    // A non-empty key must be an e-mail, CPF, CNPJ, phone number or random key.
    void setChavePIX(const QString& chave);

    QString ClientID;
    void setClientSecret(const QString& segredo);

    bool Autenticado() const { return autenticado_; }
    const QDateTime& ValidadeToken() const { return validadeToken_; }

    TPixCD* PixCD() const { return pixCD_; }
    TPixEndPointCob& epCob() { return *epCob_; }
    TPixEndPointCobV& epCobV() { return *epCobV_; }

    virtual void Clear();
    virtual void Autenticar() = 0;
    // Authenticates when there is no token yet or the one there is has expired.
    void VerificarAutenticacao();

    // --- used by the endpoints ---
    // Authenticates as needed and resets the path and query parameters of the next request.
    void PrepararHTTP();
    void AdicionarParametroPath(const QString& valor);
    void AdicionarQueryParam(const QString& nome, const QString& valor);
    // Sends to the API base address + endpoint path + path parameters + query.
    THttpResposta AcessarEndPoint(const QByteArray& metodo, const QString& endPoint, const QByteArray& corpo);
    // Keeps what the PSP said about a refused request; a 401 drops the token.
    void TratarRetornoComErro(int status, const QByteArray& corpo, TPixProblema& problema);
    void RegistrarLog(const QString& texto, int nivel = 1) const;
    // Whether the client's log writes lines of this level (ask before building a large one).
    bool RegistraLog(int nivel) const;

protected:
    virtual QString URLBase() const = 0;
    virtual QList<QByteArray> CabecalhosAutenticacao() const;
    virtual THttpOpcoes OpcoesHttp() const;

    // Every request of the PSP, token request included, goes out here with a fresh
    // x-correlationID.
    THttpResposta Enviar(const QByteArray& metodo, const QString& url, QList<QByteArray> cabecalhos,
                         const QByteArray& corpo, const QByteArray& tipoConteudo);
    void DefinirToken(const QString& token, int expiresIn, const QString& refreshToken);
    const QString& Token() const { return token_; }
    const QString& ClientSecret() const { return clientSecret_; }
    TPixCD& Cliente() const;

private:
    friend class TPixCD;
    TPixCD* pixCD_ = nullptr;
    QString chave_;
    TPixTipoChave tipoChave_ = TPixTipoChave::tchNenhuma;
    QString clientSecret_;
    QString token_, refreshToken_;
    QDateTime validadeToken_;
    bool autenticado_ = false;
    QStringList pathParams_;
    QList<QPair<QString, QString>> queryParams_;
    std::unique_ptr<TPixEndPointCob> epCob_;
    std::unique_ptr<TPixEndPointCobV> epCobV_;
};

// A PSP that presents a client certificate and private key (mutual TLS).
class TPixPSPCertificate : public TPixCDPSP {
public:
    QString ArqCertificado;
    QString ArqChavePrivada;
};

// Banco Itaú: addresses per environment, OAuth2 client credentials, the sandbox header and
// mutual TLS in production.
class TPixCDPSPItau : public TPixPSPCertificate {
public:
    void Autenticar() override;
    QString URLToken() const;

protected:
    QString URLBase() const override;
    QList<QByteArray> CabecalhosAutenticacao() const override;
    THttpOpcoes OpcoesHttp() const override;

private:
    bool Producao() const;
};

} // namespace kavro::pix
