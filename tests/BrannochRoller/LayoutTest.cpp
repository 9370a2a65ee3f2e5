// The four windows as the user meets them: captions, client sizes and placements, every
// control's kind, text, position and size (15 twips to a pixel), fonts, colours, tab order,
// the frame that shows the keyboard focus, default buttons, menus, pictures, the window icon,
// accessible names and the program's identity.
#include "Identity.h"
#include "RollerTestSupport.h"

#include <QAccessible>
#include <QGroupBox>
#include <QIcon>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

// Converts a rectangle given in twips to pixels at 15 twips a pixel. Left, top, width and height
// are each divided on their own with integer division, so any remainder is dropped: twips(5505,
// 630, 8025, 5640) is the rectangle at (367, 42), 535 by 376.
QRect twips(int left, int top, int width, int height)
{
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

// Maps a window name to the form that Forms::get returns for that type. The three names are
// matched exactly, and every other string, a misspelt one included, falls through to the About
// window.
QWidget* window(const QString& name)
{
    if (name == QLatin1String("FrmMain")) {
        return &Forms::get<FrmMain>();
    }
    if (name == QLatin1String("frmDice")) {
        return &Forms::get<frmDice>();
    }
    if (name == QLatin1String("frmOther")) {
        return &Forms::get<frmOther>();
    }
    return &Forms::get<frmAbout>();
}

// One row for each window, by name.
void addWindowRows()
{
    // Each row is labelled with the window name and carries the same name in its single "name"
    // column, which the tests then hand to window().
    QTest::addColumn<QString>("name");
    for (const char* name : {"FrmMain", "frmDice", "frmOther", "frmAbout"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

// Returns an empty string when Qt gives back no accessible interface for the object, so a missing
// interface shows as a failed comparison of names rather than a crash.
QString accessibleName(QObject* object)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// The contrast ratio of two colours, from 1 (alike) to 21 (black and white).
double contrast(QRgb a, QRgb b)
{
    // Relative luminance as the WCAG contrast formula defines it: each 0 to 255 channel is scaled
    // to 0 to 1, linearised, then weighted most towards green. Pure white gives 1 and pure black
    // 0.
    const auto luminance = [](QRgb c) {
        const auto linear = [](int channel) {
            const double v = channel / 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter luminance always goes on top, so the order of the two colours does not matter.
    // The 0.05 added to both keeps black from dividing by zero: white against black gives 1.05 /
    // 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What taking the focus changes in a control's look: the pixels that change clearly (3 to 1
// or more), the rectangle around them, and how much of that rectangle's edge they cover and
// stand out, 3 to 1 or more, from the pixel just outside it.
struct FocusMark {
    // Bounding box of every pixel inside the control that changes by 3 to 1 or more; it stays a
    // null rectangle when nothing changes.
    QRect bounds;
    // How many border positions of bounds were visited; a one-pixel-high rectangle visits its row
    // twice, once as top and once as bottom.
    int edge = 0;
    // Border positions whose pixel itself changed clearly between the two images.
    int edgeChanged = 0;
    // Changed border positions whose focused pixel also contrasts 3 to 1 or more with its
    // neighbour one step outward; a neighbour beyond the image never counts.
    int edgeStandingOut = 0;
};

// Works in two passes: the first scans the control's rectangle in both grabs to find the bounds of
// the clear changes, the second walks that rectangle's border and counts. Both images must be the
// same size and the control rectangle must lie inside them, since pixel() is read at every
// position without a check.
FocusMark focusMark(const QImage& unfocused, const QImage& focused, const QRect& control)
{
    const auto changed = [&](int x, int y) {
        return contrast(unfocused.pixel(x, y), focused.pixel(x, y)) >= 3.0;
    };
    FocusMark mark;
    // QRect::bottom() and right() are the last row and column inside the rectangle, hence the
    // inclusive loops.
    for (int y = control.top(); y <= control.bottom(); ++y) {
        for (int x = control.left(); x <= control.right(); ++x) {
            if (changed(x, y)) {
                // A default QRect is null, and the union with a null rectangle is the other
                // operand, so the first changed pixel becomes the bounds and each later one
                // stretches them.
                mark.bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    const QRect b = mark.bounds;
    const QRect window = focused.rect();
    // outX and outY point away from the rectangle: up for the top row, down for the bottom row,
    // left and right for the two columns.
    const auto edgePixel = [&](int x, int y, int outX, int outY) {
        ++mark.edge;
        if (changed(x, y)) {
            ++mark.edgeChanged;
            const QPoint outside(x + outX, y + outY);
            // A changed edge pixel on the border of the window image has no neighbour outside, so
            // it counts as changed but never as standing out.
            if (window.contains(outside) &&
                contrast(focused.pixel(x, y), focused.pixel(outside)) >= 3.0) {
                ++mark.edgeStandingOut;
            }
        }
    };
    // The top and bottom rows take the corners. With nothing changed the bounds are empty and
    // every count stays zero.
    for (int x = b.left(); x <= b.right() && !b.isEmpty(); ++x) {
        edgePixel(x, b.top(), 0, -1);
        edgePixel(x, b.bottom(), 0, 1);
    }
    // The columns skip the first and last rows so each corner is counted once: a 10 by 8 mark has
    // 2 × 10 + 2 × 6 = 32 edge positions.
    for (int y = b.top() + 1; y < b.bottom(); ++y) {
        edgePixel(b.left(), y, -1, 0);
        edgePixel(b.right(), y, 1, 0);
    }
    return mark;
}

// The controls that the keyboard focus can reach, in tab order.
QList<QWidget*> focusable(QWidget* window)
{
    // Keeps children that take focus by Tab, are visible whenever the window is, and are not a
    // menu bar. findChildren searches the whole tree, so controls inside group boxes are included,
    // in the order findChildren yields them; the window itself never is.
    QList<QWidget*> controls;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if ((control->focusPolicy() & Qt::TabFocus) != 0 && control->isVisibleTo(window) &&
            qobject_cast<QMenuBar*>(control) == nullptr) {
            controls << control;
        }
    }
    return controls;
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs after every test function, once for each of its data rows, and hands over to
    // resetRoller from the support header.
    void cleanup() { resetRoller(); }

    // Rows for three windows only; the About window is checked on its own in
    // aboutBoxHasItsCaptionAndSize, where its size and not its place is compared.
    void windowsHaveTheirCaptionsClientAreasAndPlacements_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("client");
        QTest::newRow("FrmMain") << "FrmMain"
                                 << "Brannoch Roller: The Tallowmere Die Roller"
                                 << twips(5505, 630, 8025, 5640);
        QTest::newRow("frmDice") << "frmDice"
                                 << "Brannoch Roller: The Tallowmere Die Roller"
                                 << twips(2865, 1395, 8865, 7755);
        QTest::newRow("frmOther") << "frmOther"
                                  << "Other Die Types" << twips(5085, 6465, 5235, 915);
    }

    void windowsHaveTheirCaptionsClientAreasAndPlacements()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, client);
        QWidget* w = window(name);
        QCOMPARE(w->windowTitle(), caption);
        // The roller's client area lies below its menu bar.
        QWidget* area = name == QLatin1String("frmDice") ? Forms::get<frmDice>().centralwidget : w;
        // mapTo gives the area's offset inside the window, and geometry() of a top-level window is
        // its client area on the screen, so their sum places the area on the screen: for FrmMain
        // that must be (367, 42), 535 by 376.
        QCOMPARE(QRect(area->mapTo(w, QPoint(0, 0)) + w->geometry().topLeft(), area->size()),
                 client);
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(w->minimumSize(), w->maximumSize());
    }

    void aboutBoxHasItsCaptionAndSize()
    {
        frmAbout& about = Forms::get<frmAbout>();
        QCOMPARE(about.windowTitle(), QStringLiteral("About this Program"));
        // twips(0, 0, 8115, 3645) is 541 by 243 pixels.
        QCOMPARE(about.size(), twips(0, 0, 8115, 3645).size());
    }

    void controlsHaveTheirKindTextAndPlace_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("rect");
        // Rows are named form.control, such as "FrmMain.optd4". Each rectangle is in the
        // coordinates of the control's parent, as geometry() gives them, so the option buttons are
        // placed inside Frame2: optd4 at twips(120, 600) is (8, 40) from the frame's corner.
        auto row = [](const char* form, const char* control, const char* kind, const QString& text,
                      QRect rect) {
            QTest::addRow("%s.%s", form, control) << form << control << kind << text << rect;
        };
        row("FrmMain", "Image1", "QLabel", "", twips(360, 360, 7335, 1215));
        row("FrmMain", "lblBrannoch", "QLabel", "www.tallowmere.example",
            twips(1560, 1680, 4815, 255));
        row("FrmMain", "Frame2", "QGroupBox", "Choose Your Die Type",
            twips(1320, 2160, 5295, 2175));
        row("FrmMain", "optd4", "QRadioButton", "d4", twips(120, 600, 1215, 495));
        row("FrmMain", "optd8", "QRadioButton", "d8", twips(960, 600, 1215, 495));
        row("FrmMain", "optd12", "QRadioButton", "d12", twips(1800, 600, 1215, 495));
        row("FrmMain", "optd30", "QRadioButton", "d30", twips(2640, 600, 1215, 495));
        row("FrmMain", "optother", "QRadioButton", "Other", twips(3720, 600, 1215, 495));
        row("FrmMain", "optd6", "QRadioButton", "d6", twips(120, 1200, 1215, 495));
        row("FrmMain", "optd10", "QRadioButton", "d10", twips(960, 1200, 1215, 495));
        row("FrmMain", "optd20", "QRadioButton", "d20", twips(1800, 1200, 1215, 495));
        row("FrmMain", "optd100", "QRadioButton", "d100 or \"%\"", twips(2640, 1200, 1215, 495));
        row("FrmMain", "cmdOK", "QPushButton", "OK", twips(360, 4680, 3495, 495));
        row("FrmMain", "cmdExit", "QPushButton", "Exit", twips(4080, 4680, 3495, 495));

        row("frmDice", "fraDiceTargets", "QGroupBox", "Dice and Targets",
            twips(240, 240, 2775, 1935));
        row("frmDice", "Label2", "QLabel", "Number of Dice ", twips(240, 480, 975, 375));
        row("frmDice", "lblTarget", "QLabel", "Target Number", twips(1560, 480, 975, 495));
        row("frmDice", "txtDices", "QLineEdit", "1", twips(240, 960, 975, 495));
        row("frmDice", "txtTN", "QLineEdit", "7", twips(1560, 960, 975, 495));
        row("frmDice", "fraRisk", "QGroupBox", "Risk Assessment", twips(3240, 240, 2415, 1335));
        row("frmDice", "lblChance", "QLabel", "Chance of Success:", twips(240, 360, 1575, 375));
        row("frmDice", "lblRisk", "QLabel", "?%", twips(1680, 360, 735, 375));
        row("frmDice", "lblDiagnosis", "QLabel", "Diagnosis...", twips(240, 720, 2175, 615));
        row("frmDice", "cmdRisk", "QPushButton", "Calculate Risk", twips(3240, 1680, 2415, 615));
        row("frmDice", "Image2", "QLabel", "", twips(5880, 360, 2655, 1935));
        row("frmDice", "cmdRoll", "QPushButton", "Roll ", twips(240, 2400, 2775, 615));
        row("frmDice", "cmdChange", "QPushButton", "Change DieType", twips(3240, 2400, 2415, 615));
        row("frmDice", "CmdClose", "QPushButton", "Exit", twips(5880, 2400, 2655, 615));
        row("frmDice", "Image1", "QLabel", "", twips(240, 6000, 8295, 1335));

        row("frmOther", "lblSides", "QLabel", "How Many Sides?", twips(120, 240, 1620, 240));
        row("frmOther", "TxtOther", "QLineEdit", "0", twips(2280, 120, 975, 495));
        row("frmOther", "cmdOK", "QPushButton", "OK", twips(3720, 120, 1215, 495));

        row("frmAbout", "Label1", "QLabel", "Tallowmere Die Roller", twips(480, 360, 6855, 735));
        row("frmAbout", "Label3", "QLabel", "See our website at www.tallowmere.example",
            twips(360, 2040, 7095, 495));
        row("frmAbout", "cmdOK", "QPushButton", "OK", twips(3000, 2760, 2055, 495));
    }

    void controlsHaveTheirKindTextAndPlace()
    {
        QFETCH(QString, form);
        QFETCH(QString, control);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QRect, rect);
        // findChild searches the whole window, so controls inside group boxes are found too.
        QWidget* widget = window(form)->findChild<QWidget*>(control);
        QVERIFY2(widget, qPrintable(control));
        // The exact class name is compared, so a subclass of the expected kind would fail.
        QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), kind);
        QCOMPARE(widget->geometry(), rect);
        // Only labels, buttons, line edits and group boxes have their text read; any other kind
        // leaves it empty and can match only an empty expected text, as the picture rows use.
        QString shown;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            shown = label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            shown = button->text();
        } else if (auto* box = qobject_cast<QLineEdit*>(widget)) {
            shown = box->text();
        } else if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
            shown = frame->title();
        }
        QCOMPARE(shown, text);
    }

    void creditLineNamesGameYearAndPublisher()
    {
        // Only pieces of the credit line are required, while its place is pinned exactly.
        const QString credit = Forms::get<frmAbout>().Label2->text();
        QVERIFY(credit.contains(QLatin1String("Brannoch")));
        QVERIFY(credit.contains(QLatin1String("2001")));
        QVERIFY(credit.contains(QLatin1String("Tallowmere")));
        QCOMPARE(Forms::get<frmAbout>().Label2->geometry(), twips(480, 1320, 6855, 495));
    }

    void dieFacesLieInThreeRowsOfEight()
    {
        frmDice& roller = Forms::get<frmDice>();
        // The 24 faces fill three rows of eight, 72 pixels apart, in the roller's central widget:
        // face 9 sits in column 1 of row 1, at twips(1440, 4440, 480, 435), which is (96, 296), 32
        // by 29.
        for (int i = 0; i < 24; ++i) {
            QLabel* face = roller.lblDieface[i];
            QCOMPARE(face->parentWidget(), roller.centralwidget);
            QCOMPARE(face->geometry(),
                     twips(360 + 1080 * (i % 8), 3360 + 1080 * (i / 8), 480, 435));
            QCOMPARE(face->text(), QStringLiteral("?"));
            QVERIFY(face->isHidden());
            QVERIFY(face->alignment() & Qt::AlignHCenter);
            QVERIFY(face->font().bold());
            // An exact comparison of a fractional size; 8.25 is exactly representable as a double.
            QCOMPARE(face->font().pointSizeF(), 8.25);
        }
    }

    void fontsFollowTheForms()
    {
        QCOMPARE(Forms::get<FrmMain>().cmdOK->font().pointSizeF(), 8.25);
        QCOMPARE(Forms::get<FrmMain>().lblBrannoch->font().pointSizeF(), 9.75);
        QCOMPARE(Forms::get<frmDice>().cmdRoll->font().pointSizeF(), 12.0);
        QVERIFY(Forms::get<frmDice>().cmdRoll->font().bold());
        QVERIFY(!Forms::get<frmDice>().cmdRisk->font().bold());
        QCOMPARE(Forms::get<frmOther>().lblSides->font().pointSizeF(), 9.75);
        QCOMPARE(Forms::get<frmAbout>().Label1->font().pointSizeF(), 24.0);
        // value(0) gives an empty string when no family is set, so the comparison fails instead of
        // reading past an empty list.
        QCOMPARE(Forms::get<frmAbout>().Label1->font().families().value(0),
                 QStringLiteral("Papyrus"));
    }

    void chooserColoursAreWhiteOnBlackWithRedButtons()
    {
        FrmMain& chooser = Forms::get<FrmMain>();
        const QPalette system = QApplication::palette();
        // Colours are judged against roles of the application palette rather than fixed values:
        // the chooser's ground must be the palette's text colour and its lettering the
        // highlighted-text colour.
        QCOMPARE(chooser.palette().color(QPalette::Window), system.color(QPalette::WindowText));
        QCOMPARE(chooser.lblBrannoch->palette().color(QPalette::WindowText),
                 system.color(QPalette::HighlightedText));
        QCOMPARE(chooser.Frame2->palette().color(QPalette::WindowText),
                 system.color(QPalette::HighlightedText));
        QCOMPARE(chooser.optd4->palette().color(QPalette::ButtonText),
                 system.color(QPalette::HighlightedText));
        // The red of both buttons is asked of their style sheets here, then looked for in a real
        // grab.
        QVERIFY(chooser.cmdOK->styleSheet().contains(QLatin1String("#ff0000")));
        QVERIFY(chooser.cmdExit->styleSheet().contains(QLatin1String("#ff0000")));
        const QImage shot = chooser.grab().toImage();
        // cmdOK is 233 pixels wide, so 40 pixels right of its centre is still on the button.
        // geometry() is relative to the button's parent, so it matches grab coordinates only while
        // that parent is the window.
        QCOMPARE(shot.pixelColor(chooser.cmdOK->geometry().center() + QPoint(40, 0)),
                 QColor(255, 0, 0));
        // (5, 5) lies above and left of the banner, whose label starts at (24, 24), so it shows
        // the window's own ground.
        QCOMPARE(shot.pixelColor(5, 5), system.color(QPalette::WindowText));
    }

    void tabOrderFollowsTheTabIndexes_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("FrmMain") << "FrmMain"
                                 << QStringList{"optd10", "optother", "optd100", "optd8",
                                                "optd30", "optd20",   "optd12",  "optd6",
                                                "optd4",  "cmdOK",    "cmdExit"};
        QTest::newRow("frmDice") << "frmDice" << QStringList{"txtDices", "txtTN",   "cmdChange",
                                                             "cmdRisk",  "cmdRoll", "CmdClose"};
        QTest::newRow("frmOther") << "frmOther" << QStringList{"TxtOther", "cmdOK"};
        QTest::newRow("frmAbout") << "frmAbout" << QStringList{"cmdOK"};
    }

    // Starts at the first expected control and follows nextInFocusChain until the chain comes back
    // to it, keeping the names of widgets that take Tab focus and leaving out the window. Starting
    // there makes the comparison independent of where the window's chain begins; the first name in
    // order must name an existing child.
    void tabOrderFollowsTheTabIndexes()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, order);
        QWidget* w = window(form);
        QStringList chain;
        QWidget* first = w->findChild<QWidget*>(order.first());
        QWidget* next = first;
        do {
            if ((next->focusPolicy() & Qt::TabFocus) && next != w) {
                chain << next->objectName();
            }
            next = next->nextInFocusChain();
        } while (next != first);
        QCOMPARE(chain, order);
    }

    // Each control is seen without the focus and then with it, Tab having brought it there.
    // The focus must show as a frame: the pixels it changes clearly enclose a rectangle, and
    // stand out from what lies around it. Outside the control nothing changes, but for the
    // push buttons, whose default-button look the toolkit moves along with the focus.
    void focusShowsAsAFrameThatStandsOut_data() { addWindowRows(); }
    void focusShowsAsAFrameThatStandsOut()
    {
        QFETCH(QString, name);
        QWidget* w = window(name);
        // The window must be shown and active, since hasFocus, checked below, holds only in the
        // active window.
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        const QList<QWidget*> controls = focusable(w);
        QVERIFY(!controls.isEmpty());
        for (QWidget* control : controls) {
            const QString what = control->objectName();
            // Clearing whatever held the focus makes the first grab show every control unfocused.
            if (QWidget* focused = w->focusWidget()) {
                focused->clearFocus();
            }
            // Both grabs go to RGB32 so that pixel() compares like with like.
            const QImage unfocused = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
            control->setFocus(Qt::TabFocusReason);
            QVERIFY2(control->hasFocus(), qPrintable(what));
            const QImage focused = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QCOMPARE(focused.size(), unfocused.size());

            // The control's rectangle in window coordinates, the coordinates the grabs use.
            const QRect area(control->mapTo(w, QPoint(0, 0)), control->size());
            const FocusMark mark = focusMark(unfocused, focused, area);
            // A mark under 8 pixels either way is too small to count as a frame.
            QVERIFY2(mark.bounds.width() >= 8 && mark.bounds.height() >= 8,
                     qPrintable(what + QStringLiteral(": the focus changes next to nothing")));
            // At least nine in ten of the border positions must have changed: with 32 positions 29
            // are needed, as 28 × 10 = 280 falls short of 288.
            QVERIFY2(mark.edgeChanged * 10 >= mark.edge * 9,
                     qPrintable(QStringLiteral("%1: the focus changes only %2 of the %3 pixels "
                                               "around its mark, which is no frame")
                                    .arg(what)
                                    .arg(mark.edgeChanged)
                                    .arg(mark.edge)));
            // At least nine in ten of those changed edge pixels must also contrast 3 to 1 with the
            // pixel just outside.
            QVERIFY2(mark.edgeStandingOut * 10 >= mark.edgeChanged * 9,
                     qPrintable(QStringLiteral("%1: only %2 of the frame's %3 edge pixels stand "
                                               "out 3 to 1 from the pixel beside them")
                                    .arg(what)
                                    .arg(mark.edgeStandingOut)
                                    .arg(mark.edgeChanged)));

            // Scans the whole window outside the control; each pixel that differs must lie on a
            // push button, as childAt reports it in window coordinates.
            for (int y = 0; y < focused.height(); ++y) {
                for (int x = 0; x < focused.width(); ++x) {
                    const QPoint p(x, y);
                    if (area.contains(p) || focused.pixel(p) == unfocused.pixel(p)) {
                        continue;
                    }
                    QWidget* there = w->childAt(p);
                    QVERIFY2(qobject_cast<QPushButton*>(there) != nullptr,
                             qPrintable(QStringLiteral("%1: the focus changes (%2, %3) outside it")
                                            .arg(what)
                                            .arg(x)
                                            .arg(y)));
                }
            }
        }
    }

    void everyWindowCarriesTheIconOfTheMenuEntry_data() { addWindowRows(); }
    void everyWindowCarriesTheIconOfTheMenuEntry()
    {
        QFETCH(QString, name);
        QWidget* w = window(name);
        // windowHandle() exists only once a native window does, which showing creates.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The icon the window system gets for the title bar, task bar and window switcher.
        const QIcon icon = w->windowHandle()->icon();
        // For each size the file is looked for under the icon folder as, for example, 16x16/apps/
        // followed by the application id and .png, both macros set by the build.
        for (const int size : {16, 22, 24, 32, 48, 64}) {
            const QString file =
                QStringLiteral(ROLLER_ICON_FOLDER "/%1x%1/apps/" ROLLER_APPLICATION_ID ".png")
                    .arg(size);
            const QImage installed(file);
            QVERIFY2(!installed.isNull(), qPrintable(file));
            // Both sides go to premultiplied ARGB so that only the pixels, not the formats,
            // decide. pixmap() can return a smaller image than asked when the icon lacks that
            // size, and then the sizes differ and the comparison fails.
            QCOMPARE(icon.pixmap(QSize(size, size))
                         .toImage()
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     installed.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
    }

    void rollerOpensWithTheFocusInTheDiceBox()
    {
        // openRoller comes from the support header; the focus is asked of the application, so it
        // must be txtDices once the roller is active.
        frmDice& roller = openRoller();
        QVERIFY(QTest::qWaitForWindowActive(&roller));
        QCOMPARE(QApplication::focusWidget(), roller.txtDices);
    }

    void defaultButtons()
    {
        // Of the buttons checked, only the roller's Roll and the Other window's OK are default
        // buttons.
        QVERIFY(Forms::get<frmDice>().cmdRoll->isDefault());
        QVERIFY(!Forms::get<frmDice>().cmdRisk->isDefault());
        QVERIFY(Forms::get<frmOther>().cmdOK->isDefault());
        QVERIFY(!Forms::get<frmAbout>().cmdOK->isDefault());
        QVERIFY(!Forms::get<FrmMain>().cmdOK->isDefault());
    }

    void menuBarShowsFileAndHelpWithThePopupMenuHidden()
    {
        frmDice& roller = Forms::get<frmDice>();
        QStringList bar;
        // Only visible actions are collected, so the popup menu's entry is left out here and
        // checked on its own below.
        for (const QAction* action : roller.menubar->actions()) {
            if (action->isVisible()) {
                bar << action->text();
            }
        }
        QCOMPARE(bar, (QStringList{"&File", "&Help"}));
        QVERIFY(!roller.mnuPopup->menuAction()->isVisible());
        QCOMPARE(roller.mnuPopup->title(), QStringLiteral("Popup"));
        QCOMPARE(roller.mnuFile->actions(), QList<QAction*>{roller.mnuExit});
        QCOMPARE(roller.mnuExit->text(), QStringLiteral("&Exit"));
        QCOMPARE(roller.mnuHelp->actions(), QList<QAction*>{roller.mnuAbout});
        QCOMPARE(roller.mnuAbout->text(), QStringLiteral("&About this program"));

        QStringList shortcuts;
        for (const QAction* action : roller.mnuPopup->actions()) {
            // toString() gives the portable text of the key sequence, such as "F1"; the popup's
            // actions must come in order from F1 to F9.
            shortcuts << action->shortcut().toString();
            QVERIFY(!action->isCheckable());
            QVERIFY(action->isEnabled());
        }
        QCOMPARE(shortcuts, (QStringList{"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9"}));
    }

    void picturesAreCompiledInAndStretched()
    {
        // The pixmap sizes are the pictures' own, while the labels stretch them: the banner of
        // 2271 by 360 fills a FrmMain label of 489 by 81 pixels.
        const QPixmap banner = Forms::get<FrmMain>().Image1->pixmap();
        QCOMPARE(banner.size(), QSize(2271, 360));
        QCOMPARE(Forms::get<frmDice>().Image1->pixmap().size(), QSize(2271, 360));
        QCOMPARE(Forms::get<frmDice>().Image2->pixmap().size(), QSize(158, 116));
        QVERIFY(Forms::get<FrmMain>().Image1->hasScaledContents());
        QVERIFY(Forms::get<frmDice>().Image1->hasScaledContents());
        QVERIFY(Forms::get<frmDice>().Image2->hasScaledContents());
        // The banner's ground is black.
        QCOMPARE(banner.toImage().pixelColor(3, 3).value() < 20, true);
    }

    // The expected names repeat the visible text, trailing space and quotes included, except for
    // the two pictures, which carry names of their own. The face row finds its label by the object
    // name lblDieface_5.
    void screenReadersGetEveryControlByName_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("dice box") << "frmDice"
                                  << "txtDices"
                                  << "Number of Dice";
        QTest::newRow("target box") << "frmDice"
                                    << "txtTN"
                                    << "Target Number";
        QTest::newRow("sides box") << "frmOther"
                                   << "TxtOther"
                                   << "How Many Sides?";
        QTest::newRow("roll") << "frmDice"
                              << "cmdRoll"
                              << "Roll ";
        QTest::newRow("risk") << "frmDice"
                              << "cmdRisk"
                              << "Calculate Risk";
        QTest::newRow("change") << "frmDice"
                                << "cmdChange"
                                << "Change DieType";
        QTest::newRow("close") << "frmDice"
                               << "CmdClose"
                               << "Exit";
        QTest::newRow("risk label") << "frmDice"
                                    << "lblRisk"
                                    << "?%";
        QTest::newRow("face") << "frmDice"
                              << "lblDieface_5"
                              << "?";
        QTest::newRow("logo") << "frmDice"
                              << "Image2"
                              << "Tallowmere logo";
        QTest::newRow("banner") << "frmDice"
                                << "Image1"
                                << "Brannoch title banner";
        QTest::newRow("d100") << "FrmMain"
                              << "optd100"
                              << "d100 or \"%\"";
        QTest::newRow("other option") << "FrmMain"
                                      << "optother"
                                      << "Other";
        QTest::newRow("chooser OK") << "FrmMain"
                                    << "cmdOK"
                                    << "OK";
        QTest::newRow("about OK") << "frmAbout"
                                  << "cmdOK"
                                  << "OK";
        QTest::newRow("other OK") << "frmOther"
                                  << "cmdOK"
                                  << "OK";
    }

    void screenReadersGetEveryControlByName()
    {
        QFETCH(QString, form);
        QFETCH(QString, control);
        QFETCH(QString, name);
        QCOMPARE(accessibleName(window(form)->findChild<QWidget*>(control)), name);
    }

    void screenReadersMeetEveryWindowAsAWindowNamedByItsCaption()
    {
        for (const char* name : {"FrmMain", "frmDice", "frmOther", "frmAbout"}) {
            QWidget* w = window(QString::fromLatin1(name));
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w);
            // Each of the four windows must report the Window role and use its caption as its
            // name.
            QCOMPARE(accessible->role(), QAccessible::Window);
            QCOMPARE(accessible->text(QAccessible::Name), w->windowTitle());
        }
    }

    void screenReadersGetMenuEntriesWithoutAccessKeys()
    {
        frmDice& roller = Forms::get<frmDice>();
        QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(roller.menubar);
        QStringList entries;
        for (int i = 0; i < bar->childCount(); ++i) {
            // Names are taken as the accessible interface gives them, so the & that marks an
            // access key in "&File" must not appear.
            entries << bar->child(i)->text(QAccessible::Name);
        }
        // The hidden die-type menu comes first, not shown on the bar.
        QCOMPARE(entries, (QStringList{"Popup", "File", "Help"}));
        QVERIFY(bar->child(0)->state().invisible);
        QAccessibleInterface* popup = QAccessible::queryAccessibleInterface(roller.mnuPopup);
        // Nine die-type entries in the popup, in the same order as F1 to F9, with d100 and Other
        // last.
        QCOMPARE(popup->childCount(), 9);
        QCOMPARE(popup->child(7)->text(QAccessible::Name), QStringLiteral("d100"));
        QCOMPARE(popup->child(8)->text(QAccessible::Name), QStringLiteral("Other"));
    }

    void identityIsThatOfTheVersionInformation()
    {
        // setApplicationIdentity from Identity.h sets the names compared here; the application
        // name has a hyphen in "Die-Roller" that the window captions lack.
        setApplicationIdentity();
        QCOMPARE(QCoreApplication::applicationName(),
                 QStringLiteral("Brannoch Roller: The Tallowmere Die-Roller"));
        QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("1.00"));
        QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Tallowmere"));
    }
};

QTEST_MAIN(LayoutTest)
#include "LayoutTest.moc"
