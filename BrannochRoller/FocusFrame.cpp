// The focus frame, drawn over the focused control right after the control has drawn itself.
#include "FocusFrame.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr int thickness = 2;

// The relative luminance of a colour, as contrast ratios are worked out from it.
double luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// Black or white, whichever contrasts more with the control's own colour: one of them
// always does by more than 4.5 to 1.
QColor frameColour(const QWidget* control)
{
    const double own = luminance(control->palette().color(control->backgroundRole()));
    const double withBlack = (own + 0.05) / 0.05;
    const double withWhite = 1.05 / (own + 0.05);
    return withBlack >= withWhite ? QColor(Qt::black) : QColor(Qt::white);
}

// Menus take the focus only while they are open, and show it themselves.
bool takesAFrame(const QWidget* widget)
{
    return widget != nullptr && (widget->focusPolicy() & Qt::TabFocus) != 0 &&
           qobject_cast<const QMenu*>(widget) == nullptr &&
           qobject_cast<const QMenuBar*>(widget) == nullptr;
}

// Where the frame of a control lies, in its own coordinates.
QRect frameOf(const QWidget* control)
{
    // An option button's box is wider than it looks, as its neighbour lies on top of its
    // right part: the frame goes around the caption, where the style puts its own mark.
    if (const auto* option = qobject_cast<const QRadioButton*>(control)) {
        QStyleOptionButton style;
        style.initFrom(option);
        style.text = option->text();
        style.icon = option->icon();
        style.iconSize = option->iconSize();
        const QRect caption =
            option->style()->subElementRect(QStyle::SE_RadioButtonFocusRect, &style, option);
        const QRect indicator =
            option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &style, option);
        if (!caption.isEmpty()) {
            QRect frame = caption.adjusted(-thickness, -thickness, thickness, thickness);
            frame.setLeft(std::max(frame.left(), indicator.right() + 2));
            return frame & control->rect();
        }
    }
    // Inside the edge the style draws, clear of the caption or the text.
    return control->rect().adjusted(3, 3, -3, -3);
}

} // namespace

void FocusFrame::install()
{
    static FocusFrame* frame = nullptr;
    if (frame == nullptr) {
        frame = new FocusFrame(qApp);
    }
}

FocusFrame::FocusFrame(QObject* parent) : QObject(parent)
{
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { follow(now); });
    follow(QApplication::focusWidget());
}

void FocusFrame::follow(QWidget* now)
{
    if (!takesAFrame(now)) {
        now = nullptr;
    }
    if (framed_ == now) {
        return;
    }
    if (framed_) {
        framed_->removeEventFilter(this);
        framed_->update();
    }
    framed_ = now;
    if (framed_) {
        framed_->installEventFilter(this);
        framed_->update();
    }
}

bool FocusFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint || watched != framed_) {
        return QObject::eventFilter(watched, event);
    }
    if (painting_) {
        return false;
    }
    // The control draws itself first; the frame goes on top.
    QWidget* control = framed_;
    painting_ = true;
    QCoreApplication::sendEvent(control, event);
    painting_ = false;

    const QRect frame = frameOf(control);
    const QColor colour = frameColour(control);
    QPainter painter(control);
    painter.fillRect(frame.left(), frame.top(), frame.width(), thickness, colour);
    painter.fillRect(frame.left(), frame.bottom() - thickness + 1, frame.width(), thickness,
                     colour);
    painter.fillRect(frame.left(), frame.top(), thickness, frame.height(), colour);
    painter.fillRect(frame.right() - thickness + 1, frame.top(), thickness, frame.height(), colour);
    return true;
}
