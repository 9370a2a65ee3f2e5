// Moving between the roller's windows: start-up, the chooser's OK, Change DieType, the
// die-type menu and its shortcut keys, "Other Die Types", About, and every way to close.
#include "RollerTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

class NavigationTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs after every test function, so each test starts without windows left over from the one
    // before; startShowsOnlyTheChooserWithD10 depends on this when it asserts that no roller,
    // Other or About window is open.
    void cleanup() { resetRoller(); }

    // Showing the chooser on its own must not create any of the other three windows, and d10 is
    // the option checked at start.
    void startShowsOnlyTheChooserWithD10()
    {
        Forms::show<FrmMain>();
        FrmMain& chooser = Forms::get<FrmMain>();
        QVERIFY(chooser.isVisible());
        QVERIFY(chooser.optd10->isChecked());
        QVERIFY(!Forms::isOpen<frmDice>());
        QVERIFY(!Forms::isOpen<frmOther>());
        QVERIFY(!Forms::isOpen<frmAbout>());
    }

    // After OK the roller is visible and the chooser is hidden but still counted as open. Before
    // any roll, all 24 face captions read "?" and visibleFaces reports 0.
    void okHidesTheChooserButKeepsItOpen()
    {
        frmDice& roller = openRoller();
        QVERIFY(roller.isVisible());
        QVERIFY(Forms::isOpen<FrmMain>());
        QVERIFY(!Forms::get<FrmMain>().isVisible());
        QVERIFY(!Forms::isOpen<frmOther>());
        QCOMPARE(faceCaptions(roller), QStringList(24, QStringLiteral("?")));
        QCOMPARE(visibleFaces(roller), 0);
    }

    // With Other chosen, OK shows both the roller and the Other Die Types window, and its text
    // starts at "0". Return hides that window without closing it. So when Change DieType brings
    // the chooser back and OK is pressed again, the same window returns still holding "7", and the
    // chooser hides again.
    void okWithOtherShowsOtherDieTypesWithItsLastText()
    {
        Forms::show<FrmMain>();
        Forms::get<FrmMain>().optother->setChecked(true);
        Forms::get<FrmMain>().cmdOK->click();
        QVERIFY(Forms::get<frmDice>().isVisible());
        frmOther& other = Forms::get<frmOther>();
        QVERIFY(other.isVisible());
        QCOMPARE(other.TxtOther->text(), QStringLiteral("0"));

        other.TxtOther->setText(QStringLiteral("7"));
        QTest::keyClick(other.TxtOther, Qt::Key_Return);
        // Other stays open while hidden, which is why the "7" is still there further down.
        QVERIFY(Forms::isOpen<frmOther>());
        QVERIFY(!other.isVisible());

        Forms::get<frmDice>().cmdChange->click();
        QVERIFY(Forms::get<FrmMain>().isVisible());
        QVERIFY(Forms::get<FrmMain>().optother->isChecked());
        Forms::get<FrmMain>().cmdOK->click();
        QVERIFY(Forms::get<frmOther>().isVisible());
        QCOMPARE(Forms::get<frmOther>().TxtOther->text(), QStringLiteral("7"));
        QVERIFY(!Forms::get<FrmMain>().isVisible());
    }

    // Change DieType brings up the chooser but leaves the roller visible, and the dice count stays
    // "3".
    void changeDieTypeShowsTheChooserAndLeavesTheRoller()
    {
        frmDice& roller = openRoller();
        roller.txtDices->setText(QStringLiteral("3"));
        roller.cmdChange->click();
        QVERIFY(Forms::get<FrmMain>().isVisible());
        QVERIFY(roller.isVisible());
        QCOMPARE(roller.txtDices->text(), QStringLiteral("3"));
    }

    // Each row pairs a menu action's object name with the chooser radio button it should check.
    // Both are looked up by findChild at run time, so renaming either object breaks the row.
    void menuEntriesSelectTheDieTypeWithoutShowingAnything_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("option");
        QTest::newRow("d4") << "mnud4"
                            << "optd4";
        QTest::newRow("d6") << "mnud6"
                            << "optd6";
        QTest::newRow("d8") << "mnud8"
                            << "optd8";
        QTest::newRow("d10") << "mnud10"
                             << "optd10";
        QTest::newRow("d12") << "mnud12"
                             << "optd12";
        QTest::newRow("d20") << "mnud20"
                             << "optd20";
        QTest::newRow("d30") << "mnud30"
                             << "optd30";
        QTest::newRow("d100") << "mnud100"
                              << "optd100";
    }

    void menuEntriesSelectTheDieTypeWithoutShowingAnything()
    {
        QFETCH(QString, entry);
        QFETCH(QString, option);
        frmDice& roller = openRoller();
        // d30 is checked first so every row starts from an option other than its target. For the
        // d30 row, d4 is checked instead; otherwise that row would pass even if triggering mnud30
        // did nothing.
        Forms::get<FrmMain>().optd30->setChecked(true);
        if (option == QLatin1String("optd30")) {
            Forms::get<FrmMain>().optd4->setChecked(true);
        }
        roller.findChild<QAction*>(entry)->trigger();
        QVERIFY(Forms::get<FrmMain>().findChild<QRadioButton*>(option)->isChecked());
        // A menu entry only changes the option: the chooser stays hidden, and neither Other nor
        // About is created.
        QVERIFY(!Forms::get<FrmMain>().isVisible());
        QVERIFY(!Forms::isOpen<frmOther>());
        QVERIFY(!Forms::isOpen<frmAbout>());
    }

    // Chooses d20 from the menu, then rolls 24 dice 40 times, which is 960 values. The values must
    // never fall below 1 and must reach 20 as their maximum, with no message recorded. The chance
    // that 960 fair d20 rolls never show 20 is (19/20)^960, about e^-49.
    void d20FromTheMenuRollsTwentySidedDiceAndShowsInTheChooser()
    {
        MessageRecorder recorder;
        frmDice& roller = openRoller();
        roller.mnud20->trigger();
        roller.txtDices->setText(QStringLiteral("24"));
        // A set keeps only distinct values, and min and max are taken over it; it is never empty
        // because each roll inserts 24 captions. QString::toInt returns 0 for text that is not a
        // number, so a "?" left on any face makes the minimum 0 and fails the first check.
        QSet<int> values;
        for (int roll = 0; roll < 40; ++roll) {
            roller.cmdRoll->click();
            for (const QString& caption : faceCaptions(roller)) {
                values.insert(caption.toInt());
            }
        }
        QVERIFY(*std::min_element(values.begin(), values.end()) >= 1);
        QCOMPARE(*std::max_element(values.begin(), values.end()), 20);
        // Bringing the chooser back lets the test confirm that the menu choice shows up as optd20.
        roller.cmdChange->click();
        QVERIFY(Forms::get<FrmMain>().optd20->isChecked());
        QVERIFY(recorder.messages.isEmpty());
    }

    // Unlike the die entries, Other both checks optother and shows the Other Die Types window, and
    // it still leaves the chooser hidden.
    void otherEntrySelectsOtherAndShowsItsWindow()
    {
        frmDice& roller = openRoller();
        roller.mnuOther->trigger();
        QVERIFY(Forms::get<FrmMain>().optother->isChecked());
        QVERIFY(Forms::get<frmOther>().isVisible());
        QVERIFY(!Forms::get<FrmMain>().isVisible());
    }

    // Key clicks reach the roller's shortcuts only while it is the active window. F6 gives d20, F1
    // sent to the dice text box gives d4, and F8 with the popup open gives d100 and closes the
    // popup. F9 gives Other and shows its window.
    void functionKeysSelectDieTypesWithThePopupClosedOrOpen()
    {
        frmDice& roller = openRoller();
        roller.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&roller));
        QTest::keyClick(&roller, Qt::Key_F6);
        QVERIFY(Forms::get<FrmMain>().optd20->isChecked());
        QTest::keyClick(roller.txtDices, Qt::Key_F1);
        QVERIFY(Forms::get<FrmMain>().optd4->isChecked());

        // (580, 200) is an empty spot on the central widget, as the next test checks. Pressing
        // there opens the popup, so F8 is tested while the menu holds the keyboard.
        QTest::mousePress(roller.centralwidget, Qt::RightButton, {}, QPoint(580, 200));
        QCOMPARE(QApplication::activePopupWidget(), roller.mnuPopup);
        QTest::keyClick(roller.mnuPopup, Qt::Key_F8);
        QVERIFY(Forms::get<FrmMain>().optd100->isChecked());
        QVERIFY(!roller.mnuPopup->isVisible());

        QTest::keyClick(&roller, Qt::Key_F9);
        QVERIFY(Forms::get<FrmMain>().optother->isChecked());
        QVERIFY(Forms::get<frmOther>().isVisible());
    }

    // A left press on the empty spot opens nothing. A right press there opens mnuPopup with nine
    // entries in this order; each ampersand marks the mnemonic letter, so "d1&00" makes 0 the key
    // for d100.
    void rightPressOnTheRollersSurfaceOpensTheNineEntryMenu()
    {
        frmDice& roller = openRoller();
        // Right of the risk button, below the frames: no control there.
        const QPoint empty(580, 200);
        // Checks the coordinate first: if a layout change puts a control at (580, 200), this check
        // fails before the popup checks can give a misleading result.
        QVERIFY(roller.centralwidget->childAt(empty) == nullptr);
        QTest::mousePress(roller.centralwidget, Qt::LeftButton, {}, empty);
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        QTest::mouseRelease(roller.centralwidget, Qt::LeftButton, {}, empty);

        QTest::mousePress(roller.centralwidget, Qt::RightButton, {}, empty);
        QCOMPARE(QApplication::activePopupWidget(), roller.mnuPopup);
        QStringList entries;
        for (const QAction* action : roller.mnuPopup->actions()) {
            entries << action->text();
        }
        QCOMPARE(entries, (QStringList{"d&4", "d&6", "d&8", "d&10", "d&12", "d&20", "d&30", "d1&00",
                                       "&Other"}));
        // Hides the popup so it does not stay up as the active popup after the test.
        roller.mnuPopup->hide();
    }

    // Triggering an entry while the popup is shown both closes the popup and checks the matching
    // option.
    void choosingAnEntryClosesTheOpenMenu()
    {
        frmDice& roller = openRoller();
        QTest::mousePress(roller.centralwidget, Qt::RightButton, {}, QPoint(580, 200));
        QVERIFY(roller.mnuPopup->isVisible());
        roller.mnud12->trigger();
        QVERIFY(!roller.mnuPopup->isVisible());
        QVERIFY(Forms::get<FrmMain>().optd12->isChecked());
    }

    void rightPressOnAControlOrAHiddenFace()
    {
        frmDice& roller = openRoller();
        // Over a label the press belongs to the label; over a hidden face, to the surface.
        const QPoint onLabel = roller.lblChance->mapTo(roller.centralwidget, QPoint(5, 5));
        QTest::mousePress(roller.centralwidget, Qt::RightButton, {}, onLabel);
        QVERIFY(QApplication::activePopupWidget() == nullptr);

        // Face 9 is hidden before any roll (visibleFaces is 0 right after openRoller). Hidden
        // widgets do not receive the press, so it reaches the surface and opens the popup.
        const QPoint onHiddenFace = roller.lblDieface[9]->geometry().center();
        QTest::mousePress(roller.centralwidget, Qt::RightButton, {}, onHiddenFace);
        QCOMPARE(QApplication::activePopupWidget(), roller.mnuPopup);
        roller.mnuPopup->hide();
    }

    // The chooser has no context menu: a right press opens nothing, creates no roller and leaves
    // d10 checked.
    void rightPressOnTheChooserDoesNothing()
    {
        Forms::show<FrmMain>();
        FrmMain& chooser = Forms::get<FrmMain>();
        QTest::mousePress(&chooser, Qt::RightButton, {}, QPoint(10, 200));
        QVERIFY(QApplication::activePopupWidget() == nullptr);
        QVERIFY(!Forms::isOpen<frmDice>());
        QVERIFY(chooser.optd10->isChecked());
    }

    void aboutOpensClosesAndOpensAgain()
    {
        frmDice& roller = openRoller();
        roller.mnuAbout->trigger();
        // QPointer becomes null once the widget is deleted. Clicking OK closes About at once, but
        // deletion is deferred, so posted DeferredDelete events are flushed before the null check.
        // A second trigger then opens About again, and the roller stays visible.
        QPointer<frmAbout> about = &Forms::get<frmAbout>();
        QVERIFY(about->isVisible());
        about->cmdOK->click();
        QVERIFY(!Forms::isOpen<frmAbout>());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(about.isNull());

        roller.mnuAbout->trigger();
        QVERIFY(Forms::get<frmAbout>().isVisible());
        QVERIFY(roller.isVisible());
    }

    void closingOtherOrAboutWithTheTitleBarClosesOnlyThatWindow()
    {
        frmDice& roller = openRoller();
        roller.mnuOther->trigger();
        roller.mnuAbout->trigger();
        // close() stands in for the title-bar close. Closing Other leaves About and both main
        // windows open, and the same holds the other way round.
        Forms::get<frmOther>().close();
        QVERIFY(!Forms::isOpen<frmOther>());
        QVERIFY(Forms::isOpen<frmAbout>());
        Forms::get<frmAbout>().close();
        QVERIFY(!Forms::isOpen<frmAbout>());
        QVERIFY(Forms::isOpen<frmDice>());
        QVERIFY(Forms::isOpen<FrmMain>());
    }

    void aClosedWindowComesBackHiddenWithItsInitialValues()
    {
        frmDice& roller = openRoller();
        roller.mnuOther->trigger();
        Forms::get<frmOther>().TxtOther->setText(QStringLiteral("12"));
        Forms::get<frmOther>().close();
        // Flushes the deferred deletion, so the next get builds a new hidden Other window showing
        // "0" rather than the "12" typed before closing. Compare okWithOther, where a window that
        // was only hidden kept its text.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        frmOther& again = Forms::get<frmOther>();
        QVERIFY(!again.isVisible());
        QCOMPARE(again.TxtOther->text(), QStringLiteral("0"));
    }

    // Closing windows that were never opened must not create them just to close them.
    void closingAWindowThatIsNotOpenCreatesNothing()
    {
        Forms::show<FrmMain>();
        Forms::close<frmOther>();
        Forms::close<frmAbout>();
        QVERIFY(!Forms::isOpen<frmOther>());
        QVERIFY(!Forms::isOpen<frmAbout>());
        QVERIFY(Forms::isOpen<FrmMain>());
    }

    void everyExitClosesAllFourWindows_data()
    {
        QTest::addColumn<QString>("exit");
        QTest::addColumn<bool>("withOther");
        QTest::addColumn<bool>("otherHidden");
        QTest::addColumn<bool>("withAbout");
        // Five exits times three setups gives 15 rows: no extra windows, Other and About both
        // shown, or Other opened and then hidden.
        for (const char* exit : {"chooser Exit", "roller Exit", "File Exit", "chooser title bar",
                                 "roller title bar"}) {
            QTest::addRow("%s", exit) << QString::fromLatin1(exit) << false << false << false;
            QTest::addRow("%s, Other and About open", exit)
                << QString::fromLatin1(exit) << true << false << true;
            QTest::addRow("%s, Other hidden", exit)
                << QString::fromLatin1(exit) << true << true << false;
        }
    }

    void everyExitClosesAllFourWindows()
    {
        QFETCH(QString, exit);
        QFETCH(bool, withOther);
        QFETCH(bool, otherHidden);
        QFETCH(bool, withAbout);
        frmDice& roller = openRoller();
        if (withOther) {
            roller.mnuOther->trigger();
            if (otherHidden) {
                // OK leaves Other open but hidden, so the exit must also close a window nobody can
                // see.
                Forms::get<frmOther>().cmdOK->click();
            }
        }
        if (withAbout) {
            roller.mnuAbout->trigger();
        }
        // The spy is created after the setup, so it counts only what the exit emits. Exactly one
        // emission is required, so closing four windows must not emit allClosed once per window.
        QSignalSpy ended(&Forms::instance(), &Forms::allClosed);

        if (exit == QLatin1String("chooser Exit")) {
            Forms::get<FrmMain>().cmdExit->click();
        } else if (exit == QLatin1String("roller Exit")) {
            roller.CmdClose->click();
        } else if (exit == QLatin1String("File Exit")) {
            roller.mnuExit->trigger();
        } else if (exit == QLatin1String("chooser title bar")) {
            Forms::get<FrmMain>().close();
        } else {
            // The remaining row, "roller title bar", closes the roller through close(), like the
            // title bar does.
            roller.close();
        }

        QVERIFY(!Forms::anyOpen());
        QCOMPARE(ended.count(), 1);
        // Flushes deferred deletions so that any leftover top-level widget of the four types fails
        // the check: closed windows must be destroyed, not just hidden.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QWidgetList windows = QApplication::topLevelWidgets();
        QVERIFY(std::none_of(windows.cbegin(), windows.cend(), [](QWidget* w) {
            return qobject_cast<FrmMain*>(w) || qobject_cast<frmDice*>(w) ||
                   qobject_cast<frmOther*>(w) || qobject_cast<frmAbout*>(w);
        }));
    }

    void hiddenWindowsKeepTheProgramRunning()
    {
        openRoller();
        QSignalSpy ended(&Forms::instance(), &Forms::allClosed);
        // The chooser is hidden but open, so closing "Other Die Types" ends nothing.
        Forms::get<frmDice>().mnuOther->trigger();
        Forms::get<frmOther>().close();
        // Zero emissions means that closing the last visible secondary window is not enough;
        // allClosed waits for every open window, hidden or not.
        QCOMPARE(ended.count(), 0);
        QVERIFY(Forms::isOpen<FrmMain>());
    }
};

// QTEST_MAIN builds main with a QApplication and runs the private slots in declaration order; each
// _data function feeds its test, and cleanup runs after each test. The moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(NavigationTest)
#include "NavigationTest.moc"
