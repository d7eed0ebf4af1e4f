/*
 * Keeps the receiver's data normalised as it is set, maintains the two-way link between a client
 * and its PSP, and passes receiver and charge values together to the BR Code builder.
 */
#include "PixCliente.h"
#include "PixBRCode.h"
#include <kavro/payments/PixErro.h>
#include "PixPSP.h"
#include "PixTexto.h"

#include <QStringList>

namespace kavro::pix {

void TPixRecebedor::setNome(const QString& nome) { nome_ = AjustarTextoBRCode(nome, 25); }
void TPixRecebedor::setCidade(const QString& cidade) { cidade_ = AjustarTextoBRCode(cidade, 15); }
void TPixRecebedor::setCEP(const QString& cep) { cep_ = SomenteDigitos(cep); }

void TPixRecebedor::setUF(const QString& uf)
{
    const QString t = uf.trimmed().toUpper();
    static const QStringList ufs = {
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AP"), QStringLiteral("AM"),
        QStringLiteral("BA"), QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"),
        QStringLiteral("GO"), QStringLiteral("MA"), QStringLiteral("MT"), QStringLiteral("MS"),
        QStringLiteral("MG"), QStringLiteral("PA"), QStringLiteral("PB"), QStringLiteral("PR"),
        QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("RJ"), QStringLiteral("RN"),
        QStringLiteral("RS"), QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("SC"),
        QStringLiteral("SP"), QStringLiteral("SE"), QStringLiteral("TO")};
    // Empty text is accepted and clears the state; " sp " is stored as "SP". A refused value
    // leaves the previous one in place.
    if (!t.isEmpty() && !ufs.contains(t))
        throw EPixErro(QStringLiteral("UF inválida: %1").arg(uf));
    uf_ = t;
}

TPixCD::TPixCD() : Enderecos(TPixEnderecos::DoAmbiente())
{
    Log.ArqLOG = Enderecos.ArqLOG;
    Log.NivelLog = Enderecos.NivelLog;
}

// Unlinks first, so the PSP is not left pointing at a destroyed client.
TPixCD::~TPixCD() { setPSP(nullptr); }

void TPixCD::setPSP(TPixCDPSP* psp)
{
    if (psp_ == psp)
        return;
    // The old PSP's back pointer is cleared only if it still refers to this client.
    if (psp_ && psp_->pixCD_ == this)
        psp_->pixCD_ = nullptr;
    psp_ = psp;
    if (psp_) {
        // A PSP serves one client at a time: if A holds P and B takes it, A ends up with no PSP
        // and P points to B.
        if (psp_->pixCD_ && psp_->pixCD_ != this)
            psp_->pixCD_->psp_ = nullptr;
        psp_->pixCD_ = this;
    }
}

QString TPixCD::GerarQRCodeDinamico(const QString& location, const QString& txid, double valor) const
{
    TPixDadosBRCode dados;
    dados.NomeRecebedor = Recebedor.Nome();
    dados.CidadeRecebedor = Recebedor.Cidade();
    dados.CEPRecebedor = Recebedor.CEP();
    dados.Location = location;
    dados.TxId = txid;
    dados.Valor = valor;
    return GerarBRCodeDinamico(dados);
}

} // namespace kavro::pix
