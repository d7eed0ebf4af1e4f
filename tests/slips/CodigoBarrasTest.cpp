// Bar codes and digitable lines against worked examples. The expected digits were worked out
// from the FEBRABAN layout and the banks' manuals by hand and by a separate calculation, not
// by this code; the first case is the bar code a payer finds on a Banco do Brasil slip.
#include "TitulosDeTeste.h"

#include <payments/slip_engine/Bancos.h>
#include <kavro/payments/BoletoErro.h>
#include <payments/slip_engine/Febraban.h>

#include <gtest/gtest.h>
#include <functional>

using namespace kavro::slips;
using kavro::test::TituloDoBanco;
using kavro::test::TituloItau;

// Each case changes a fresh Itaú title and then checks two results made from it: the 44 digits
// that become bars and the digitable line a person types. Both carry the same bank, factor, amount
// and free field in a different order, so checking them together catches a part that is right in
// one and misplaced in the other.
TEST(CodigoBarras, WorkedExamplesOfTheLayoutAndTheBanks)
{
    struct Caso {
        const char* nome;
        std::function<void(TTitulo&)> preparar;
        const char* codigo;
        const char* linha;
    };
    // The first code splits into bank 001, currency 9, check digit 3, factor 3737, amount
    // 0000000100 and the 25 digits of the free field. The digitable line deals the free field out
    // in pieces of 5, 10 and 10: 0019 and 05009 take the modulo 10 digit 5 and print as
    // 00190.50095. The check digit, factor and amount move to its end.
    const Caso casos[] = {
        {"free field given (Banco do Brasil)",
         [](TTitulo& t) {
             t.Conta.CodigoBanco = QStringLiteral("001");
             t.CampoLivre = QStringLiteral("0500940144816060680935031");
             t.Vencimento = QDate(2007, 12, 31);
             t.ValorDocumento = 1.00;
         },
         "00193373700000001000500940144816060680935031", "00190.50095 40144.816069 06809.350314 3 37370000000100"},
        {"Itaú, factor 9999 (21/02/2025)",
         [](TTitulo& t) { t.Vencimento = QDate(2025, 2, 21); },
         "34197999900001234561091234567800057123457000", "34191.09123 34567.800056 71234.570001 7 99990000123456"},
        {"Itaú, factor 1000 again (22/02/2025)",
         [](TTitulo& t) { t.Vencimento = QDate(2025, 2, 22); },
         "34192100000001234561091234567800057123457000", "34191.09123 34567.800056 71234.570001 2 10000000123456"},
        {"Itaú wallet 126: the number's digit covers wallet and number only",
         [](TTitulo& t) {
             // The free field reads 126, 00000123, digit 3, 1565, 13877, digit 1, 000. The 3 is
             // modulo 10 over 12600000123, whose sum is 17. With agency and account included the
             // sum would be 53 and the digit 7, so this case tells the two rules apart.
             t.Carteira = QStringLiteral("126");
             t.NossoNumero = QStringLiteral("123");
             t.Conta.Agencia = QStringLiteral("1565");
             t.Conta.Conta = QStringLiteral("13877");
             // The account's own digit is left blank, yet the expected free field carries 1 after
             // 13877: it is calculated from agency and account.
             t.Conta.ContaDigito.clear();
             t.Vencimento = QDate(2000, 7, 3);
             t.ValorDocumento = 1.00;
         },
         "34195100000000001001260000012331565138771000", "34191.26002 00012.331567 51387.710000 5 10000000000100"},
        {"Caixa SIGCB, registered",
         [](TTitulo& t) {
             // The free field is 005507 and its digit 7, then the nosso número in pieces with the
             // wallet's two digits between them: 000, 1, 000, 4, 000000019, and a last check digit
             // 0. RG gives the 1 and the 4.
             t.Conta.CodigoBanco = QStringLiteral("104");
             t.Conta.CodigoBeneficiario = QStringLiteral("005507");
             t.Carteira = QStringLiteral("RG");
             t.NossoNumero = QStringLiteral("19");
             t.Vencimento = QDate(2025, 3, 15);
             t.ValorDocumento = 100.00;
         },
         "10491102100000100000055077000100040000000190", "10490.05505 77000.100048 00000.001909 1 10210000010000"},
        {"Caixa SIGCB, without registration, before the restart, the largest amount",
         [](TTitulo& t) {
             t.Conta.CodigoBanco = QStringLiteral("104");
             // Four digits are enough here: the code is filled with zeros to 005507 and gives the
             // same 0055077 as the case above. SR puts a 2 where RG puts a 1.
             t.Conta.CodigoBeneficiario = QStringLiteral("5507");
             t.Carteira = QStringLiteral("SR");
             t.NossoNumero = QStringLiteral("123456789012345");
             t.Vencimento = QDate(2024, 12, 31);
             t.ValorDocumento = 99999999.99;
         },
         "10496994799999999990055077123245647890123458", "10490.05505 77123.245647 78901.234589 6 99479999999999"},
    };
    for (const Caso& c : casos) {
        // A new title for each case keeps one case's changes out of the next.
        auto t = TituloItau();
        c.preparar(*t);
        EXPECT_EQ(t->CodigoBarras(), QString::fromLatin1(c.codigo)) << c.nome;
        EXPECT_EQ(t->LinhaDigitavel(), QString::fromLatin1(c.linha)) << c.nome;
    }
}

TEST(CodigoBarras, DueDateFactorStartsAgainAt1000AfterEach9999)
{
    // The factor counts days from 07/10/1997, which is 0. The day after 9999 goes back to 1000 and
    // not to 0, so each later round has 9000 values: 22/02/2025 plus 9000 days is 14/10/2049,
    // again 1000. The pairs sit on both sides of each turn, where an error of one day shows.
    const std::pair<QDate, int> casos[] = {
        {QDate(1997, 10, 7), 0},     {QDate(2000, 7, 2), 999},    {QDate(2000, 7, 3), 1000},
        {QDate(2025, 2, 21), 9999},  {QDate(2025, 2, 22), 1000},  {QDate(2025, 2, 23), 1001},
        {QDate(2049, 10, 13), 9999}, {QDate(2049, 10, 14), 1000},
    };
    for (const auto& [data, fator] : casos)
        EXPECT_EQ(febraban::FatorVencimento(data), fator) << data.toString(Qt::ISODate).toStdString();
}

TEST(CodigoBarras, CheckDigitsOfTheBanksManuals)
{
    // Itaú's manual: agency 0057, account 12345, wallet 110, nosso número 12345678 give the
    // digit 8; the agency and account give 7.
    EXPECT_EQ(febraban::Modulo10(u"00571234511012345678"), 8);
    // The modulo 10 sum for these 20 digits is 72, hence the digit 8. The wallet is part of it:
    // with wallet 109, as in the first test, the sum is 80 and the digit 0.
    auto itau = TituloItau();
    itau->Carteira = QStringLiteral("110");
    const auto bancoItau = BancoDoTitulo(*itau);
    EXPECT_EQ(bancoItau->NossoNumeroImpresso(*itau), QStringLiteral("110/12345678-8"));
    EXPECT_EQ(bancoItau->AgenciaCodigoBeneficiario(*itau), QStringLiteral("0057/12345-7"));

    // Caixa: the payee code 005507 has the digit 7; the nosso número's digit is modulo 11
    // over its 17 digits.
    auto caixa = TituloDoBanco(QStringLiteral("104"));
    // The agency matters to the printed text below; Caixa's free field in the first test has no
    // place for it.
    caixa->Conta.Agencia = QStringLiteral("1679");
    const auto bancoCaixa = BancoDoTitulo(*caixa);
    // Modulo 11 weighs the digits from the right with 2, 3, 4 and so on. For 005507 that is 7×2 +
    // 5×4 + 5×5 = 59, remainder 4, and 11 - 4 gives 7.
    EXPECT_EQ(bancoCaixa->AgenciaCodigoBeneficiario(*caixa), QStringLiteral("1679/005507-7"));
    EXPECT_EQ(bancoCaixa->NossoNumeroImpresso(*caixa), QStringLiteral("14/000000000000019-7"));

    // The bank numbers with their digits, as every slip prints them. Where modulo 11 gives 10
    // or 11 the bank's own layout decides (Caixa 0, Sicredi X, Sicoob 0); a bank whose layout
    // has not been checked prints its number alone rather than a guessed digit.
    const std::pair<const char*, const char*> bancos[] = {{"001", "001-9"}, {"021", "021-3"}, {"033", "033-7"},
                                                          {"104", "104-0"}, {"237", "237-2"}, {"341", "341-7"},
                                                          {"399", "399-9"}, {"748", "748-X"}, {"756", "756-0"},
                                                          {"041", "041-8"}, {"070", "070-1"}, {"336", "336"}};
    // For 341 the sum is 1×2 + 4×3 + 3×4 = 26, remainder 4, digit 7. Bank 104 has the sum 12,
    // which leads to 10, and 756 has 55, which leads to 11; those are the cases the bank's layout
    // settles.
    for (const auto& [numero, comDigito] : bancos) {
        auto t = TituloDoBanco(QString::fromLatin1(numero));
        EXPECT_EQ(BancoDoTitulo(*t)->NumeroComDigito(), QString::fromLatin1(comDigito));
    }
    // A bank without a name here prints its code alone where the name goes.
    EXPECT_EQ(BancoDoTitulo(*TituloDoBanco(QStringLiteral("999")))->Nome(), QStringLiteral("999"));
    EXPECT_EQ(BancoDoTitulo(*TituloDoBanco(QStringLiteral("748")))->Nome(), QStringLiteral("Sicredi"));
}

// The amount becomes cents by its decimal writing, never by the binary value's rounding.
TEST(CodigoBarras, AmountInCentsAsWritten)
{
    // 0.1 + 0.2 and 10.0 * 0.07 are stored slightly above 0.30 and 0.70 and must still give whole
    // cents, not the refusal that a real third decimal gets in the next test. 9999999999 fills the
    // ten digits the bar code has for the amount.
    const std::pair<double, qint64> casos[] = {{1234.56, 123456}, {0.1 + 0.2, 30},  {2.68, 268},     {0.01, 1},
                                               {99999999.99, 9999999999}, {0, 0}, {10.0 * 0.07, 70}, {1e-20, 0}};
    for (const auto& [valor, centavos] : casos)
        EXPECT_EQ(febraban::ValorEmCentavos(valor), centavos) << valor;
    EXPECT_EQ(febraban::CentavosImpressos(123456), QStringLiteral("1.234,56"));
    EXPECT_EQ(febraban::CentavosImpressos(9999999999), QStringLiteral("99.999.999,99"));
    // Amounts below one real need zeros in front: 5 cents print as 0,05.
    EXPECT_EQ(febraban::CentavosImpressos(5), QStringLiteral("0,05"));
}

// The error must come out of CodigoBarras itself, before a single digit is returned, so a wrong
// title cannot turn into a payable-looking code.
TEST(CodigoBarras, TitleThatMakesNoValidSlipIsRefusedInPortuguese)
{
    struct Caso {
        const char* banco;
        std::function<void(TTitulo&)> estragar;
        const char* mensagem;
    };
    // Each entry damages one thing in a title that is otherwise valid for its bank, so the message
    // can come from that damage alone. Several sit just past a limit: 06/10/1997 is one day before
    // factor 0, 100000000.00 needs eleven digits of cents, and the nosso números have one digit
    // more than the 8 of bank 341 and the 15 of bank 104.
    const Caso casos[] = {
        {"341", [](TTitulo& t) { t.Conta.Conta.clear(); }, "Título sem conta."},
        {"341", [](TTitulo& t) { t.NossoNumero = QStringLiteral("123456789"); }, "tem mais de 8 dígitos, o máximo do banco 341"},
        {"341", [](TTitulo& t) { t.NossoNumero = QStringLiteral("12A45"); }, "deve ter só dígitos"},
        {"341", [](TTitulo& t) { t.Conta.ContaDigito = QStringLiteral("3"); }, "Dígito da conta 12345-3 não confere"},
        {"341", [](TTitulo& t) { t.Carteira = QStringLiteral("198"); }, "Carteira 198 do Itaú não atendida"},
        {"341", [](TTitulo& t) { t.Vencimento = QDate(1997, 10, 6); }, "anterior a 07/10/1997"},
        {"341", [](TTitulo& t) { t.Vencimento = QDate(); }, "Data de vencimento não informada."},
        {"341", [](TTitulo& t) { t.ValorDocumento = 100000000.00; }, "acima do que o código de barras comporta"},
        {"341", [](TTitulo& t) { t.ValorDocumento = -1; }, "Valor do título inválido"},
        {"341", [](TTitulo& t) { t.ValorDocumento = 2.675; }, "Valor do título com mais de duas casas decimais: 2.675."},
        {"341", [](TTitulo& t) { t.ValorDocumento = 0.015; }, "Valor do título com mais de duas casas decimais: 0.015."},
        {"341", [](TTitulo& t) { t.ValorDocumento = 0.045; }, "Valor do título com mais de duas casas decimais: 0.045."},
        {"104", [](TTitulo& t) { t.NossoNumero = QStringLiteral("1234567890123456"); }, "mais de 15 dígitos, o máximo do banco 104"},
        {"104", [](TTitulo& t) { t.Conta.CodigoBeneficiario.clear(); }, "Título sem código do beneficiário."},
        {"104", [](TTitulo& t) { t.Carteira = QStringLiteral("CR"); }, "use RG (registrada) ou SR"},
        {"237", [](TTitulo& t) { t.CampoLivre.clear(); }, "Campo livre do código de barras do banco 237 deve ter 25 dígitos"},
        {"237", [](TTitulo& t) { t.CampoLivre.chop(1); }, "deve ter 25 dígitos"},
        {"41", [](TTitulo&) {}, "Código do banco da conta deve ter 3 dígitos"},
    };
    for (const Caso& c : casos) {
        auto t = TituloDoBanco(QString::fromLatin1(c.banco));
        c.estragar(*t);
        try {
            const QString codigo = t->CodigoBarras();
            // Reached when nothing was thrown. ADD_FAILURE records the failure and lets the loop
            // go on to the other cases.
            ADD_FAILURE() << c.mensagem << ": made " << codigo.toStdString();
        } catch (const EBoletoErro& e) {
            // The expected text may be a fragment, because the full message can also hold values
            // from the title.
            EXPECT_TRUE(e.mensagem().contains(QString::fromUtf8(c.mensagem))) << e.what();
        }
    }
}
