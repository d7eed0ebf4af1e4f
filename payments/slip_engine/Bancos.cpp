/*
 * Gives a slip its bank-dependent parts: the bank's name and number, the payment place, the
 * printed nosso número and agency/payee texts, and the 25-digit free field of the barcode.
 * BancoDoTitulo picks the object from the account's bank code. Itaú and Caixa compute the free
 * field from the title's own fields, while other banks take it ready-made from the title. The bank
 * objects read the title afresh on each call, and input that does not fit raises EBoletoErro with
 * a message for the operator.
 */
#include "Bancos.h"
#include <kavro/payments/BoletoErro.h>
#include "Febraban.h"
#include <kavro/payments/Titulo.h>

namespace kavro::slips {

namespace {

using febraban::Modulo10;
using febraban::SoDigitos;
using febraban::SomaModulo11;

// Modulo 11 as Caixa and the banks' own codes use it: 11 minus the remainder, 0 above 9.
int Modulo11ZeroAcimaDeNove(QStringView digitos)
{
    // Remainders 0 and 1 give 11 and 10, which both become 0; a remainder of 4 gives 7.
    const int digito = 11 - SomaModulo11(digitos) % 11;
    return digito > 9 ? 0 : digito;
}

// Without a digit the hyphen is dropped too.
QString ComDigito(const QString& numero, const QString& digito)
{
    return digito.isEmpty() ? numero : numero + u'-' + digito;
}

class TBancoItau : public TBanco {
public:
    TBancoItau() : TBanco(QStringLiteral("341")) {}
    QString Nome() const override { return QStringLiteral("Banco Itaú S.A."); }
    QString LocalPagamentoPadrao() const override
    {
        return QStringLiteral("Até o vencimento, preferencialmente no Itaú. Após o vencimento, somente no Itaú.");
    }

    // The widths add up to 25: wallet 3, nosso número 8, its digit 1, agency 4, account 5, their
    // digit 1 and three zeros. This relies on Ler having padded each field to its full width.
    QString CampoLivre(const TTitulo& t) const override
    {
        const Campos c = Ler(t);
        return c.carteira + c.nossoNumero + QString::number(DigitoNossoNumero(c)) + c.agencia + c.conta
               + QString::number(Modulo10(QString(c.agencia + c.conta))) + QStringLiteral("000");
    }

    QString NossoNumeroImpresso(const TTitulo& t) const override
    {
        const Campos c = Ler(t);
        return c.carteira + u'/' + c.nossoNumero + u'-' + QString::number(DigitoNossoNumero(c));
    }

    QString AgenciaCodigoBeneficiario(const TTitulo& t) const override
    {
        const Campos c = Ler(t);
        return c.agencia + u'/' + c.conta + u'-' + QString::number(Modulo10(QString(c.agencia + c.conta)));
    }

private:
    // The title's fields as digits, already padded to 3, 8, 4 and 5 places.
    struct Campos {
        QString carteira, nossoNumero, agencia, conta;
    };

    // Wallets whose free field carries a client code or the payee's own number instead of
    // the agency and account; their slips follow other rules that this component lacks.
    static bool CarteiraEspecial(const QString& carteira)
    {
        static const QStringList especiais = {QStringLiteral("106"), QStringLiteral("107"), QStringLiteral("122"),
                                              QStringLiteral("142"), QStringLiteral("143"), QStringLiteral("195"),
                                              QStringLiteral("196"), QStringLiteral("198")};
        return especiais.contains(carteira);
    }

    // In these wallets the nosso número's digit covers only the wallet and the number.
    static bool DigitoSoDaCarteira(const QString& carteira)
    {
        static const QStringList carteiras = {QStringLiteral("126"), QStringLiteral("131"), QStringLiteral("146"),
                                              QStringLiteral("150"), QStringLiteral("168")};
        return carteiras.contains(carteira);
    }

    // Used by both the free field and the printed number, so the two agree. Wallet 126 takes the
    // digit over 11 digits (wallet and number); a wallet outside that list takes it over 20, with
    // agency and account in front.
    static int DigitoNossoNumero(const Campos& c)
    {
        return DigitoSoDaCarteira(c.carteira) ? Modulo10(QString(c.carteira + c.nossoNumero))
                                              : Modulo10(QString(c.agencia + c.conta + c.carteira + c.nossoNumero));
    }

    // The shared entry for the three Itaú texts, so the same checks apply whichever is asked for
    // first. Short values are filled with zeros: a nosso número of 123 becomes 00000123.
    Campos Ler(const TTitulo& t) const
    {
        Campos c;
        c.carteira = DigitosDoCampo(t.Carteira, QStringLiteral("carteira"), 3);
        // Tested after padding, so the code compared has its full three digits.
        if (CarteiraEspecial(c.carteira))
            throw EBoletoErro(QStringLiteral("Carteira %1 do Itaú não atendida por este boleto.").arg(c.carteira));
        c.nossoNumero = DigitosDoCampo(t.NossoNumero, QStringLiteral("nosso número"), 8);
        c.agencia = DigitosDoCampo(t.Conta.Agencia, QStringLiteral("agência"), 4);
        c.conta = DigitosDoCampo(t.Conta.Conta, QStringLiteral("conta"), 5);
        // The account digit is computed from the padded agency and account. An empty digit in the
        // title is accepted, but one that differs stops the slip, since it points to a mistyped
        // agency or account.
        const QString digito = QString::number(Modulo10(QString(c.agencia + c.conta)));
        const QString informado = t.Conta.ContaDigito.trimmed();
        if (!informado.isEmpty() && informado != digito)
            throw EBoletoErro(QStringLiteral("Dígito da conta %1-%2 não confere com a agência %3: o correto é %4.")
                                  .arg(c.conta, informado, c.agencia, digito));
        return c;
    }
};

// Caixa's SIGCB slips: a 17-digit nosso número made of the modality (1 registered, 2 without
// registration), the issuer (4, the payee) and 15 digits of the payee's sequence.
class TBancoCaixa : public TBanco {
public:
    TBancoCaixa() : TBanco(QStringLiteral("104")) {}
    QString Nome() const override { return QStringLiteral("CAIXA"); }
    QString LocalPagamentoPadrao() const override
    {
        return QStringLiteral("PREFERENCIALMENTE NAS CASAS LOTÉRICAS ATÉ O VALOR LIMITE");
    }

    // The nosso número is split up and its first two digits are moved between the pieces:
    // 14123456789012345 goes in as 123, 1, 456, 4, 789012345. With the payee code (6) and its
    // digit before it, that makes 24 digits.
    QString CampoLivre(const TTitulo& t) const override
    {
        const QString codigo = CodigoBeneficiario(t);
        const QString nn = NossoNumero17(t);
        const QString campo = codigo + QString::number(Modulo11ZeroAcimaDeNove(codigo)) + nn.mid(2, 3) + nn[0]
                              + nn.mid(5, 3) + nn[1] + nn.mid(8, 9);
        // The last digit covers the 24 before it, so it must be computed after they are all in
        // place.
        return campo + QString::number(Modulo11ZeroAcimaDeNove(campo));
    }

    // For the sequence 123 in wallet RG this prints 14/000000000000123- followed by the check
    // digit of all 17 digits.
    QString NossoNumeroImpresso(const TTitulo& t) const override
    {
        const QString nn = NossoNumero17(t);
        return nn.left(2) + u'/' + nn.mid(2) + u'-' + QString::number(Modulo11ZeroAcimaDeNove(nn));
    }

    // The agency is printed as entered, without padding or a digit check; when it is empty the
    // payee code stands alone.
    QString AgenciaCodigoBeneficiario(const TTitulo& t) const override
    {
        const QString codigo = CodigoBeneficiario(t);
        const QString comDigito = codigo + u'-' + QString::number(Modulo11ZeroAcimaDeNove(codigo));
        const QString agencia = t.Conta.Agencia.trimmed();
        return agencia.isEmpty() ? comDigito : agencia + u'/' + comDigito;
    }

private:
    QString CodigoBeneficiario(const TTitulo& t) const
    {
        return DigitosDoCampo(t.Conta.CodigoBeneficiario, QStringLiteral("código do beneficiário"), 6);
    }

    // The wallet is matched without regard to case or outer spaces. RG with the sequence 123 gives
    // 14000000000000123; the free field picks digits by position, so the length must stay 17.
    QString NossoNumero17(const TTitulo& t) const
    {
        const QString carteira = t.Carteira.trimmed().toUpper();
        QChar modalidade;
        if (carteira == u"RG" || carteira == u"1")
            modalidade = u'1';
        else if (carteira == u"SR" || carteira == u"2")
            modalidade = u'2';
        else
            throw EBoletoErro(QStringLiteral("Carteira \"%1\" inválida para a Caixa: use RG (registrada) ou SR (sem registro).")
                                  .arg(t.Carteira));
        return modalidade + QStringLiteral("4") + DigitosDoCampo(t.NossoNumero, QStringLiteral("nosso número"), 15);
    }
};

// Itaú and Caixa are absent because their classes override Nome().
QString NomeDoBanco(const QString& numero)
{
    struct Nome {
        const char16_t* numero;
        const char16_t* nome;
    };
    static const Nome nomes[] = {
        {u"001", u"Banco do Brasil"}, {u"021", u"Banestes"}, {u"033", u"Santander"}, {u"041", u"Banrisul"},
        {u"070", u"BRB"},             {u"077", u"Banco Inter"}, {u"237", u"Bradesco"}, {u"336", u"Banco C6"},
        {u"399", u"HSBC"},            {u"422", u"Banco Safra"}, {u"748", u"Sicredi"},  {u"756", u"Sicoob"},
    };
    for (const Nome& n : nomes)
        if (numero == QStringView(n.numero))
            return QString::fromUtf16(n.nome);
    // A bank without a name here prints its code alone, which the payer can still look up.
    return numero;
}

} // namespace

QString DigitoDoBanco(const QString& numero)
{
    // The bank's check digit is modulo 11 of its three digits, weights 2 to 4 from the right.
    // Where 11 minus the remainder gives 1 to 9 that is the digit the bank prints (001-9,
    // 033-7, 070-1, 237-2, 341-7, 399-9, 021-3). Where it gives 10 or 11 the banks write different
    // digits, so it comes from the bank's own published collection-slip layout:
    //   104 (10): Caixa, "104-0" (SIGCB layout);
    //   748 (10): Sicredi, "748-X";
    //   756 (11): Sicoob, "756-0".
    // Any other bank whose result is 10 or 11 (336, ...) prints its number without a
    // digit: no digit is printed that the bank's own layout has not been checked to show.
    struct Excecao {
        const char16_t* numero;
        const char16_t* digito;
    };
    static const Excecao excecoes[] = {{u"104", u"0"}, {u"748", u"X"}, {u"756", u"0"}};
    // 341: 1x2 + 4x3 + 3x4 = 26, remainder 4, digit 7. 104: 4x2 + 0x3 + 1x4 = 12, remainder 1,
    // result 10, so the table supplies 0. 336: 12 + 9 + 12 = 33, remainder 0, result 11 and no
    // entry, so no digit.
    const int digito = 11 - SomaModulo11(numero) % 11;
    if (digito <= 9)
        return QString::number(digito);
    for (const Excecao& e : excecoes)
        if (numero == QStringView(e.numero))
            return QString::fromUtf16(e.digito);
    return {};
}

// Returns exactly `tamanho` digits or raises; the fixed positions in the free fields depend on
// that. The field's name goes into the message so the operator knows what to correct.
QString TBanco::DigitosDoCampo(const QString& valor, const QString& nomeCampo, int tamanho) const
{
    const QString texto = valor.trimmed();
    if (texto.isEmpty())
        throw EBoletoErro(QStringLiteral("Título sem %1.").arg(nomeCampo));
    if (!SoDigitos(texto))
        throw EBoletoErro(QStringLiteral("O campo %1 do título deve ter só dígitos: \"%2\".").arg(nomeCampo, texto));
    // Leading zeros count towards the length: 0012345 is refused for a five-digit field, not
    // shortened.
    if (texto.size() > tamanho)
        throw EBoletoErro(QStringLiteral("O campo %1 do título tem mais de %2 dígitos, o máximo do banco %3: \"%4\".")
                              .arg(nomeCampo)
                              .arg(tamanho)
                              .arg(numero_, texto));
    return texto.rightJustified(tamanho, u'0');
}

QString TBanco::NumeroComDigito() const
{
    const QString digito = DigitoDoBanco(numero_);
    return digito.isEmpty() ? numero_ : numero_ + u'-' + digito;
}

QString TBanco::Nome() const
{
    return NomeDoBanco(numero_);
}

QString TBanco::LocalPagamentoPadrao() const
{
    return QStringLiteral("Pagável em qualquer banco até o vencimento.");
}

// Used for banks without a class of their own. Spaces and dots typed for readability are dropped
// before counting, but the message shows the text as it was entered.
QString TBanco::CampoLivre(const TTitulo& t) const
{
    QString campo = t.CampoLivre;
    campo.remove(u' ').remove(u'.');
    if (campo.size() != 25 || !SoDigitos(campo))
        throw EBoletoErro(QStringLiteral("Campo livre do código de barras do banco %1 deve ter 25 dígitos: \"%2\".")
                              .arg(numero_, t.CampoLivre));
    return campo;
}

QString TBanco::NossoNumeroImpresso(const TTitulo& t) const
{
    return t.NossoNumero.trimmed();
}

// The payee code takes the place of the account when there is one. Agency 1234-5 with account
// 678-9 prints 1234-5/678-9; with payee code 55555 it prints 1234-5/55555.
QString TBanco::AgenciaCodigoBeneficiario(const TTitulo& t) const
{
    const TContaBancaria& c = t.Conta;
    const QString codigo = c.CodigoBeneficiario.trimmed();
    const QString agencia = ComDigito(c.Agencia.trimmed(), c.AgenciaDigito.trimmed());
    const QString conta = codigo.isEmpty() ? ComDigito(c.Conta.trimmed(), c.ContaDigito.trimmed()) : codigo;
    return agencia.isEmpty() ? conta : agencia + u'/' + conta;
}

// The caller owns the returned object, which keeps no reference to the title.
std::unique_ptr<TBanco> BancoDoTitulo(const TTitulo& titulo)
{
    const QString& numero = titulo.Conta.CodigoBanco;
    // The code is not trimmed or padded, so "1" and "341 " are both refused.
    if (numero.size() != 3 || !SoDigitos(numero))
        throw EBoletoErro(QStringLiteral("Código do banco da conta deve ter 3 dígitos: \"%1\".").arg(titulo.Conta.CodigoBanco));
    if (numero == u"341")
        return std::make_unique<TBancoItau>();
    if (numero == u"104")
        return std::make_unique<TBancoCaixa>();
    // Accepts a three-digit code even if it has no entry in the name table; the title must then
    // bring its own free field.
    return std::make_unique<TBanco>(numero);
}

} // namespace kavro::slips
