/*
 * Builds throwaway certificates for mutual TLS tests by running the openssl command once or twice
 * per certificate. The constructor drives the helpers in order: an authority has to exist before a
 * certificate can be signed with its .crt and .key. A failed step throws, so a constructed object
 * points only at files openssl reported as made.
 */
#include "PspCertificados.h"

#include <QFile>
#include <QProcess>
#include <stdexcept>

namespace kavro::test {

namespace {

// Runs in the given folder, so the bare file names in the arguments land there. Arguments go as a
// list without a shell, so a subject with spaces needs no quoting.
void Openssl(const std::filesystem::path& pasta, const QStringList& argumentos)
{
    QProcess p;
    p.setWorkingDirectory(QString::fromStdString(pasta.string()));
    p.start(QStringLiteral("openssl"), argumentos);
    // waitForFinished is false when the program never started or ran past 60 seconds, and true
    // even after a failed run, so the exit status and code are checked as well.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error("openssl " + argumentos.join(u' ').toStdString() + " falhou: "
                                 + p.readAllStandardError().toStdString());
}

void Escrever(const std::filesystem::path& arquivo, const QByteArray& texto)
{
    QFile f(QString::fromStdString(arquivo.string()));
    if (!f.open(QIODevice::WriteOnly) || f.write(texto) != texto.size())
        throw std::runtime_error("não foi possível escrever " + arquivo.string());
}

QStringList ChaveEc()
{
    // -nodes leaves the key unencrypted; otherwise openssl would ask for a passphrase.
    return {QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
}

void CriarCa(const std::filesystem::path& pasta, const QString& nome, const QString& cn)
{
    // -x509 makes req sign the certificate itself. CA:TRUE and keyCertSign are what let verifiers
    // accept it as an issuer.
    Openssl(pasta, QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ChaveEc()
                       + QStringList{QStringLiteral("-keyout"), nome + QStringLiteral(".key"), QStringLiteral("-out"),
                                     nome + QStringLiteral(".crt"), QStringLiteral("-days"), QStringLiteral("2"),
                                     QStringLiteral("-subj"), QStringLiteral("/CN=") + cn, QStringLiteral("-addext"),
                                     QStringLiteral("basicConstraints=critical,CA:TRUE"), QStringLiteral("-addext"),
                                     QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")});
}

void CriarAssinado(const std::filesystem::path& pasta, const QString& ca, const QString& nome, const QString& cn,
                   const QByteArray& extensoes)
{
    // The extensions go in at signing through -extfile, because x509 -req does not carry them over
    // from a request by default.
    Escrever(pasta / (nome + QStringLiteral(".ext")).toStdString(), extensoes);
    Openssl(pasta, QStringList{QStringLiteral("req")} + ChaveEc()
                       + QStringList{QStringLiteral("-keyout"), nome + QStringLiteral(".key"), QStringLiteral("-out"),
                                     nome + QStringLiteral(".csr"), QStringLiteral("-subj"), QStringLiteral("/CN=") + cn});
    Openssl(pasta, {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"), nome + QStringLiteral(".csr"),
                    QStringLiteral("-CA"), ca + QStringLiteral(".crt"), QStringLiteral("-CAkey"), ca + QStringLiteral(".key"),
                    QStringLiteral("-CAcreateserial"), QStringLiteral("-out"), nome + QStringLiteral(".crt"),
                    QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-extfile"), nome + QStringLiteral(".ext")});
}

} // namespace

PspCertificados::PspCertificados(const std::filesystem::path& pasta)
{
    CriarCa(pasta, QStringLiteral("ca"), QStringLiteral("Kavro PSP Local CA"));
    CriarAssinado(pasta, QStringLiteral("ca"), QStringLiteral("servidor"), QStringLiteral("127.0.0.1"),
                  "subjectAltName=IP:127.0.0.1,DNS:localhost\nextendedKeyUsage=serverAuth\n");
    CriarAssinado(pasta, QStringLiteral("ca"), QStringLiteral("cliente"), QStringLiteral("cliente-kavro"),
                  "extendedKeyUsage=clientAuth\n");
    CriarCa(pasta, QStringLiteral("outraca"), QStringLiteral("Outra CA"));
    // Same extension as the accepted client, so the issuer is what sets this one apart.
    CriarAssinado(pasta, QStringLiteral("outraca"), QStringLiteral("estranho"), QStringLiteral("cliente-estranho"),
                  "extendedKeyUsage=clientAuth\n");
    Ca = pasta / "ca.crt";
    ServidorCert = pasta / "servidor.crt";
    ServidorChave = pasta / "servidor.key";
    ClienteCert = pasta / "cliente.crt";
    ClienteChave = pasta / "cliente.key";
    EstranhoCert = pasta / "estranho.crt";
    EstranhoChave = pasta / "estranho.key";
}

} // namespace kavro::test
