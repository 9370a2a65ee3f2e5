// Whether a window shows every caption whole. Each caption is drawn the way its control draws
// it (same font, same rectangle, same alignment and word wrap) onto a transparent picture with
// room around it, and every pixel of ink is then held against the room the control gives it:
// the control's text area, cut down by the frames around it and by opaque controls lying on
// top of it. Ink of two captions may not overlap either. Menu entries are measured against
// the space their menu gives them.
#pragma once

#include <QAbstractButton>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>

#include <algorithm>

namespace CaptionCheck {

// The style options as the controls fill them in for their own drawing. The member pointers
// are taken inside a derived class, which may name the protected functions; calling them
// through the pointer is then ordinary.
struct PushButtonOption : QPushButton {
    static QStyleOptionButton of(const QPushButton* button)
    {
        QStyleOptionButton option;
        (button->*(&PushButtonOption::initStyleOption))(&option);
        return option;
    }
};
struct RadioButtonOption : QRadioButton {
    static QStyleOptionButton of(const QRadioButton* button)
    {
        QStyleOptionButton option;
        (button->*(&RadioButtonOption::initStyleOption))(&option);
        return option;
    }
};
struct GroupBoxOption : QGroupBox {
    static QStyleOptionGroupBox of(const QGroupBox* box)
    {
        QStyleOptionGroupBox option;
        (box->*(&GroupBoxOption::initStyleOption))(&option);
        return option;
    }
};

// One caption as its control draws it; rectangles are in the window's coordinates.
struct Caption {
    QWidget* control = nullptr;
    QString text;
    QRect layout; // the rectangle the text is laid out in
    int flags = 0;
    QRect room; // where its ink may fall
    QRect ink;  // where its ink falls, once drawn
};

inline QString describe(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

inline QString nameOf(const QWidget* control)
{
    return control->window()->objectName() + QLatin1Char('.') + control->objectName();
}

// The bounding box of every pixel the text colours when drawn in the layout rectangle, in the
// same coordinates as the layout. The control's own drawing clips text that does not fit; here
// it is drawn unclipped, so what would be cut shows up outside the layout.
inline QRect inkOf(const QWidget* control, const QRect& layout, int flags, const QString& text)
{
    const QFontMetrics metrics(control->font(), control);
    const QRect box(QPoint(0, 0), layout.size());
    // The laid-out text with a line's height around it holds every pixel it can colour.
    const int margin = metrics.height();
    const QRect area =
        (box | metrics.boundingRect(box, flags, text)).adjusted(-margin, -margin, margin, margin);
    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    // Points become the same pixels as on the control's screen.
    image.setDotsPerMeterX(qRound(control->logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(qRound(control->logicalDpiY() / 0.0254));
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(control->font());
        painter.setPen(Qt::black);
        painter.drawText(box.translated(-area.topLeft()), flags | Qt::TextDontClip, text);
    }
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return {};
    }
    return QRect(QPoint(left, top), QPoint(right, bottom))
        .translated(area.topLeft() + layout.topLeft());
}

// Controls that paint their whole rectangle and so hide whatever lies beneath them.
inline bool isOpaque(const QWidget* widget)
{
    return widget->autoFillBackground() || qobject_cast<const QPushButton*>(widget) ||
           qobject_cast<const QLineEdit*>(widget);
}

// Widgets painted after the control over the same window: its own children, later
// siblings of it and of each frame around it.
inline QList<QWidget*> paintedAbove(QWidget* control)
{
    QList<QWidget*> above = control->findChildren<QWidget*>();
    for (QWidget* widget = control; !widget->isWindow(); widget = widget->parentWidget()) {
        const QObjectList& siblings = widget->parentWidget()->children();
        for (qsizetype i = siblings.indexOf(widget) + 1; i < siblings.size(); ++i) {
            if (auto* sibling = qobject_cast<QWidget*>(siblings[i])) {
                above << sibling << sibling->findChildren<QWidget*>();
            }
        }
    }
    return above;
}

inline QRect inWindow(const QWidget* control, const QRect& rect)
{
    return rect.translated(control->mapTo(control->window(), QPoint(0, 0)));
}

// The part of the control the window shows at all: its rectangle cut by every frame around it.
inline QRect visiblePart(const QWidget* control)
{
    QRect visible = inWindow(control, control->rect());
    for (const QWidget* frame = control->parentWidget(); frame && !frame->isWindow();
         frame = frame->parentWidget()) {
        visible &= inWindow(frame, frame->rect());
    }
    return visible;
}

// The caption of a label, button, option button or frame, as the control lays it out.
inline bool captionOf(QWidget* control, Caption& caption, QString& problem)
{
    QStyle* style = control->style();
    caption.control = control;
    if (auto* label = qobject_cast<QLabel*>(control)) {
        if (label->text().isEmpty()) {
            return false; // a picture
        }
        if (label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()))) {
            problem = nameOf(control) + QStringLiteral(" holds rich text, which is not measured");
            return false;
        }
        const int margin = label->margin();
        caption.text = label->text();
        caption.layout = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        caption.flags = int(QStyle::visualAlignment(label->layoutDirection(), label->alignment()));
        if (label->wordWrap()) {
            caption.flags |= Qt::TextWordWrap;
        }
        caption.room = label->rect();
    } else if (auto* push = qobject_cast<QPushButton*>(control)) {
        const QStyleOptionButton option = PushButtonOption::of(push);
        caption.text = push->text();
        caption.layout = style->subElementRect(QStyle::SE_PushButtonContents, &option, push);
        caption.flags = Qt::AlignCenter | Qt::TextShowMnemonic;
        caption.room = caption.layout; // not over the button's edge
    } else if (auto* radio = qobject_cast<QRadioButton*>(control)) {
        const QStyleOptionButton option = RadioButtonOption::of(radio);
        caption.text = radio->text();
        caption.layout = style->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
        caption.flags = int(QStyle::visualAlignment(radio->layoutDirection(),
                                                    Qt::AlignLeft | Qt::AlignVCenter)) |
                        Qt::TextShowMnemonic;
        caption.room = caption.layout; // after the indicator
    } else if (auto* frame = qobject_cast<QGroupBox*>(control)) {
        const QStyleOptionGroupBox option = GroupBoxOption::of(frame);
        caption.text = frame->title();
        caption.layout =
            style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
        caption.flags = Qt::TextShowMnemonic | Qt::AlignLeft | int(frame->alignment());
        caption.room = frame->rect();
    } else if (qobject_cast<QAbstractButton*>(control)) {
        problem = nameOf(control) + QStringLiteral(" is a kind of button that is not measured");
        return false;
    } else {
        return false;
    }
    caption.layout = inWindow(control, caption.layout);
    caption.room = inWindow(control, caption.room) & visiblePart(control);
    return !caption.text.isEmpty();
}

// Every caption of the window that is not shown whole, with what cuts it; empty when all show.
// alsoShows gives, by object name, further captions a control shows at other times (the
// results of a calculation, for example); each of them is measured in the control's place.
inline QStringList clippedCaptions(QWidget* window,
                                   const QHash<QString, QStringList>& alsoShows = {})
{
    QStringList clipped;
    window->ensurePolished();
    QList<QWidget*> controls = window->findChildren<QWidget*>();
    // Menus are windows of their own; the toolkit's own helpers carry names of its own.
    controls.removeIf([](const QWidget* w) {
        return w->isWindow() || w->objectName().startsWith(QLatin1String("qt_"));
    });

    // Per control, the union of the ink of everything it shows, for the overlap test.
    QList<Caption> inked;
    for (QWidget* control : controls) {
        control->ensurePolished();
        Caption caption;
        QString problem;
        if (!captionOf(control, caption, problem)) {
            if (!problem.isEmpty()) {
                clipped << problem;
            }
            continue;
        }
        QStringList texts{caption.text};
        texts << alsoShows.value(control->objectName());

        QList<QRect> covers;
        for (QWidget* widget : paintedAbove(control)) {
            if (isOpaque(widget) && !widget->isWindow()) {
                covers << inWindow(widget, widget->rect());
            }
        }
        QRect all;
        QStringList cut;
        for (const QString& text : texts) {
            const QRect ink = inkOf(control, caption.layout, caption.flags, text);
            if (ink.isNull()) {
                continue;
            }
            all |= ink;
            const QString what = nameOf(control) + QStringLiteral(" \"") + text +
                                 QStringLiteral("\": ink ") + describe(ink);
            if (!caption.room.contains(ink)) {
                cut << what + QStringLiteral(" runs out of its room ") + describe(caption.room);
            }
            for (const QRect& cover : covers) {
                if (cover.intersects(ink)) {
                    cut << what + QStringLiteral(" lies under a control at ") + describe(cover);
                }
            }
        }
        // A few examples say enough about a control that shows thousands of results.
        clipped << cut.mid(0, 3);
        if (cut.size() > 3) {
            clipped << nameOf(control) + QStringLiteral(": %1 more like these").arg(cut.size() - 3);
        }
        caption.ink = all;
        inked << caption;
    }
    for (qsizetype i = 0; i < inked.size(); ++i) {
        for (qsizetype j = i + 1; j < inked.size(); ++j) {
            if (inked[i].ink.intersects(inked[j].ink)) {
                clipped << nameOf(inked[i].control) + QStringLiteral(" and ") +
                               nameOf(inked[j].control) + QStringLiteral(" overlap: ink ") +
                               describe(inked[i].ink) + QStringLiteral(" and ") +
                               describe(inked[j].ink);
            }
        }
    }

    // Menu entries: the bar's titles and every entry of every menu, shortcut included.
    for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        const QFontMetrics metrics(bar->font(), bar);
        for (QAction* action : bar->actions()) {
            if (!action->isVisible()) {
                continue;
            }
            const QRect room = bar->actionGeometry(action) & bar->rect();
            const QSize text = metrics.size(Qt::TextShowMnemonic, action->text());
            if (text.width() > room.width() || text.height() > room.height()) {
                clipped << nameOf(bar) + QStringLiteral(" \"") + action->text() +
                               QStringLiteral("\" needs ") + describe(QRect(QPoint(), text)) +
                               QStringLiteral(" in ") + describe(room);
            }
        }
    }
    for (QMenu* menu : window->findChildren<QMenu*>()) {
        menu->ensurePolished();
        const QFontMetrics metrics(menu->font(), menu);
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) {
                continue;
            }
            // A menu opens at its size hint, held within its largest size.
            const QRect room = menu->actionGeometry(action) &
                               QRect(QPoint(0, 0), menu->sizeHint().boundedTo(menu->maximumSize()));
            QSize text = metrics.size(Qt::TextShowMnemonic, action->text());
            const QString shortcut = action->shortcut().toString(QKeySequence::NativeText);
            if (!shortcut.isEmpty()) {
                text.rwidth() += metrics.horizontalAdvance(QLatin1Char(' ') + shortcut);
            }
            if (text.width() > room.width() || text.height() > room.height()) {
                clipped << menu->objectName() + QStringLiteral(" \"") + action->text() +
                               QStringLiteral("\" needs ") + describe(QRect(QPoint(), text)) +
                               QStringLiteral(" in ") + describe(room);
            }
        }
    }
    return clipped;
}

} // namespace CaptionCheck
