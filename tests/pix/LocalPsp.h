#pragma once
// A local PSP over HTTPS that behaves like the Itaú PIX API as far as this module uses it.
// Two servers on 127.0.0.1 share one state: "produção" (API and token service, demanding a
// client certificate of the test CA) and "portal" (sandbox API and token, no client
// certificate). Everything it does is checked against the PIX API schema; what a PSP refuses
// it refuses with problem details.
#include "PspCertificados.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace httplib {
class SSLServer;
struct Request;
struct Response;
}

namespace kavro::test {

struct RequisicaoRecebida {
    QString Servidor;   // "producao" or "portal"
    QString Metodo;
    QString Caminho;
    QByteArray Corpo;
    QMap<QString, QString> Cabecalhos; // names in lower case
};

class LocalPsp {
public:
    static constexpr const char* kPrefixoProducao = "/pix_recebimentos/v2";
    static constexpr const char* kPrefixoPortal = "/sandboxapi/pix_recebimentos_ext_v2/v2";

    explicit LocalPsp(const PspCertificados& certificados);
    ~LocalPsp();
    LocalPsp(const LocalPsp&) = delete;
    LocalPsp& operator=(const LocalPsp&) = delete;

    QString UrlProducao() const;
    QString UrlPortal() const;

    void RegistrarCliente(const QString& id, const QString& segredo);

    // --- behaviour switches ---
    void ResponderTokenCom(int status);        // 0: normal answers
    void ResponderTokenVazio(bool vazio);
    void RevogarTokens();                      // every token issued so far stops being accepted
    void OmitirCopiaECola(bool omitir);        // charges come back without "pixCopiaECola"
    // The token service holds its answers this long (cut short when the PSP shuts down).
    void AtrasarToken(int milissegundos);
    // Created charges come back with a body of this many bytes (0: normal answers), streamed
    // as it is sent, with a declared Content-Length or chunked.
    void InflarRespostas(qint64 bytes, bool tamanhoDeclarado);

    // --- what happens at a PSP outside the API ---
    void Pagar(const QString& txid, const QString& valor, const QString& endToEndId, const QString& horario);
    void DefinirStatus(const QString& txid, const QString& status);
    void VincularLocation(qint64 id, const QString& txid);

    // --- inspection ---
    std::vector<RequisicaoRecebida> Requisicoes() const;
    std::vector<RequisicaoRecebida> Requisicoes(const QString& metodo, const QString& trechoCaminho) const;
    QStringList TokensEmitidos() const;
    std::optional<QJsonObject> Cob(const QString& txid) const;
    std::optional<QJsonObject> CobV(const QString& txid) const;
    std::optional<QJsonObject> Loc(qint64 id) const;

private:
    struct Estado;
    void Registrar(httplib::SSLServer& s, const QString& servidor, const std::string& prefixo, const std::string& token);

    std::unique_ptr<Estado> estado_;
    std::unique_ptr<httplib::SSLServer> producao_, portal_;
    std::thread threadProducao_, threadPortal_;
    int portaProducao_ = 0, portaPortal_ = 0;
};

} // namespace kavro::test
