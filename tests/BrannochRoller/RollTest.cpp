// Rolling on the roller: the 24-dice limit and its message, how many faces a count rolls,
// what the faces show and keep between rolls, and bad input that changes nothing.
#include "RollerTestSupport.h"

#include <QTest>

namespace {

// Values of the faces rolled, as numbers.
QList<int> rolledValues(const frmDice& roller)
{
    // Skips "?" captions, which mark faces not rolled, and reads the rest with toInt, which gives
    // 0 for text that is not a number.
    QList<int> values;
    for (const QLabel* face : roller.lblDieface) {
        if (face->text() != QLatin1String("?")) {
            values << face->text().toInt();
        }
    }
    return values;
}

} // namespace

class RollTest : public QObject {
    Q_OBJECT

  private slots:
    // Resets after every test function and data row, so each starts from the start settings with
    // no faces rolled.
    void cleanup() { resetRoller(); }

    // Start settings roll one d10: the first face is shown with a value from 1 to 10, and the
    // other 23 of the 24 faces keep "?".
    void firstRollWithStartSettingsShowsOneD10Face()
    {
        MessageRecorder recorder;
        frmDice& roller = openRoller();
        roller.cmdRoll->click();
        QVERIFY(!roller.lblDieface[0]->isHidden());
        const int value = roller.lblDieface[0]->text().toInt();
        QVERIFY2(value >= 1 && value <= 10, qPrintable(roller.lblDieface[0]->text()));
        QCOMPARE(visibleFaces(roller), 1);
        QCOMPARE(faceCaptions(roller).mid(1), QStringList(23, QStringLiteral("?")));
        QVERIFY(recorder.messages.isEmpty());
    }

    // Counts above 24 are cut to 24 with one message, and the box is rewritten to "24"; 24.2 and
    // 1e3 count as above. Below the limit the box keeps its text. Fractions here do not follow the
    // Risk rounding: 2.5 and 3.5 both roll 3, 1.5 and 0.5 both roll 1, 0.4 rolls none. Zero and
    // negative counts roll nothing, and spaces around a number are accepted.
    void countDecidesHowManyFacesAreRolled_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("rolled");
        QTest::addColumn<QString>("boxAfter");
        QTest::addColumn<bool>("limitMessage");
        QTest::newRow("24") << "24" << 24 << "24" << false;
        QTest::newRow("25") << "25" << 24 << "24" << true;
        QTest::newRow("24.2") << "24.2" << 24 << "24" << true;
        QTest::newRow("1e3") << "1e3" << 24 << "24" << true;
        QTest::newRow("2.5") << "2.5" << 3 << "2.5" << false;
        QTest::newRow("3.5") << "3.5" << 3 << "3.5" << false;
        QTest::newRow("1.5") << "1.5" << 1 << "1.5" << false;
        QTest::newRow("0.5") << "0.5" << 1 << "0.5" << false;
        QTest::newRow("0.4") << "0.4" << 0 << "0.4" << false;
        QTest::newRow("0") << "0" << 0 << "0" << false;
        QTest::newRow("-5") << "-5" << 0 << "-5" << false;
        QTest::newRow("spaces") << " 4 " << 4 << " 4 " << false;
        // Far below the smallest double, so as good as 0: no limit's message, no die.
        const QString tiny = QStringLiteral("0.") + QString(400, QLatin1Char('0')) + u'1';
        QTest::newRow("0.(400 zeros)1") << tiny << 0 << tiny << false;
    }

    // Faces fill from index 0: each face below the rolled count must show a value and be visible,
    // and each one from there on must keep "?" and stay hidden.
    void countDecidesHowManyFacesAreRolled()
    {
        QFETCH(QString, count);
        QFETCH(int, rolled);
        QFETCH(QString, boxAfter);
        QFETCH(bool, limitMessage);
        MessageRecorder recorder;
        frmDice& roller = openRoller();
        roller.txtDices->setText(count);
        roller.cmdRoll->click();

        QCOMPARE(recorder.messages,
                 limitMessage ? QStringList{QStringLiteral("24 or less at a time, please.")}
                              : QStringList{});
        QCOMPARE(roller.txtDices->text(), boxAfter);
        QCOMPARE(visibleFaces(roller), rolled);
        for (int i = 0; i < 24; ++i) {
            QCOMPARE(roller.lblDieface[i]->text() != QLatin1String("?"), i < rolled);
            QCOMPARE(roller.lblDieface[i]->isHidden(), i >= rolled);
        }
    }

    // Five d10 faces, then three d100 faces: faces at index 3 and 4 keep the first roll's captions
    // and stay visible, the rest keep "?". A count of 0 or -2 afterwards leaves every caption and
    // all five visible faces as they were.
    void smallerRollKeepsTheFacesOfAnEarlierLargerOne()
    {
        MessageRecorder recorder;
        frmDice& roller = openRoller();
        roller.txtDices->setText(QStringLiteral("5"));
        roller.cmdRoll->click();
        const QStringList first = faceCaptions(roller);

        Forms::get<FrmMain>().optd100->setChecked(true);
        roller.txtDices->setText(QStringLiteral("3"));
        roller.cmdRoll->click();
        const QStringList second = faceCaptions(roller);
        QCOMPARE(second.mid(3, 2), first.mid(3, 2));
        QCOMPARE(second.mid(5), QStringList(19, QStringLiteral("?")));
        QCOMPARE(visibleFaces(roller), 5);

        for (const QString& count : {QStringLiteral("0"), QStringLiteral("-2")}) {
            roller.txtDices->setText(count);
            roller.cmdRoll->click();
            QCOMPARE(faceCaptions(roller), second);
            QCOMPARE(visibleFaces(roller), 5);
        }
    }

    // Each row picks a die type and gives the lowest and highest value allowed. Other 7.5 rounds
    // to 8 sides and 6.5 to 6, and Other 0 gives only 1.
    void valuesStayWithinTheSidesOfEachDieType_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("highest");
        // Up to eight sides, every value turns up among so many dice.
        QTest::addColumn<bool>("everyValue");
        QTest::newRow("d4") << "optd4"
                            << "0" << 1 << 4 << true;
        QTest::newRow("d6") << "optd6"
                            << "0" << 1 << 6 << true;
        QTest::newRow("d8") << "optd8"
                            << "0" << 1 << 8 << true;
        QTest::newRow("d10") << "optd10"
                             << "0" << 1 << 10 << false;
        QTest::newRow("d12") << "optd12"
                             << "0" << 1 << 12 << false;
        QTest::newRow("d20") << "optd20"
                             << "0" << 1 << 20 << false;
        QTest::newRow("d30") << "optd30"
                             << "0" << 1 << 30 << false;
        QTest::newRow("d100") << "optd100"
                              << "0" << 1 << 100 << false;
        QTest::newRow("Other 7") << "optother"
                                 << "7" << 1 << 7 << true;
        QTest::newRow("Other 7.5 is 8") << "optother"
                                        << "7.5" << 1 << 8 << true;
        QTest::newRow("Other 6.5 is 6") << "optother"
                                        << "6.5" << 1 << 6 << true;
        QTest::newRow("Other 0") << "optother"
                                 << "0" << 1 << 1 << true;
        // Negative sides: floor goes towards minus infinity, so 1 needs a draw of exactly 0.
        QTest::newRow("Other -6") << "optother"
                                  << "-6" << -5 << 1 << false;
    }

    // Thirty rolls of 24 dice, 720 values, are gathered into one set; its smallest and largest
    // must stay in range, and for dice flagged everyValue its size must equal the width of the
    // range, 4 for d4.
    void valuesStayWithinTheSidesOfEachDieType()
    {
        QFETCH(QString, option);
        QFETCH(QString, other);
        QFETCH(int, lowest);
        QFETCH(int, highest);
        QFETCH(bool, everyValue);
        MessageRecorder recorder;
        frmDice& roller = openRoller();
        Forms::get<FrmMain>().findChild<QRadioButton*>(option)->setChecked(true);
        Forms::get<frmOther>().TxtOther->setText(other);
        roller.txtDices->setText(QStringLiteral("24"));
        QSet<int> seen;
        // Enough dice that every value of a die up to eight sides turns up.
        for (int roll = 0; roll < 30; ++roll) {
            roller.cmdRoll->click();
            const QList<int> values = rolledValues(roller);
            QCOMPARE(values.size(), 24);
            seen.unite(QSet<int>(values.begin(), values.end()));
        }
        QVERIFY(recorder.messages.isEmpty());
        // The size check inside the loop makes sure the set is not empty, so dereferencing
        // min_element and max_element is defined.
        QVERIFY(*std::min_element(seen.begin(), seen.end()) >= lowest);
        QVERIFY(*std::max_element(seen.begin(), seen.end()) <= highest);
        if (everyValue) {
            QCOMPARE(seen.size(), highest - lowest + 1);
        }
    }

    // With the Other form opened from the menu and then closed, the roll reads 0 sides and every
    // one of the 6 faces shows 1, as with an Other box of 0, with no message, where Risk refuses 0
    // sides. The form still exists but is hidden.
    void closedOtherWindowIsReadAsZeroSides()
    {
        MessageRecorder recorder;
        frmDice& roller = openRoller();
        roller.mnuOther->trigger();
        Forms::get<frmOther>().TxtOther->setText(QStringLiteral("7"));
        Forms::get<frmOther>().close();
        roller.txtDices->setText(QStringLiteral("6"));
        roller.cmdRoll->click();
        QCOMPARE(rolledValues(roller), QList<int>(6, 1));
        QVERIFY(Forms::isOpen<frmOther>());
        QVERIFY(!Forms::get<frmOther>().isVisible());
    }

    // Risk with d8 stores 8 in Module1::Sides; a d4 roll then leaves it at 8 yet gives only values
    // from 1 to 4, so the roll takes its sides from the selected option. The labels keep the d8
    // result, 2 of 8 faces at TN 7 = 25%.
    void rollLeavesTheSharedSidesAndTheRiskLabelsAlone()
    {
        MessageRecorder recorder;
        frmDice& roller = openRoller();
        Forms::get<FrmMain>().optd8->setChecked(true);
        roller.cmdRisk->click();
        QCOMPARE(Module1::Sides, Module1::Integer{8});
        Forms::get<FrmMain>().optd4->setChecked(true);
        roller.txtDices->setText(QStringLiteral("24"));
        roller.cmdRoll->click();
        QCOMPARE(Module1::Sides, Module1::Integer{8});
        for (int value : rolledValues(roller)) {
            QVERIFY(value >= 1 && value <= 4);
        }
        QCOMPARE(roller.lblRisk->text(), QStringLiteral("25%"));
        QCOMPARE(roller.lblDiagnosis->text(), QStringLiteral("Quite a gamble, but maybe..."));
    }

    // Return in the dice box rolls just as the Roll button does.
    void enterRollsFromTheDiceBox()
    {
        MessageRecorder recorder;
        frmDice& roller = openRoller();
        roller.txtDices->setText(QStringLiteral("2"));
        QTest::keyClick(roller.txtDices, Qt::Key_Return);
        QCOMPARE(visibleFaces(roller), 2);
    }

    // Each row follows a good roll with bad input. The Other box is checked even while the start
    // d10 is selected, unlike the Risk press. A comma as decimal separator is refused, and below
    // the lowest count the message gives a range that ends at 24.
    void badInputShowsAMessageAndChangesNothing_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("boxAfter");
        const QString diceNeeded = QStringLiteral("The \"Number of Dice\" box needs a number.");
        const QString sidesNeeded = QStringLiteral("The \"How Many Sides?\" box needs a number.");
        QTest::newRow("letters") << "abc"
                                 << "0" << QStringList{diceNeeded} << "abc";
        QTest::newRow("empty") << ""
                               << "0" << QStringList{diceNeeded} << "";
        QTest::newRow("comma") << "2,5"
                               << "0" << QStringList{diceNeeded} << "2,5";
        QTest::newRow("far below")
            << "-40000"
            << "0"
            << QStringList{QStringLiteral("The \"Number of Dice\" box needs a number from "
                                          "-32767 to 24.")}
            << "-40000";
        QTest::newRow("Other box junk") << "3"
                                        << "x" << QStringList{sidesNeeded} << "3";
        QTest::newRow("Other box too large")
            << "3"
            << "1e6"
            << QStringList{QStringLiteral(
                   "The \"How Many Sides?\" box needs a number from -32768 to 32767.")}
            << "3";
        // The limit comes first, then the rest is checked and nothing is rolled.
        QTest::newRow("too many and Other junk")
            << "30"
            << "x" << QStringList{QStringLiteral("24 or less at a time, please."), sidesNeeded}
            << "24";
    }

    void badInputShowsAMessageAndChangesNothing()
    {
        QFETCH(QString, count);
        QFETCH(QString, other);
        QFETCH(QStringList, messages);
        QFETCH(QString, boxAfter);
        MessageRecorder recorder;
        frmDice& roller = openRoller();
        roller.txtDices->setText(QStringLiteral("4"));
        roller.cmdRoll->click();
        // The roll of 4 is the baseline: four visible faces whose captions are kept in before.
        const QStringList before = faceCaptions(roller);

        Forms::get<frmOther>().TxtOther->setText(other);
        roller.txtDices->setText(count);
        roller.cmdRoll->click();
        QCOMPARE(recorder.messages, messages);
        QCOMPARE(roller.txtDices->text(), boxAfter);
        QCOMPARE(faceCaptions(roller), before);
        QCOMPARE(visibleFaces(roller), 4);
        // Risk is never pressed in this test, so the label keeps its starting "?%".
        QCOMPARE(roller.lblRisk->text(), QStringLiteral("?%"));
    }
};

// QTEST_MAIN builds the main function that runs every RollTest slot; the .moc include supplies the
// meta-object code for the Q_OBJECT class in this source file.
QTEST_MAIN(RollTest)
#include "RollTest.moc"
