#pragma once
// The payments library, libkavro_payments: bank-slip titles with their bar code and digitable
// line, PIX charges at the receiver's PSP, the slip outputs with the PIX QR code, and the field
// map of the outside bank-slip service. A caller of the host family links kavro_payments and
// includes this one header; every name below is in kavro::payments.
//
//   kavro::payments::TTitulo titulo;
//   titulo.Conta.CodigoBanco = "341";  ...                 // fill the slip
//   titulo.EmissaoQrCode().Gerar = 1;  ...                  // and its PIX settings
//   kavro::payments::GerarCobrancaPix(titulo);              // the PSP answers with the code
//   QStringList instrucoes;
//   QString pdf = kavro::payments::GerarPDF(titulo, "", "A", instrucoes);
//
// Errors are exceptions derived from std::exception whose what() is the Portuguese message in
// UTF-8: EBoletoErro for a slip, EPixErro for the PIX client. Everything runs on the caller's
// thread; the PIX operations block while the PSP answers. docs/payments.md says more.
#include <kavro/payments/Export.h>
#include <kavro/payments/Version.h>

#include <kavro/payments/PixConsulta.h>
#include <kavro/payments/QrCodeBoleto.h>
#include <kavro/payments/SaidasBoleto.h>
#include <kavro/payments/UDeDadosParaJSON.h>
#include <kavro/payments/PixErro.h>
#include <kavro/payments/BoletoErro.h>
#include <kavro/payments/Titulo.h>

#include <memory>

namespace kavro::payments {

// The title and what it carries.
using slips::TContaBancaria;
using slips::TEmissaoQrCode;
using slips::TEndereco;
using slips::TPessoa;
using slips::TSacadorAvalista;
using slips::TQrCodePIX;
using slips::TSimNao;
using slips::TTitulo;
using slips::EBoletoErro;
using pix::EPixErro;
using pix::EPixComunicacao;

// PIX operations of a title. Each returns the title's own QRCodePix, which the caller reads
// and never frees; a title whose EmissaoQrCode.Gerar is not 1 contacts no PSP.
using pix::TConsultaImediata;
using pix::TPagamentoPix;
using pix::TPixStatusCobranca;
// An immediate charge (cob), reusing the title's earlier charge while it is still active.
KAVRO_PAYMENTS_API TQrCodePIX& GerarCobrancaImediataPix(TTitulo& titulo);
// A charge with a due date (cobv), withdrawing the title's earlier one first.
KAVRO_PAYMENTS_API TQrCodePIX& GerarCobrancaPix(TTitulo& titulo);
// A new payload location, or the QR code of the location stored in the title (no request).
KAVRO_PAYMENTS_API TQrCodePIX& GerarLocationPix(TTitulo& titulo);
// Looks the title's location up again; never raises.
KAVRO_PAYMENTS_API TQrCodePIX& ConsultarLocation(TTitulo& titulo);
// The payment of the charge bound to the title's location; never raises. The caller owns it.
KAVRO_PAYMENTS_API std::unique_ptr<TConsultaImediata> ConsultarCobrancaImediataTXId(TTitulo& titulo);

// Slip outputs (<kavro/payments/SaidasBoleto.h>) and the QR code painter.
using slips::GerarPDF;
using slips::GravarPDFBoleto;
using slips::TArquivoBoletos;
using slips::VerificarBoleto;
using slips::ImagemBoleto;
using slips::ImagemFichaCompensacao;
using slips::Imprimir;
using slips::QrCodeParaBitmap;
using slips::TQrCodificacao;
using slips::Visualizar;

// The bank-slip service's field map, built when the library is loaded.
using slips::ListaCamposCedente;
using slips::ListaCamposConta;
using slips::ListaCamposConvenio;
using slips::ListaCamposImpressao;
using slips::ListaCamposTitulo;
using slips::TDeDadosParaJSON;
using slips::TJSONTipoCampo;
using slips::TListaCampos;

} // namespace kavro::payments
