#pragma once
// Reads printed slips back as a person or a scanner would: the text of a PDF (pdftotext), a
// page rendered to a picture (pdftoppm) and the codes found on a picture (zbarimg).
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace kavro::test {

// Runs a program to its end and returns what it wrote to its standard output.
inline QString SaidaDe(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    EXPECT_TRUE(p.waitForFinished(60000)) << programa.toStdString() << " did not finish";
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString TextoDoPdf(const QString& pdf)
{
    return SaidaDe(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// The PDF's pages as pdfinfo reports them: count and size.
inline QString InfoDoPdf(const QString& pdf)
{
    return SaidaDe(QStringLiteral("pdfinfo"), {pdf});
}

// The first page of a PDF as a PNG at `dpi`; returns the PNG's path.
inline QString PaginaEmPng(const QString& pdf, int dpi)
{
    const QString prefixo = pdf + QStringLiteral("-pagina");
    SaidaDe(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, prefixo});
    return prefixo + QStringLiteral(".png");
}

// Every code zbarimg finds on a picture, as "QR-Code:<text>" or "I2/5:<digits>", in its order.
inline QStringList CodigosLidos(const QString& png)
{
    return SaidaDe(QStringLiteral("zbarimg"), {QStringLiteral("-q"), png}).split(u'\n', Qt::SkipEmptyParts);
}

inline QStringList CodigosLidos(const QImage& imagem, const QString& png)
{
    EXPECT_TRUE(imagem.save(png));
    return CodigosLidos(png);
}

} // namespace kavro::test
