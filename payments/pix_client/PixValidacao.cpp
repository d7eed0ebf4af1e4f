/*
 * Checks CPF and CNPJ numbers by their modulo-11 digits and classifies a PIX key by its shape.
 * CPFValido and CNPJValido answer yes or no; ValidarCPF and ValidarCNPJ build on them and throw
 * EPixErro with a readable message. DetectarTipoChave uses patterns for the other kinds and the
 * same two checks for document numbers.
 */
#include "PixValidacao.h"
#include <kavro/payments/PixErro.h>

#include <QRegularExpression>

namespace kavro::pix {

namespace {

// Numbers of one repeated digit are refused separately because they can satisfy the arithmetic:
// 11111111111 sums to 54 and then 65, both leaving 10, so both check digits come out as 1.
bool TodosIguais(const QString& s)
{
    for (QChar c : s)
        if (c != s.at(0))
            return false;
    return true;
}

bool SoDigitos(const QString& s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Modulo-11 check digit with the given weights, as both CPF and CNPJ use it.
int DigitoModulo11(const QString& s, int n, const int* pesos)
{
    int soma = 0;
    for (int i = 0; i < n; ++i)
        soma += (s.at(i).unicode() - u'0') * pesos[i];
    const int resto = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both map to 0.
    return resto < 2 ? 0 : 11 - resto;
}

} // namespace

bool CPFValido(const QString& cpf)
{
    // The size is tested first, which keeps the indexes used below in range.
    if (cpf.size() != 11 || !SoDigitos(cpf) || TodosIguais(cpf))
        return false;
    static constexpr int p1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int p2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    return DigitoModulo11(cpf, 9, p1) == cpf.at(9).unicode() - u'0'
        && DigitoModulo11(cpf, 10, p2) == cpf.at(10).unicode() - u'0';
}

bool CNPJValido(const QString& cnpj)
{
    if (cnpj.size() != 14 || !SoDigitos(cnpj) || TodosIguais(cnpj))
        return false;
    static constexpr int p1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr int p2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    return DigitoModulo11(cnpj, 12, p1) == cnpj.at(12).unicode() - u'0'
        && DigitoModulo11(cnpj, 13, p2) == cnpj.at(13).unicode() - u'0';
}

void ValidarCPF(const QString& cpf)
{
    if (cpf.size() != 11)
        throw EPixErro(QStringLiteral("CPF deve ter 11 dígitos. (%1)").arg(cpf));
    if (!CPFValido(cpf))
        throw EPixErro(QStringLiteral("CPF inválido: %1").arg(cpf));
}

void ValidarCNPJ(const QString& cnpj)
{
    if (cnpj.size() != 14)
        throw EPixErro(QStringLiteral("CNPJ deve ter 14 dígitos. (%1)").arg(cnpj));
    if (!CNPJValido(cnpj))
        throw EPixErro(QStringLiteral("CNPJ inválido: %1").arg(cnpj));
}

TPixTipoChave DetectarTipoChave(const QString& chave)
{
    static const QRegularExpression email(
        QStringLiteral(R"(^[A-Za-z0-9._%+\-]+@[A-Za-z0-9\-]+(\.[A-Za-z0-9\-]+)+$)"));
    static const QRegularExpression celular(QStringLiteral(R"(^\+[1-9][0-9]{9,13}$)"));
    static const QRegularExpression aleatoria(QStringLiteral(
        R"(^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$)"));

    // The forms do not overlap: an e-mail needs @, a phone a leading +, a random key its hyphens.
    // Eleven bare digits are therefore tried only as a CPF, never as a phone.
    if (chave.size() <= 77 && email.match(chave).hasMatch())
        return TPixTipoChave::tchEmail;
    if (aleatoria.match(chave).hasMatch())
        return TPixTipoChave::tchAleatoria;
    if (celular.match(chave).hasMatch())
        return TPixTipoChave::tchCelular;
    if (CPFValido(chave))
        return TPixTipoChave::tchCPF;
    if (CNPJValido(chave))
        return TPixTipoChave::tchCNPJ;
    return TPixTipoChave::tchNenhuma;
}

} // namespace kavro::pix
