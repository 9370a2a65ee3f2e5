// Draws the roller's two pictures, the title banner and the publisher's logo, and saves them
// as JPEG files into the folder given on the command line. Run by hand when the pictures
// change (target roller_draw_pictures); the program itself only uses the committed files.
#include "candle.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// Title lettering on a black ground, with a gold gradient and a thin red rule under it.
QImage drawBanner()
{
    QImage image(2271, 360, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(230);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 40);
    QPainterPath title;
    title.addText(0, 0, font, QStringLiteral("BRANNOCH"));
    const QRectF bounds = title.boundingRect();
    title.translate((image.width() - bounds.width()) / 2 - bounds.left(),
                    (image.height() - bounds.height()) / 2 - bounds.top() - 20);

    QLinearGradient gold(0, 40, 0, 300);
    gold.setColorAt(0.0, QColor(255, 236, 160));
    gold.setColorAt(0.5, QColor(212, 160, 40));
    gold.setColorAt(1.0, QColor(120, 70, 10));
    painter.setPen(QPen(QColor(90, 20, 10), 6));
    painter.setBrush(gold);
    painter.drawPath(title);

    painter.setPen(QPen(QColor(170, 20, 20), 8));
    painter.drawLine(180, 330, image.width() - 180, 330);
    return image;
}

// A candle flame over the publisher's name.
QImage drawLogo()
{
    QImage image(158, 116, QImage::Format_RGB32);
    image.fill(QColor(24, 18, 12));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    drawCandle(painter);

    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(21);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(230, 190, 90));
    painter.drawText(QRect(0, 80, image.width(), 30), Qt::AlignCenter,
                     QStringLiteral("Tallowmere"));
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    const bool saved =
        drawBanner().save(folder.filePath(QStringLiteral("banner.jpg")), "JPEG", 90) &&
        drawLogo().save(folder.filePath(QStringLiteral("logo.jpg")), "JPEG", 92);
    return saved ? 0 : 1;
}
