/*
 * Turns a bank, a due date, an amount and a free field into the 44-digit bar code, and that code
 * into the digitable line. ValorEmCentavos gives the cents that MontarCodigoBarras joins with the
 * factor from FatorVencimento and the digit from DigitoGeral; LinhaDigitavel then rearranges the
 * finished code. The check-digit sums do not test their input, so the two builders run SoDigitos
 * first.
 */
#include "Febraban.h"
#include <kavro/payments/BoletoErro.h>

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace kavro::slips::febraban {

namespace {

const QDate kDataBase(1997, 10, 7);

int Digito(QChar c)
{
    return c.unicode() - u'0';
}

} // namespace

// Compares with the ASCII range because QChar::isDigit also accepts digits of other scripts, which
// Digito would turn into wrong values. Empty text passes, so callers check the length too.
bool SoDigitos(QStringView texto)
{
    return std::all_of(texto.begin(), texto.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// For "27", 7 × 2 = 14 counts as 1 + 4 and 2 × 1 adds 2, so the sum is 7 and the digit 3.
int Modulo10(QStringView digitos)
{
    int soma = 0;
    int peso = 2;
    for (auto i = digitos.size(); i-- > 0;) {
        const int produto = Digito(digitos[i]) * peso;
        soma += produto / 10 + produto % 10;
        peso = peso == 2 ? 1 : 2;
    }
    return (10 - soma % 10) % 10;
}

int SomaModulo11(QStringView digitos)
{
    int soma = 0;
    int peso = 2;
    for (auto i = digitos.size(); i-- > 0;) {
        soma += Digito(digitos[i]) * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    return soma;
}

int DigitoGeral(QStringView digitos43)
{
    // Remainders 0 and 1 give 11 and 10, which both become 1, so the result is a single digit from
    // 1 to 9.
    const int digito = 11 - SomaModulo11(digitos43) % 11;
    return digito == 0 || digito >= 10 ? 1 : digito;
}

int FatorVencimento(const QDate& vencimento)
{
    if (!vencimento.isValid())
        throw EBoletoErro(QStringLiteral("Data de vencimento não informada."));
    // Day 9999 stays 9999, while day 10000 gives 9000 % 9000 + 1000 = 1000.
    const qint64 dias = kDataBase.daysTo(vencimento);
    if (dias < 0)
        throw EBoletoErro(QStringLiteral("Data de vencimento %1 anterior a 07/10/1997, a data base do fator de vencimento.")
                              .arg(vencimento.toString(QStringLiteral("dd/MM/yyyy"))));
    // After 9999 the factor starts again at 1000, every 9000 days.
    return dias < 1000 ? int(dias) : int((dias - 1000) % 9000 + 1000);
}

qint64 ValorEmCentavos(double valor)
{
    if (!std::isfinite(valor) || valor < 0)
        throw EBoletoErro(QStringLiteral("Valor do título inválido: %1.").arg(valor));
    if (valor >= 1e8)
        throw EBoletoErro(QStringLiteral("Valor do título acima do que o código de barras comporta (R$ 99.999.999,99)."));
    // Below 10^8 with 15 significant digits, 'f' with 7 decimals writes every digit the
    // double holds faithfully; what lies past the second decimal must then be zeros.
    const QString decimal = QString::number(valor, 'g', 15);
    // 1234.56 becomes "1234.5600000" and passes, giving 1234 × 100 + 56; 2.675 becomes
    // "2.6750000", whose "50000" after the second decimal is refused.
    const QString fixo = QString::number(decimal.toDouble(), 'f', 7);
    const qsizetype ponto = fixo.indexOf(u'.');
    if (fixo.mid(ponto + 3).contains(QRegularExpression(QStringLiteral("[1-9]"))))
        throw EBoletoErro(QStringLiteral("Valor do título com mais de duas casas decimais: %1. Informe o valor em "
                                         "reais e centavos.")
                              .arg(decimal));
    return fixo.left(ponto).toLongLong() * 100 + fixo.mid(ponto + 1, 2).toLongLong();
}

QString CentavosImpressos(qint64 centavos)
{
    QString reais = QString::number(centavos / 100);
    // Going from the right keeps the positions still to come unmoved by the dots already inserted:
    // "1234567" becomes "1234.567", then "1.234.567".
    for (qsizetype i = reais.size() - 3; i > 0; i -= 3)
        reais.insert(i, u'.');
    return reais + u',' + QStringLiteral("%1").arg(centavos % 100, 2, 10, QChar(u'0'));
}

QString MontarCodigoBarras(const QString& banco, const QDate& vencimento, qint64 centavos, const QString& campoLivre)
{
    if (banco.size() != 3 || !SoDigitos(banco))
        throw EBoletoErro(QStringLiteral("Código do banco deve ter 3 dígitos: \"%1\".").arg(banco));
    if (campoLivre.size() != 25 || !SoDigitos(campoLivre))
        throw EBoletoErro(QStringLiteral("Campo livre do código de barras deve ter 25 dígitos: \"%1\".").arg(campoLivre));
    if (centavos < 0 || centavos > 9999999999LL)
        throw EBoletoErro(QStringLiteral("Valor do título inválido: %1 centavos.").arg(centavos));
    // The zero padding fixes every position: 3 + 1 + 4 + 10 + 25 = 43 digits. The check digit is
    // computed over these and only then inserted at index 4.
    const QString semDigito = banco + u'9' + QStringLiteral("%1").arg(FatorVencimento(vencimento), 4, 10, QChar(u'0'))
                              + QStringLiteral("%1").arg(centavos, 10, 10, QChar(u'0')) + campoLivre;
    return semDigito.left(4) + QString::number(DigitoGeral(semDigito)) + semDigito.mid(4);
}

QString LinhaDigitavel(const QString& codigoBarras)
{
    if (codigoBarras.size() != 44 || !SoDigitos(codigoBarras))
        throw EBoletoErro(QStringLiteral("Código de barras deve ter 44 dígitos: \"%1\".").arg(codigoBarras));
    // With the check digit in place, the free field starts at index 19.
    const QString campoLivre = codigoBarras.mid(19);
    const auto comDigito = [](const QString& campo) { return campo + QString::number(Modulo10(campo)); };
    const QString campo1 = comDigito(codigoBarras.left(4) + campoLivre.left(5));
    const QString campo2 = comDigito(campoLivre.mid(5, 10));
    const QString campo3 = comDigito(campoLivre.mid(15, 10));
    const auto pontuado = [](const QString& campo) { return campo.left(5) + u'.' + campo.mid(5); };
    return QStringList{pontuado(campo1), pontuado(campo2), pontuado(campo3), codigoBarras.mid(4, 1), codigoBarras.mid(5, 14)}
        .join(u' ');
}

} // namespace kavro::slips::febraban
