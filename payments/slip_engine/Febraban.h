#pragma once
// The FEBRABAN bar code of a bank slip and its digitable line, the same for every bank: only
// the 25-digit free field differs between banks (Bancos.h).
//
// Bar code, 44 digits: bank (3), currency "9", general check digit, due-date factor (4),
// amount in cents (10), free field (25). Digitable line, 47 digits in five fields: bank,
// currency and free field 1-5 with a check digit; free field 6-15 with a check digit; free
// field 16-25 with a check digit; the general check digit; factor and amount.
#include <QDate>
#include <QString>
#include <QStringView>

namespace kavro::slips::febraban {

// True for a text of decimal digits only (an empty text included).
bool SoDigitos(QStringView texto);

// Modulo 10 check digit: weights 2, 1, 2, ... from the right, two-digit products added as
// their digits, 10 minus the remainder (0 when that is 10).
int Modulo10(QStringView digitos);
// Weighted sum of modulo 11: weights 2 to 9 from the right, starting again at 2 after 9.
int SomaModulo11(QStringView digitos);
// General check digit of the bar code, over its other 43 digits: 11 minus the remainder of
// the modulo-11 sum, and 1 where that gives 0, 10 or 11.
int DigitoGeral(QStringView digitos43);

// Days from 7 October 1997, counted from 1000 again after 9999 (the first restart falls on
// 22 February 2025). Raises for an empty date or one before 7 October 1997.
int FatorVencimento(const QDate& vencimento);

// Cents of an amount in reais. The amount is taken as the decimal number it was written as:
// its 15 significant digits, all a double holds faithfully (so 0.1 + 0.2 is 0.30 and 2.675
// is 2.675, not the 2.67499999... the binary value is). An amount with more than two
// decimals is refused rather than rounded: a slip charges what the payee wrote, to the cent,
// and no rounding rule is left for the bar code, the printed field and the PIX code to
// disagree on. Raises, too, for a negative amount or one that does not fit the bar code's
// ten digits.
qint64 ValorEmCentavos(double valor);
// "1.234,56": cents written as the slip prints an amount.
QString CentavosImpressos(qint64 centavos);

QString MontarCodigoBarras(const QString& banco, const QDate& vencimento, qint64 centavos, const QString& campoLivre);
// The digitable line of a 44-digit bar code, in its five fields separated by blanks.
QString LinhaDigitavel(const QString& codigoBarras);

} // namespace kavro::slips::febraban
