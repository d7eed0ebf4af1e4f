#pragma once
// Service routines of the PIX charges. Each makes its own client and PSP object, configures
// them and frees them on every way out; nothing survives between calls.
#include "PixRegistros.h"

#include <payments/pix_client/PixCliente.h>
#include <payments/pix_client/PixEndPoints.h>
#include <payments/pix_client/PixPSP.h>

namespace kavro::pix {

// Receiver, environment and time-out always; PSP, key and credentials only for bank 341.
// True when the configuration is served.
bool ConfigurarPixCobranca(const TConfiguracaoPix& configuracao, TPixCD& cliente, TPixCDPSPItau& psp);

// The debtor of a charge from the payer's name and document (raises on a missing or
// invalid document when a name is given).
void PreencherDevedor(const TCobranca& cobranca, TPixDevedor& devedor);

// The bodies of the two charge kinds, from the record, checked against what the PIX API takes
// (without the key, which the PSP object holds). They raise the operator's message for a
// debtor, amount, modality, lifetime or days value that cannot go out.
TPixCobSolicitada CobrancaImediataSolicitada(const TCobranca& cobranca);
TPixCobVSolicitada CobrancaComVencimentoSolicitada(const TCobranca& cobranca);

// The empty result of a refused request, with the PSP's problem details.
TDadosQrCode Recusado(const TPixEndPoint& ep);

TDadosQrCode EmitirCobrancaImediata(TConfiguracaoPix configuracao, TCobranca cobranca);
TDadosQrCode RecuperarQrCodeCobranca(TConfiguracaoPix configuracao, TCobranca cobranca, const TPixCD& cliente);
bool CancelarCobrancaComVencimento(TConfiguracaoPix configuracao, TCobranca cobranca);
TDadosQrCode EmitirCobrancaComVencimento(TConfiguracaoPix configuracao, TCobranca cobranca);
bool ConsultarPagamentoPix(TConfiguracaoPix configuracao, TCobranca cobranca, TDadosPagamento& pagamento,
                           TPixCobCompleta& cobCompleta);

} // namespace kavro::pix
