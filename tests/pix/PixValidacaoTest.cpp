/*
 * Checks the validation rules for PIX keys, taxpayer numbers and receiver data. DetectarTipoChave
 * and the Valido functions answer bad input with a value, while the Validar functions and the
 * setters throw EPixErro for what they refuse. The receiver's setters also normalise what they
 * accept.
 */
#include <payments/pix_client/PixCliente.h>
#include <kavro/payments/PixErro.h>
#include <payments/pix_client/PixPSP.h>
#include <payments/pix_client/PixValidacao.h>

#include <gtest/gtest.h>

using namespace kavro::pix;

TEST(PixValidacao, PixKeysByKind)
{
    // An 11-digit key counts as a CPF only if its check digits hold, and a random key needs its
    // hyphens.
    const std::pair<QString, TPixTipoChave> casos[] = {
        {QStringLiteral("financeiro@kavro.com.br"), TPixTipoChave::tchEmail},
        {QStringLiteral("52998224725"), TPixTipoChave::tchCPF},
        {QStringLiteral("11222333000181"), TPixTipoChave::tchCNPJ},
        {QStringLiteral("+5511987654321"), TPixTipoChave::tchCelular},
        {QStringLiteral("123e4567-e12b-12d1-a456-426655440000"), TPixTipoChave::tchAleatoria},
        {QStringLiteral("52998224724"), TPixTipoChave::tchNenhuma},   // wrong check digit
        {QStringLiteral("11 98765-4321"), TPixTipoChave::tchNenhuma},
        {QStringLiteral("financeiro@"), TPixTipoChave::tchNenhuma},
        {QStringLiteral("123e4567e12b12d1a456426655440000"), TPixTipoChave::tchNenhuma},
    };
    for (const auto& [chave, tipo] : casos)
        EXPECT_EQ(DetectarTipoChave(chave), tipo) << chave.toStdString();
}

TEST(PixValidacao, PspRefusesAnInvalidKeyButAcceptsAnEmptyOne)
{
    TPixCDPSPItau psp;
    try {
        psp.setChavePIX(QStringLiteral("chave-errada"));
        ADD_FAILURE() << "chave aceita";
    } catch (const EPixErro& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Chave Inválida: chave-errada"));
    }
    // An empty key is accepted without the refusal above and leaves the PSP with no key.
    EXPECT_NO_THROW(psp.setChavePIX(QString()));
    EXPECT_TRUE(psp.ChavePIX().isEmpty());
}

TEST(PixValidacao, CpfAndCnpjLengthAndCheckDigits)
{
    // By the CPF rule the first nine digits, weighted 10 down to 2, sum to 295; 295 mod 11 is 9,
    // and 11 - 9 gives the first check digit, 2. The second number has 1 there. Repeated digits
    // and the all-zero CNPJ satisfy the arithmetic, so they need a refusal of their own.
    EXPECT_TRUE(CPFValido(QStringLiteral("52998224725")));
    EXPECT_FALSE(CPFValido(QStringLiteral("52998224715")));
    EXPECT_FALSE(CPFValido(QStringLiteral("11111111111")));
    EXPECT_TRUE(CNPJValido(QStringLiteral("11222333000181")));
    EXPECT_FALSE(CNPJValido(QStringLiteral("11222333000182")));
    EXPECT_FALSE(CNPJValido(QStringLiteral("00000000000000")));
    EXPECT_THROW(ValidarCPF(QStringLiteral("1234")), EPixErro);
    EXPECT_THROW(ValidarCNPJ(QStringLiteral("1122233300018")), EPixErro);
    EXPECT_NO_THROW(ValidarCPF(QStringLiteral("52998224725")));
}

TEST(PixValidacao, ReceiverStateIsCheckedWhenGiven)
{
    TPixRecebedor r;
    EXPECT_NO_THROW(r.setUF(QString()));
    EXPECT_NO_THROW(r.setUF(QStringLiteral("sp")));
    EXPECT_EQ(r.UF(), QStringLiteral("SP"));
    EXPECT_THROW(r.setUF(QStringLiteral("XX")), EPixErro);
    r.setCEP(QStringLiteral("01310-100"));
    EXPECT_EQ(r.CEP(), QStringLiteral("01310100"));
}
