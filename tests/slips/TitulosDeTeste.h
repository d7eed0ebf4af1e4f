#pragma once
// Titles that make valid slips, one per bank rule the tests cover, for the tests to change.
#include "support/QtPrinters.h"

#include <kavro/payments/Titulo.h>

#include <QDate>
#include <memory>

namespace kavro::test {

// Itaú, wallet 109, agency 0057, account 12345-7 (the Itaú manual's agency and account).
inline std::unique_ptr<slips::TTitulo> TituloItau()
{
    auto t = std::make_unique<slips::TTitulo>();
    t->Conta.CodigoBanco = QStringLiteral("341");
    t->Conta.Agencia = QStringLiteral("0057");
    t->Conta.Conta = QStringLiteral("12345");
    t->Conta.ContaDigito = QStringLiteral("7");
    t->Carteira = QStringLiteral("109");
    t->NossoNumero = QStringLiteral("12345678");
    t->NumeroDocumento = QStringLiteral("NF 4821");
    t->DataDocumento = QDate(2025, 3, 10);
    t->DataProcessamento = QDate(2025, 3, 10);
    t->Vencimento = QDate(2025, 4, 10);
    t->ValorDocumento = 1234.56;
    t->CobrancaRegistrada = 1;
    t->Beneficiario.Nome = QStringLiteral("Kavro Indústria e Comércio Ltda");
    t->Beneficiario.CNPJCPF = QStringLiteral("11.222.333/0001-81");
    t->Pagador.Nome = QStringLiteral("Comercial Andrade & Filhos Ltda");
    t->Pagador.CNPJCPF = QStringLiteral("04.252.011/0001-10");
    t->Pagador.Endereco.Logradouro = QStringLiteral("Rua das Laranjeiras");
    t->Pagador.Endereco.Numero = QStringLiteral("245");
    t->Pagador.Endereco.Cidade = QStringLiteral("Campinas");
    t->Pagador.Endereco.UF = QStringLiteral("SP");
    t->Instrucoes = {QStringLiteral("Após o vencimento cobrar multa de 2%."),
                     QStringLiteral("Não receber após 30 dias do vencimento.")};
    return t;
}

// A title of `banco` on top of the Itaú one: Caixa with the SIGCB fields, any other bank with
// the free field given.
inline std::unique_ptr<slips::TTitulo> TituloDoBanco(const QString& banco)
{
    auto t = TituloItau();
    t->Conta.CodigoBanco = banco;
    if (banco == u"104") {
        t->Conta.CodigoBeneficiario = QStringLiteral("005507");
        t->Carteira = QStringLiteral("RG");
        t->NossoNumero = QStringLiteral("19");
    } else if (banco != u"341") {
        t->CampoLivre = QStringLiteral("0500940144816060680935031");
    }
    return t;
}

// A valid BR Code of a payload location (its CRC checked), 188 characters.
inline const QString kBRCode = QStringLiteral(
    "00020126840014br.gov.bcb.pix2562pix.example.com.br/qr/v2/cobv/9d36b84fc70b478fb95c12729b90ca25"
    "5204000053039865802BR5925Kavro Industria e Comerci6009Sao Paulo61080131010062070503***630468D1");

} // namespace kavro::test
