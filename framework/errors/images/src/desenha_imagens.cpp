// Draws the pictures of the error window and the report screen's print glyph into PNG files.
// Not part of the build; run it again after changing a picture:
//   g++ -std=c++20 -fPIC desenha_imagens.cpp $(pkg-config --cflags --libs Qt6Gui) -o desenha
//   QT_QPA_PLATFORM=offscreen ./desenha ..
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

const QColor navy(0x0b, 0x1f, 0x5c);
const QColor blue(0x24, 0x4a, 0xa5);

QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// 479 x 208: a white card with a navy wave down its left side carrying the company's name,
// a thin rule above the text area and a navy border.
QImage fundo()
{
    QImage image = blank(479, 208);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(image.rect(), Qt::white);

    QPainterPath wave;
    wave.moveTo(0, 0);
    wave.lineTo(146, 0);
    wave.cubicTo(118, 60, 158, 150, 126, 208);
    wave.lineTo(0, 208);
    wave.closeSubpath();
    QLinearGradient fill(0, 0, 140, 208);
    fill.setColorAt(0, blue);
    fill.setColorAt(1, navy);
    p.fillPath(wave, fill);

    QLinearGradient shine(0, 0, 0, 90);
    shine.setColorAt(0, QColor(255, 255, 255, 70));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    QPainterPath top;
    top.moveTo(0, 0);
    top.lineTo(146, 0);
    top.cubicTo(110, 40, 70, 70, 0, 86);
    top.closeSubpath();
    p.fillPath(top, shine);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 18));
    p.drawEllipse(QPointF(36, 182), 60, 60);
    p.drawEllipse(QPointF(100, 36), 28, 28);

    QFont name(QStringLiteral("Liberation Sans"));
    name.setPixelSize(27);
    name.setBold(true);
    p.setFont(name);
    p.setPen(Qt::white);
    p.drawText(QPointF(20, 108), QStringLiteral("Kavro"));
    QFont line(QStringLiteral("Liberation Sans"));
    line.setPixelSize(10);
    p.setFont(line);
    p.setPen(QColor(0xc9, 0xd6, 0xff));
    p.drawText(QPointF(21, 124), QStringLiteral("Sistemas Corporativos"));

    p.fillRect(QRectF(159, 66, 305, 1), QColor(0xd5, 0xdc, 0xec));
    p.setPen(QPen(navy, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 478, 207));
    return image;
}

// 53 x 57: a red disc with a white exclamation mark and a soft shadow under it.
QImage simbolo()
{
    QImage image = blank(53, 57);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient shadow(QPointF(27, 53), 18);
    shadow.setColorAt(0, QColor(0, 0, 0, 70));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(QPointF(27, 53), 19, 4);

    QRadialGradient disc(QPointF(19, 17), 34);
    disc.setColorAt(0, QColor(0xff, 0x8a, 0x6b));
    disc.setColorAt(0.55, QColor(0xd9, 0x33, 0x1c));
    disc.setColorAt(1, QColor(0x8e, 0x14, 0x05));
    p.setBrush(disc);
    p.setPen(QPen(QColor(0x7a, 0x12, 0x04), 1.5));
    p.drawEllipse(QPointF(26.5, 26.5), 24, 24);

    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(23, 10, 7, 21), 3, 3);
    p.drawEllipse(QPointF(26.5, 39.5), 4.2, 4.2);
    return image;
}

// 16 x 16: a printer with a sheet coming out.
QImage imprime()
{
    QImage image = blank(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen edge(QColor(0x2c, 0x3e, 0x50), 1);
    p.setPen(edge);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(0x5d, 0x6d, 0x7e));
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 5), 1, 1);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 9.5, 7, 5));
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawRect(QRectF(6, 11, 4, 1));
    p.drawRect(QRectF(6, 13, 3, 1));
    p.setBrush(QColor(0x7c, 0xfc, 0x7c));
    p.drawEllipse(QPointF(12.5, 8.5), 0.9, 0.9);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    const bool ok = fundo().save(out.filePath(QStringLiteral("erro_fundo.png")))
                    && simbolo().save(out.filePath(QStringLiteral("erro_simbolo.png")))
                    && imprime().save(out.filePath(QStringLiteral("imprime.png")));
    return ok ? 0 : 1;
}
