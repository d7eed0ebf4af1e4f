/*
 * Gives each test its own Pix environment: SetUp creates certificates, builds a PSP from them,
 * registers the client there, points the KAVRO_PIX_* variables at it and fills a title with
 * matching credentials. Tests adjust the title, call the client and then look at what the PSP
 * recorded. The addresses travel through the process environment, so tests sharing one process
 * cannot run at the same time, and TearDown removes the variables again.
 */
#pragma once
// Fixture of the tests that talk to the local PSP: fresh certificates and a fresh PSP per
// test, the client's addresses and trusted CA pointed at it, and a title ready to charge.
#include "LocalPsp.h"
#include "PspCertificados.h"
#include "support/TempDir.h"

#include <kavro/payments/Titulo.h>

#include <gtest/gtest.h>
#include <QJsonDocument>
#include <memory>

namespace kavro::test {

inline const QString kClientID = QStringLiteral("cliente-kavro");
// Characters that must survive URL-encoding of the token request.
inline const QString kClientSecret = QStringLiteral("S3gr3do+De/Teste=42&x");
inline const QString kCpfValido = QStringLiteral("529.982.247-25");
inline const QString kCnpjValido = QStringLiteral("11.222.333/0001-81");

class PixPspTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        certificados_ = std::make_unique<PspCertificados>(pasta_.path());
        psp_ = std::make_unique<LocalPsp>(*certificados_);
        psp_->RegistrarCliente(kClientID, kClientSecret);
        qputenv("KAVRO_PIX_ITAU_API", psp_->UrlProducao().toUtf8());
        qputenv("KAVRO_PIX_ITAU_TOKEN", psp_->UrlProducao().toUtf8());
        qputenv("KAVRO_PIX_ITAU_PORTAL", psp_->UrlPortal().toUtf8());
        qputenv("KAVRO_PIX_CA_FILE", QByteArray::fromStdString(certificados_->Ca.string()));
        // Cleared so that values from the surrounding shell cannot change logging or timeouts
        // during a test.
        qunsetenv("KAVRO_PIX_LOG_FILE");
        qunsetenv("KAVRO_PIX_LOG_LEVEL");
        qunsetenv("KAVRO_PIX_TOTAL_TIMEOUT_MS");

        slips::TEmissaoQrCode& e = titulo_.EmissaoQrCode();
        e.Gerar = 1;
        e.ChavePIX = QStringLiteral("financeiro@kavro.com.br");
        e.RecebedorNome = QStringLiteral("Kavro Indústria e Comércio Ltda");
        e.RecebedorCEP = QStringLiteral("01310-100");
        e.RecebedorCidade = QStringLiteral("São Paulo");
        e.RecebedorUF = QStringLiteral("SP");
        e.Ambiente = 0;
        e.TimeOut = 20000;
        e.CodigoBanco = 341;
        e.ClientID = kClientID;
        e.ClientSecret = kClientSecret;
        e.ArqCertificado = PspCertificados::Texto(certificados_->ClienteCert);
        e.ArqChavePrivada = PspCertificados::Texto(certificados_->ClienteChave);
        e.ValorOriginal = 12.5;
        e.TempoExpiracao = 3600;
    }

    void TearDown() override
    {
        // Includes the log and timeout variables that SetUp only clears, so one set inside a test
        // does not reach the next.
        for (const char* v : {"KAVRO_PIX_ITAU_API", "KAVRO_PIX_ITAU_TOKEN", "KAVRO_PIX_ITAU_PORTAL", "KAVRO_PIX_CA_FILE",
                              "KAVRO_PIX_LOG_FILE", "KAVRO_PIX_LOG_LEVEL", "KAVRO_PIX_TOTAL_TIMEOUT_MS"})
            qunsetenv(v);
    }

    // A body that does not parse, or is not a JSON object, gives an empty object rather than an
    // error.
    static QJsonObject Json(const QByteArray& corpo) { return QJsonDocument::fromJson(corpo).object(); }

    // Requests that reached the API (token requests left out).
    std::vector<RequisicaoRecebida> RequisicoesApi() const
    {
        std::vector<RequisicaoRecebida> r;
        // Works by exclusion: a request not ending in one of the two token paths counts, even one
        // to an unknown address.
        for (const auto& q : psp_->Requisicoes())
            if (!q.Caminho.endsWith(QStringLiteral("/api/jwt")) && !q.Caminho.endsWith(QStringLiteral("/as/token.oauth2")))
                r.push_back(q);
        return r;
    }

    // Members are destroyed in reverse order, so the PSP goes before the certificates it was built
    // from, and the folder goes last.
    TempDir pasta_;
    std::unique_ptr<PspCertificados> certificados_;
    std::unique_ptr<LocalPsp> psp_;
    slips::TTitulo titulo_;
};

} // namespace kavro::test
