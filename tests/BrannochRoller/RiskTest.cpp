// The risk assessment on the roller: percentage and verdict shown for the die type and the
// boxes, the exact odds behind them, the shared numbers it leaves, and bad input that changes
// nothing.
#include "RollerTestSupport.h"

#include <QAccessible>
#include <QTest>

namespace {

// Returns the Description text that the accessibility layer reports for the widget, or an empty
// string when no accessible interface is found, so the checks below compare against "" instead of
// dereferencing null.
QString accessibleDescription(QWidget* widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Description) : QString();
}

} // namespace

class RiskTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs after every test function and after every data row, so the radio button, the Other box,
    // the roller's boxes and the shared Module1 values that one row changes do not carry into the
    // next.
    void cleanup() { resetRoller(); }

    // Each row sets the die type, the Other box and the two roller boxes, then gives the caption
    // and verdict expected. The percentage is the share of faces at or above the target number
    // times the dice: d10 at TN 7 counts faces 7 to 10, 4 of 10, so 40%, and 3 dice give 120%.
    // Halves go to the even neighbour, as the row names show: 12.5 to 12, 37.5 to 38, TN 6.5 to 6,
    // TN 7.5 to 8, 2.5 dice to 2.
    void pressShowsChanceAndVerdict_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("dices");
        QTest::addColumn<QString>("tn");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("risk");
        QTest::addColumn<QString>("diagnosis");
        QTest::newRow("start settings") << "optd10"
                                        << "1"
                                        << "7"
                                        << "0"
                                        << "40%"
                                        << "Quite a gamble, but maybe...";
        // One face of 8 reaches 8, which is 12.5%, shown as 12 with the gloomiest verdict.
        QTest::newRow("d8 TN 8, 12.5 to 12") << "optd8"
                                             << "1"
                                             << "8"
                                             << "0"
                                             << "12%"
                                             << "I don't reccomend it";
        QTest::newRow("d8 TN 6, 37.5 to 38") << "optd8"
                                             << "1"
                                             << "6"
                                             << "0"
                                             << "38%"
                                             << "Quite a gamble, but maybe...";
        // Faces 2 to 8 reach TN 2, 7 of 8 = 87.5%, rounded to 88.
        QTest::newRow("d8 TN 2") << "optd8"
                                 << "1"
                                 << "2"
                                 << "0"
                                 << "88%"
                                 << "Lookin' pretty good";
        QTest::newRow("d4 TN 4") << "optd4"
                                 << "1"
                                 << "4"
                                 << "0"
                                 << "25%"
                                 << "Quite a gamble, but maybe...";
        QTest::newRow("d6 TN 4") << "optd6"
                                 << "1"
                                 << "4"
                                 << "0"
                                 << "50%"
                                 << "Might as well toss a coin";
        QTest::newRow("d10 TN 2") << "optd10"
                                  << "1"
                                  << "2"
                                  << "0"
                                  << "90%"
                                  << "Go for it!";
        // TN 1 counts all 10 faces. 100% and above bring the top verdict, and the 3- and 30-dice
        // rows show the percentage is not capped at 100.
        QTest::newRow("d10 TN 1") << "optd10"
                                  << "1"
                                  << "1"
                                  << "0"
                                  << "100%"
                                  << "Theoretically you can't lose!";
        QTest::newRow("3 dice") << "optd10"
                                << "3"
                                << "7"
                                << "0"
                                << "120%"
                                << "Theoretically you can't lose!";
        QTest::newRow("30 dice") << "optd10"
                                 << "30"
                                 << "7"
                                 << "0"
                                 << "1200%"
                                 << "Theoretically you can't lose!";
        // A TN above the sides counts no face, so 0%, and 15 does the same.
        QTest::newRow("TN 11") << "optd10"
                               << "1"
                               << "11"
                               << "0"
                               << "0%"
                               << "I don't reccomend it";
        QTest::newRow("TN 15") << "optd10"
                               << "1"
                               << "15"
                               << "0"
                               << "0%"
                               << "I don't reccomend it";
        // TN 0 counts 10 - 0 + 1 = 11 faces, so one die already shows 110%.
        QTest::newRow("TN 0") << "optd10"
                              << "1"
                              << "0"
                              << "0"
                              << "110%"
                              << "Theoretically you can't lose!";
        QTest::newRow("TN 6.5 is 6") << "optd10"
                                     << "1"
                                     << "6.5"
                                     << "0"
                                     << "50%"
                                     << "Might as well toss a coin";
        QTest::newRow("TN 7.5 is 8") << "optd10"
                                     << "1"
                                     << "7.5"
                                     << "0"
                                     << "30%"
                                     << "Quite a gamble, but maybe...";
        QTest::newRow("2.5 dice are 2") << "optd10"
                                        << "2.5"
                                        << "7"
                                        << "0"
                                        << "80%"
                                        << "Lookin' pretty good";
        // d12 at 10 is 3 of 12 = 25%; d20 at 6 is 15 of 20 = 75%; d30 at 30 is 1 of 30, about
        // 3.3%, shown as 3; d100 at 11 is 90 of 100.
        QTest::newRow("d12") << "optd12"
                             << "1"
                             << "10"
                             << "0"
                             << "25%"
                             << "Quite a gamble, but maybe...";
        QTest::newRow("d20") << "optd20"
                             << "1"
                             << "6"
                             << "0"
                             << "75%"
                             << "Lookin' pretty good";
        QTest::newRow("d30") << "optd30"
                             << "1"
                             << "30"
                             << "0"
                             << "3%"
                             << "I don't reccomend it";
        QTest::newRow("d100") << "optd100"
                              << "1"
                              << "11"
                              << "0"
                              << "90%"
                              << "Go for it!";
        // Other takes its sides from the Other box: 1 of 7 faces reaches 7, about 14.3%, shown as
        // 14.
        QTest::newRow("Other 7") << "optother"
                                 << "1"
                                 << "7"
                                 << "7"
                                 << "14%"
                                 << "I don't reccomend it";
        // With a fixed die type the Other box is not read, so its junk brings no message and the
        // d10 result stands.
        QTest::newRow("d10 ignores junk in Other") << "optd10"
                                                   << "1"
                                                   << "7"
                                                   << "junk"
                                                   << "40%"
                                                   << "Quite a gamble, but maybe...";
    }

    // The die type is picked on the main form and the Other sides on the Other form, both reached
    // through Forms::get, before the roller's boxes are filled and Risk is pressed.
    void pressShowsChanceAndVerdict()
    {
        QFETCH(QString, option);
        QFETCH(QString, dices);
        QFETCH(QString, tn);
        QFETCH(QString, other);
        QFETCH(QString, risk);
        QFETCH(QString, diagnosis);
        MessageRecorder recorder;
        frmDice& roller = openRoller();
        Forms::get<FrmMain>().findChild<QRadioButton*>(option)->setChecked(true);
        Forms::get<frmOther>().TxtOther->setText(other);
        roller.txtDices->setText(dices);
        roller.txtTN->setText(tn);
        roller.cmdRisk->click();
        QCOMPARE(roller.lblRisk->text(), risk);
        QCOMPARE(roller.lblDiagnosis->text(), diagnosis);
        // Valid input must bring no message box at all; the recorder collects every one shown
        // during the test.
        QVERIFY(recorder.messages.isEmpty());
        // Risk neither rolls nor touches the boxes.
        QCOMPARE(visibleFaces(roller), 0);
        // The dice box keeps its text as typed, even "2.5", rather than being rewritten to the
        // count used.
        QCOMPARE(roller.txtDices->text(), dices);
    }

    // The expected strings match 1 - (1 - p)^n for at least one success and n × p for the expected
    // count. For 3 d10 at 7: 1 - 0.6^3 = 1 - 0.216 = 78.4%, and 3 × 0.4 = 1.20. With 20 dice the
    // failure chance 0.6^20 is about 0.00004, so the text shows >99.9% instead of a rounded 100%.
    void pressPutsTheExactOddsBesideThePercentage_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("dices");
        QTest::addColumn<QString>("tn");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("risk");
        QTest::addColumn<QString>("odds");
        QTest::newRow("3 d10 at 7") << "optd10"
                                    << "3"
                                    << "7"
                                    << "0"
                                    << "120%"
                                    << "Exact chance of at least one success: 78.4%. Expected "
                                       "successes: 1.20 of 3.";
        QTest::newRow("20 d10 at 7") << "optd10"
                                     << "20"
                                     << "7"
                                     << "0"
                                     << "800%"
                                     << "Exact chance of at least one success: >99.9%. "
                                        "Expected successes: 8.00 of 20.";
        QTest::newRow("TN above the sides") << "optd10"
                                            << "2"
                                            << "11"
                                            << "0"
                                            << "0%"
                                            << "Exact chance of at least one success: 0.0%. "
                                               "Expected successes: 0.00 of 2.";
        // A negative count is taken as no dice for both numbers: 0% and 0 of 0.
        QTest::newRow("no dice") << "optd10"
                                 << "-1"
                                 << "7"
                                 << "0"
                                 << "0%"
                                 << "Exact chance of at least one success: 0.0%. Expected "
                                    "successes: 0.00 of 0.";
        // Other 7.5 rounds to 8 sides, where faces 7 and 8 reach 7: 2 of 8 = 25%. In the next row
        // the simple percentage follows the same formula on negative sides: (-5 - 7 + 1) / -5 =
        // 2.2 per die, times 24 = 52.8, shown as 5280%.
        QTest::newRow("Other 7.5 is 8") << "optother"
                                        << "1"
                                        << "7"
                                        << "7.5"
                                        << "25%"
                                        << "Exact chance of at least one success: 25.0%. "
                                           "Expected successes: 0.25 of 1.";
        // No face of -4 ... 0 reaches 7, however many dice, whatever the percentage says.
        QTest::newRow("Other -5, 24 dice at 7") << "optother"
                                                << "24"
                                                << "7"
                                                << "-5"
                                                << "5280%"
                                                << "Exact chance of at least one success: 0.0%. "
                                                   "Expected successes: 0.00 of 24.";
        // One face of 100 gives 1.0% and 0.01 expected, the two decimals kept even for so small a
        // count.
        QTest::newRow("d100 at 100") << "optd100"
                                     << "1"
                                     << "100"
                                     << "0"
                                     << "1%"
                                     << "Exact chance of at least one success: 1.0%. Expected "
                                        "successes: 0.01 of 1.";
    }

    // Before any press the label has neither tooltip nor accessible description; afterwards the
    // exact odds must appear in the tooltip, in the widget's accessibleDescription property and in
    // what the accessibility interface reports, all three equal.
    void pressPutsTheExactOddsBesideThePercentage()
    {
        QFETCH(QString, option);
        QFETCH(QString, dices);
        QFETCH(QString, tn);
        QFETCH(QString, other);
        QFETCH(QString, risk);
        QFETCH(QString, odds);
        MessageRecorder recorder;
        frmDice& roller = openRoller();
        QVERIFY(roller.lblRisk->toolTip().isEmpty());
        QVERIFY(accessibleDescription(roller.lblRisk).isEmpty());
        Forms::get<FrmMain>().findChild<QRadioButton*>(option)->setChecked(true);
        Forms::get<frmOther>().TxtOther->setText(other);
        roller.txtDices->setText(dices);
        roller.txtTN->setText(tn);
        roller.cmdRisk->click();
        QCOMPARE(roller.lblRisk->text(), risk);
        QCOMPARE(roller.lblRisk->toolTip(), odds);
        QCOMPARE(accessibleDescription(roller.lblRisk), odds);
        QCOMPARE(roller.lblRisk->accessibleDescription(), odds);
        // Screen readers still name the label by its caption.
        QCOMPARE(QAccessible::queryAccessibleInterface(roller.lblRisk)->text(QAccessible::Name),
                 risk);
        QVERIFY(recorder.messages.isEmpty());
    }

    // A good press with 3 d10 at 7 sets the odds, then two presses are refused: 1000 dice, whose
    // chance is too large, and TN "seven", which is not a number. Each brings one message, two in
    // all, while caption, tooltip and description keep the 3-dice result.
    void refusedCalculationKeepsTheExactOdds()
    {
        MessageRecorder recorder;
        frmDice& roller = openRoller();
        roller.txtDices->setText(QStringLiteral("3"));
        roller.cmdRisk->click();
        const QString odds = QStringLiteral("Exact chance of at least one success: 78.4%. "
                                            "Expected successes: 1.20 of 3.");
        QCOMPARE(roller.lblRisk->toolTip(), odds);

        roller.txtDices->setText(QStringLiteral("1000"));
        roller.cmdRisk->click();
        // The dice box goes back to 3 so that the second refusal comes from the TN box alone.
        roller.txtDices->setText(QStringLiteral("3"));
        roller.txtTN->setText(QStringLiteral("seven"));
        roller.cmdRisk->click();
        QCOMPARE(recorder.messages.size(), 2);
        QCOMPARE(roller.lblRisk->toolTip(), odds);
        QCOMPARE(accessibleDescription(roller.lblRisk), odds);
        QCOMPARE(roller.lblRisk->text(), QStringLiteral("120%"));
    }

    // With start settings of d10, TN 7 and one die, pressing Risk leaves Module1::Sides at 10 and
    // Module1::Dices at 1, while Module1::TN holds 10 - 7 + 1 = 4, the count of faces reaching 7,
    // not the typed 7.
    void pressLeavesSidesReplacedTargetNumberAndCountShared()
    {
        frmDice& roller = openRoller();
        roller.cmdRisk->click();
        QCOMPARE(Module1::Sides, Module1::Integer{10});
        QCOMPARE(Module1::TN, Module1::Integer{4});
        QCOMPARE(Module1::Dices, Module1::Integer{1});
    }

    // Changing TN, choosing the d4 menu item and rolling do not redraw the risk labels; they keep
    // the d10 TN 7 result until Risk is pressed again, which then reads TN 1, reached by every
    // face, for 100%.
    void resultStaysUntilTheNextPress()
    {
        MessageRecorder recorder;
        frmDice& roller = openRoller();
        roller.cmdRisk->click();
        roller.txtTN->setText(QStringLiteral("1"));
        roller.mnud4->trigger();
        roller.cmdRoll->click();
        QCOMPARE(roller.lblRisk->text(), QStringLiteral("40%"));
        QCOMPARE(roller.lblDiagnosis->text(), QStringLiteral("Quite a gamble, but maybe..."));
        roller.cmdRisk->click();
        QCOMPARE(roller.lblRisk->text(), QStringLiteral("100%"));
    }

    // With 7 in the Other box, entered with Return, TN 7 gives 1 of 7 = 14%. Once the Other form
    // is closed, the next press reads 0 sides, refuses with the message and leaves 14% on the
    // label.
    void otherClosedWithTheTitleBarCountsAsZeroSides()
    {
        MessageRecorder recorder;
        frmDice& roller = openRoller();
        roller.mnuOther->trigger();
        Forms::get<frmOther>().TxtOther->setText(QStringLiteral("7"));
        QTest::keyClick(Forms::get<frmOther>().TxtOther, Qt::Key_Return);
        roller.cmdRisk->click();
        QCOMPARE(roller.lblRisk->text(), QStringLiteral("14%"));

        Forms::get<frmOther>().close();
        roller.cmdRisk->click();
        QCOMPARE(recorder.messages,
                 QStringList{QStringLiteral(
                     "The \"How Many Sides?\" box needs a number of sides other than 0.")});
        QCOMPARE(roller.lblRisk->text(), QStringLiteral("14%"));
    }

    // Each row follows a good press with one bad input and expects exactly that one message.
    // Messages name the box at fault: letters or nothing in a box, numbers outside the 16-bit
    // range, or 0 sides for Other.
    void badInputShowsAMessageAndChangesNothing_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("dices");
        QTest::addColumn<QString>("tn");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("message");
        QTest::newRow("TN letters") << "optd10"
                                    << "1"
                                    << "abc"
                                    << "0"
                                    << "The \"Target Number\" box needs a number.";
        QTest::newRow("TN empty") << "optd10"
                                  << "1"
                                  << ""
                                  << "0"
                                  << "The \"Target Number\" box needs a number.";
        QTest::newRow("dice letters") << "optd10"
                                      << "two"
                                      << "7"
                                      << "0"
                                      << "The \"Number of Dice\" box needs a number.";
        // 40000 is beyond the upper end of the range the message names.
        QTest::newRow("dice too many for 16 bits")
            << "optd10"
            << "40000"
            << "7"
            << "0"
            << "The \"Number of Dice\" box needs a number from -32768 to 32767.";
        QTest::newRow("Other junk") << "optother"
                                    << "1"
                                    << "7"
                                    << "x"
                                    << "The \"How Many Sides?\" box needs a number.";
        QTest::newRow("Other zero") << "optother"
                                    << "1"
                                    << "7"
                                    << "0"
                                    << "The \"How Many Sides?\" box needs a number of sides "
                                       "other than 0.";
        // 1000 dice fit the 16-bit range, but at 40% each they would make 40000%, and the row
        // expects a refusal.
        QTest::newRow("chance too large")
            << "optd10"
            << "1000"
            << "7"
            << "0"
            << "The \"Number of Dice\" box needs fewer dice, as the chance is too large to show.";
        // The stored TN is sides - TN + 1: 100 - (-32768) + 1 = 32869, above 32767, so the message
        // asks for a larger TN.
        QTest::newRow("replaced TN too large") << "optd100"
                                               << "1"
                                               << "-32768"
                                               << "0"
                                               << "The \"Target Number\" box needs a larger "
                                                  "number.";
    }

    // The first press at TN 2 gives 90%, "Go for it!" and Module1::TN of 10 - 2 + 1 = 9. After the
    // bad press the labels, the shared values, the dice box text and the unrolled faces must all
    // be unchanged.
    void badInputShowsAMessageAndChangesNothing()
    {
        QFETCH(QString, option);
        QFETCH(QString, dices);
        QFETCH(QString, tn);
        QFETCH(QString, other);
        QFETCH(QString, message);
        MessageRecorder recorder;
        frmDice& roller = openRoller();
        roller.txtTN->setText(QStringLiteral("2"));
        roller.cmdRisk->click();
        QCOMPARE(roller.lblRisk->text(), QStringLiteral("90%"));

        Forms::get<FrmMain>().findChild<QRadioButton*>(option)->setChecked(true);
        Forms::get<frmOther>().TxtOther->setText(other);
        roller.txtDices->setText(dices);
        roller.txtTN->setText(tn);
        roller.cmdRisk->click();
        QCOMPARE(recorder.messages, QStringList{message});
        QCOMPARE(roller.lblRisk->text(), QStringLiteral("90%"));
        QCOMPARE(roller.lblDiagnosis->text(), QStringLiteral("Go for it!"));
        QCOMPARE(Module1::Sides, Module1::Integer{10});
        QCOMPARE(Module1::TN, Module1::Integer{9});
        QCOMPARE(Module1::Dices, Module1::Integer{1});
        QCOMPARE(roller.txtDices->text(), dices);
        QCOMPARE(visibleFaces(roller), 0);
    }
};

// QTEST_MAIN builds the main function that runs every RiskTest slot; the .moc include supplies the
// meta-object code for the Q_OBJECT class declared in this source file.
QTEST_MAIN(RiskTest)
#include "RiskTest.moc"
