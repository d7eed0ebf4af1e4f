#pragma once
// What differs between banks on a slip: the bar code's free field, how the nosso número and
// the payee's agency and code are printed, the bank's name and its usual place of payment.
// Itaú (341) and Caixa (104, the SIGCB layout) build their free field from the title; every
// other bank takes it from the title as the bank assigned it.
#include <QString>
#include <memory>

namespace kavro::slips {

class TTitulo;

class TBanco {
public:
    explicit TBanco(QString numero) : numero_(std::move(numero)) {}
    virtual ~TBanco() = default;
    TBanco(const TBanco&) = delete;
    TBanco& operator=(const TBanco&) = delete;

    const QString& Numero() const { return numero_; }
    // "341-7": the number and its check digit (DigitoDoBanco), as the slip's header prints it;
    // the number alone for a bank whose digit is not known.
    QString NumeroComDigito() const;
    virtual QString Nome() const;
    virtual QString LocalPagamentoPadrao() const;

    // Each raises EBoletoErro when the title lacks what the bank needs or holds too much.
    virtual QString CampoLivre(const TTitulo& titulo) const;
    virtual QString NossoNumeroImpresso(const TTitulo& titulo) const;
    virtual QString AgenciaCodigoBeneficiario(const TTitulo& titulo) const;

protected:
    // A number field of the title as exactly `tamanho` digits, zeros on the left. Raises,
    // naming the field, when it is empty, holds anything but digits, or is longer than the
    // bank allows.
    QString DigitosDoCampo(const QString& valor, const QString& nomeCampo, int tamanho) const;

private:
    QString numero_;
};

// The check digit of a bank's three-digit number as that bank prints it ("7" for 341, "X"
// for 748), or empty where no published layout gives it (Bancos.cpp says which rules apply).
QString DigitoDoBanco(const QString& numero);

// The rules of the title's bank; raises when the bank code is not three digits.
std::unique_ptr<TBanco> BancoDoTitulo(const TTitulo& titulo);

} // namespace kavro::slips
