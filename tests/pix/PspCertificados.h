#pragma once
#include <QString>
#include <filesystem>

namespace kavro::test {

// A test CA and the certificates signed by it, made with the openssl command in a folder the
// caller owns: the local PSP's server certificate (for 127.0.0.1) and a client certificate
// for mutual TLS, plus a client certificate of another CA that the PSP must refuse.
struct PspCertificados {
    explicit PspCertificados(const std::filesystem::path& pasta);

    std::filesystem::path Ca, ServidorCert, ServidorChave, ClienteCert, ClienteChave;
    std::filesystem::path EstranhoCert, EstranhoChave;

    static QString Texto(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }
};

} // namespace kavro::test
