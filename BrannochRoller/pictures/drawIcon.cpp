// Draws the roller's icon from the publisher's logo: the logo's candle and flame, scaled up
// on a dark tile with a warm glow, as one PNG per size in a hicolor icon tree. The build
// runs it: drawIcon FOLDER NAME SIZE... writes FOLDER/SIZExSIZE/apps/NAME.png for each size.
// The package installs them for the desktop's menu, and the program carries the small ones
// as its windows' icon.
// It draws shapes only, on images, so it needs no display and no application object.
#include "candle.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>

#include <cstdio>

namespace {

// The icon is drawn on a 256-unit square whatever its size, so every size shows the same
// picture; Qt's antialiasing takes care of the small ones.
constexpr double frame = 256.0;

QImage drawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / frame, size / frame);

    // The logo's dark ground as a rounded tile, edged in the gold of its lettering.
    QLinearGradient ground(0, 8, 0, 248);
    ground.setColorAt(0.0, QColor(52, 38, 24));
    ground.setColorAt(1.0, QColor(24, 18, 12));
    painter.setPen(QPen(QColor(230, 190, 90), 8));
    painter.setBrush(ground);
    painter.drawRoundedRect(QRectF(12, 12, 232, 232), 40, 40);

    // The candle spans the logo's y from 6 (flame tip) to 78 (foot), centred on x = 79.
    constexpr double scale = 188.0 / 72.0;
    constexpr double tipY = 30.0;
    QRadialGradient glow(128, tipY + 20 * scale, 110);
    glow.setColorAt(0.0, QColor(255, 200, 80, 150));
    glow.setColorAt(1.0, QColor(255, 200, 80, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(QPointF(128, tipY + 20 * scale), 104, 104);

    painter.translate(128 - 79 * scale, tipY - 6 * scale);
    painter.scale(scale, scale);
    drawCandle(painter);
    return image;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: drawIcon FOLDER NAME SIZE...\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        bool whole = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&whole);
        if (!whole || size < 1 || size > 1024) {
            std::fprintf(stderr, "drawIcon: not an icon size: %s\n", argv[i]);
            return 2;
        }
        const QString apps = QStringLiteral("%1x%1/apps").arg(size);
        if (!folder.mkpath(apps) ||
            !drawIcon(size).save(folder.filePath(apps + QLatin1Char('/') + name + ".png"), "PNG")) {
            std::fprintf(stderr, "drawIcon: cannot write the %d pixel icon\n", size);
            return 1;
        }
    }
    return 0;
}
