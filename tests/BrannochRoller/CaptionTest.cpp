// Every caption of the four windows shows whole at the fonts the program uses: labels, buttons,
// option buttons after their indicator, frame titles and menu entries, and the risk labels and
// die faces with everything they can come to show. The plain face has to be installed (the
// set-up script does it); without it the desktop's face stands in and captions are cut off.
#include "CaptionCheck.h"
#include "Fonts.h"
#include "RollerTestSupport.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

namespace {

// Any name other than the first three opens the About window. Each window is shown before it is
// returned, so the checks measure it as it is displayed.
QWidget* openWindow(const QString& name)
{
    QWidget* window = nullptr;
    if (name == QLatin1String("FrmMain")) {
        window = &Forms::get<FrmMain>();
    } else if (name == QLatin1String("frmDice")) {
        window = &Forms::get<frmDice>();
    } else if (name == QLatin1String("frmOther")) {
        window = &Forms::get<frmOther>();
    } else {
        window = &Forms::get<frmAbout>();
    }
    window->show();
    return window;
}

// Each test function with a _data companion runs once per window. The row's name is the window's
// object name, so a failure names the window.
void addWindowRows()
{
    QTest::addColumn<QString>("window");
    for (const char* name : {"FrmMain", "frmDice", "frmOther", "frmAbout"}) {
        QTest::newRow(name) << QString::fromLatin1(name);
    }
}

} // namespace

class CaptionTest : public QObject {
    Q_OBJECT

  private slots:
    // QTest calls this after every row of every test function. Whatever resetRoller restores is
    // therefore restored before the next row, including after the edits checkSeesCutCaptions makes
    // to the shared windows.
    void cleanup() { resetRoller(); }

    void plainFaceIsInstalled()
    {
        const QString family = QString::fromLatin1(PlainFamily);
        // Missing this family explains most later failures, so it gets a test of its own with the
        // remedy in its message.
        QVERIFY2(QFontDatabase::hasFamily(family),
                 qPrintable(QStringLiteral("the font family \"%1\" is missing: install the Debian "
                                           "package fonts-liberation (scripts/install-deps.sh "
                                           "does)")
                                .arg(family)));
    }

    void everyCaptionIsDrawnInThePlainFace_data() { addWindowRows(); }

    void everyCaptionIsDrawnInThePlainFace()
    {
        QFETCH(QString, window);
        for (QWidget* control : openWindow(window)->findChildren<QWidget*>()) {
            // Any button and any frame counts, as does a label with text. An empty label is a
            // picture, the same rule captionOf uses.
            const bool caption = qobject_cast<QAbstractButton*>(control) ||
                                 qobject_cast<QGroupBox*>(control) ||
                                 (qobject_cast<QLabel*>(control) &&
                                  !qobject_cast<QLabel*>(control)->text().isEmpty());
            // Menus are windows of their own and are checked by their entries instead.
            if (!caption || control->isWindow()) {
                continue;
            }
            // QFontInfo reports the family actually resolved, not the one asked for, so a
            // substituted face shows up here.
            const QString family = QFontInfo(control->font()).family();
            // The About box's title asks for the decorative face first.
            if (control->objectName() == QLatin1String("Label1") &&
                family == QLatin1String("Papyrus")) {
                continue;
            }
            QVERIFY2(family == QLatin1String(PlainFamily),
                     qPrintable(CaptionCheck::nameOf(control) + QStringLiteral(" is drawn in ") +
                                family));
        }
    }

    void everyCaptionShowsWhole_data() { addWindowRows(); }

    void everyCaptionShowsWhole()
    {
        QFETCH(QString, window);
        // captionsShownLater adds, by object name, the texts a control can come to show; each is
        // measured in that control's place.
        const QStringList clipped =
            CaptionCheck::clippedCaptions(openWindow(window), captionsShownLater());
        // The failure message lists every cut caption, one per line.
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    }

    // The check itself has to see each way a caption gets cut, or a pass proves nothing.
    void checkSeesCutCaptions_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("seen");
        // Each row makes one change to a window. seen is text that must appear in at least one
        // line of the report.
        QTest::newRow("option caption too long") << "long option"
                                                 << "FrmMain.optd100";
        QTest::newRow("frame title too long") << "long title"
                                              << "FrmMain.Frame2";
        QTest::newRow("button caption too long") << "long button"
                                                 << "FrmMain.cmdOK";
        QTest::newRow("wrapped label too short") << "short label"
                                                 << "FrmMain.lblBrannoch";
        QTest::newRow("option under its neighbour") << "covered option"
                                                    << "FrmMain.optd4";
        QTest::newRow("labels overlapping") << "overlapping labels"
                                            << "FrmMain.lblBrannoch";
        // Menu entries are reported under the menu's object name alone, without the window's name
        // in front.
        QTest::newRow("menu entry") << "long menu entry"
                                    << "mnuHelp";
    }

    void checkSeesCutCaptions()
    {
        QFETCH(QString, change);
        QFETCH(QString, seen);
        FrmMain& chooser = Forms::get<FrmMain>();
        QWidget* window = &chooser;
        if (change == QLatin1String("long option")) {
            chooser.optd100->setText(QStringLiteral("d100 or \"%\" or more"));
        } else if (change == QLatin1String("long title")) {
            chooser.Frame2->setTitle(QString(80, QLatin1Char('W')));
        } else if (change == QLatin1String("long button")) {
            chooser.cmdOK->setText(QString(60, QLatin1Char('W')));
        } else if (change == QLatin1String("short label")) {
            chooser.lblBrannoch->setWordWrap(true);
            chooser.lblBrannoch->setText(
                QString(12, QLatin1Char(' ')).replace(QLatin1Char(' '), QStringLiteral("words ")));
            chooser.lblBrannoch->resize(60, chooser.lblBrannoch->height());
        } else if (change == QLatin1String("covered option")) {
            // This moves optd8 to 28 pixels right of optd4, so it lands over optd4's caption.
            chooser.optd8->move(chooser.optd4->x() + 28, chooser.optd8->y());
        } else if (change == QLatin1String("overlapping labels")) {
            chooser.Image1->setText(QStringLiteral("www.tallowmere.example"));
            // Both labels now share one rectangle, so their ink intersects and the overlap line
            // names lblBrannoch.
            chooser.Image1->setGeometry(chooser.lblBrannoch->geometry());
        } else {
            frmDice& roller = Forms::get<frmDice>();
            roller.mnuAbout->setText(QString(30, QLatin1Char('W')));
            // A fixed width also caps the maximum width. The menu's room is its size hint bounded
            // by that maximum, so 30 Ws cannot fit in 40 pixels.
            roller.mnuHelp->setFixedWidth(40);
            window = &roller;
        }
        window->show();
        const QStringList clipped = CaptionCheck::clippedCaptions(window);
        // filter keeps every line that contains seen anywhere in it.
        QVERIFY2(!clipped.filter(seen).isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    }
};

// QTEST_MAIN creates the application object and runs every private slot in order.
QTEST_MAIN(CaptionTest)
#include "CaptionTest.moc"
