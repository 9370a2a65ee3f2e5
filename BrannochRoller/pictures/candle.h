// The candle of the publisher's logo: a tallow candle with its flame, in the logo's own
// coordinates (the logo is 158 x 116, the flame's tip at (79, 6), the candle's foot at
// y = 78). The logo draws it as it stands; the program's icon draws it scaled up.
#pragma once

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

inline void drawCandle(QPainter& painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(235, 225, 200));
    painter.drawRoundedRect(QRectF(68, 38, 22, 40), 3, 3);

    QPainterPath flame;
    flame.moveTo(79, 6);
    flame.cubicTo(92, 20, 90, 34, 79, 36);
    flame.cubicTo(68, 34, 66, 20, 79, 6);
    QLinearGradient fire(0, 6, 0, 36);
    fire.setColorAt(0.0, QColor(255, 250, 200));
    fire.setColorAt(1.0, QColor(240, 120, 20));
    painter.setBrush(fire);
    painter.drawPath(flame);
}
