// A run in a real window system (CI starts it under Xvfb): opens the chooser, goes to the
// roller, rolls and assesses the risk, opens "Other Die Types" and About, and saves a PNG of
// each window as the display shows it, plus the whole screen, into the build folder. Each
// window is also checked for captions that do not show whole, with the display's own fonts.
#include "CaptionCheck.h"
#include "RollerTestSupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QTest>

namespace {

// What the display shows of the window, read back from the screen.
QImage shotOf(QWidget& window)
{
    window.repaint();
    QCoreApplication::processEvents();
    QScreen* screen = window.screen();
    const QRect frame = window.frameGeometry();
    return screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
}

int colourCount(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            colours.insert(image.pixel(x, y));
        }
    }
    return static_cast<int>(colours.size());
}

} // namespace

class ScreenshotRun : public QObject {
    Q_OBJECT

  private:
    QDir m_folder{QStringLiteral(ROLLER_SCREENSHOT_DIR)};

    void save(const QImage& image, const QString& name)
    {
        QVERIFY2(colourCount(image) > 4, qPrintable(name + " looks blank"));
        QVERIFY(image.save(m_folder.filePath(name), "PNG"));
    }

    static void checkCaptions(QWidget& window)
    {
        const QStringList clipped = CaptionCheck::clippedCaptions(&window, captionsShownLater());
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    }

  private slots:
    void initTestCase()
    {
        QVERIFY2(QGuiApplication::platformName() != QLatin1String("offscreen"),
                 "this run needs a real display, e.g. xvfb-run -a");
        QVERIFY(m_folder.mkpath(QStringLiteral(".")));
    }

    void chooserRollerOtherAndAbout()
    {
        MessageRecorder recorder;
        Forms::show<FrmMain>();
        FrmMain& chooser = Forms::get<FrmMain>();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        save(shotOf(chooser), QStringLiteral("chooser.png"));
        checkCaptions(chooser);

        QTest::mouseClick(chooser.cmdOK, Qt::LeftButton);
        frmDice& roller = Forms::get<frmDice>();
        QVERIFY(QTest::qWaitForWindowExposed(&roller));
        QVERIFY(!chooser.isVisible());
        roller.txtDices->selectAll();
        QTest::keyClicks(roller.txtDices, QStringLiteral("20"));
        QTest::mouseClick(roller.cmdRoll, Qt::LeftButton);
        QTest::mouseClick(roller.cmdRisk, Qt::LeftButton);
        QCOMPARE(visibleFaces(roller), 20);
        QCOMPARE(roller.lblRisk->text(), QStringLiteral("800%"));
        save(shotOf(roller), QStringLiteral("roller.png"));
        checkCaptions(roller);

        roller.mnuOther->trigger();
        frmOther& other = Forms::get<frmOther>();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        save(shotOf(other), QStringLiteral("other.png"));
        checkCaptions(other);

        roller.mnuAbout->trigger();
        frmAbout& about = Forms::get<frmAbout>();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        save(shotOf(about), QStringLiteral("about.png"));
        checkCaptions(about);

        QScreen* screen = QGuiApplication::primaryScreen();
        save(screen->grabWindow(0).toImage(), QStringLiteral("screen.png"));
        QVERIFY(recorder.messages.isEmpty());

        roller.mnuExit->trigger();
        QVERIFY(!Forms::anyOpen());
    }
};

QTEST_MAIN(ScreenshotRun)
#include "ScreenshotRun.moc"
