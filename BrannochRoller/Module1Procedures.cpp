// RollDice and CalculateRisk: they read the chooser's option buttons and the boxes of the
// roller and of "Other Die Types" by name, and write the roller's die faces.
#include "Module1Procedures.h"

#include "Forms.h"
#include "FrmMain.h"
#include "frmDice.h"
#include "frmOther.h"

#include <QApplication>
#include <QMessageBox>

namespace Module1 {

namespace {

void showMessageBox(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon,
                    QString::fromUtf8(MessageTitle.data(), MessageTitle.size()), text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

} // namespace

std::function<void(const QString& text)> showMessage = showMessageBox;

DieType selectedDieType()
{
    const FrmMain& chooser = Forms::get<FrmMain>();
    const std::pair<const QRadioButton*, DieType> options[] = {
        {chooser.optd4, DieType::d4},       {chooser.optd6, DieType::d6},
        {chooser.optd8, DieType::d8},       {chooser.optd10, DieType::d10},
        {chooser.optd12, DieType::d12},     {chooser.optd20, DieType::d20},
        {chooser.optd30, DieType::d30},     {chooser.optd100, DieType::d100},
        {chooser.optother, DieType::Other},
    };
    // The group is exclusive and d10 is selected when the chooser is created, so one of the
    // nine is always selected; the last one tested wins, as it would in a chain of tests.
    DieType type = DieType::d10;
    for (const auto& [option, optionType] : options) {
        if (option->isChecked()) {
            type = optionType;
        }
    }
    return type;
}

void RollDice(Integer& sides)
{
    // Reading the Other box creates "Other Die Types", hidden with "0", when it is closed.
    const QString otherText = Forms::get<frmOther>().TxtOther->text();
    frmDice& roller = Forms::get<frmDice>();
    const RollCheck check =
        planRoll(selectedDieType(), otherText.toStdString(), roller.txtDices->text().toStdString());
    if (!check.plan) {
        showMessage(QString::fromStdString(check.problem));
        return;
    }

    sides = check.plan->sides;
    std::mt19937_64 generator = clockSeededGenerator();
    for (int i = 0; i <= check.plan->last && i < MaxDice; ++i) {
        const int value = dieValue(drawUniform(generator), sides);
        roller.lblDieface[i]->setText(QString::number(value));
    }
    // A face keeps its last value until it is rolled again; "?" marks one never rolled.
    for (QLabel* face : roller.lblDieface) {
        face->setVisible(face->text() != QLatin1String("?"));
    }
}

std::optional<Integer> CalculateRisk(Integer& sides, Integer& tn, Integer& dices,
                                     QString& otherText)
{
    const frmDice& roller = Forms::get<frmDice>();
    const QString tnText = roller.txtTN->text();
    const QString dicesText = roller.txtDices->text();
    otherText = Forms::get<frmOther>().TxtOther->text();
    const RiskCheck check = assessRisk(selectedDieType(), tnText.toStdString(),
                                       dicesText.toStdString(), otherText.toStdString());
    if (!check.chance) {
        showMessage(QString::fromStdString(check.problem));
        return std::nullopt;
    }
    sides = check.sides;
    tn = check.tn;
    dices = check.dices;
    return check.chance;
}

} // namespace Module1
