// The roller's set-up, its buttons and menus, and the right-button popup menu.
#include "frmDice.h"

#include "Fonts.h"
#include "Forms.h"
#include "FrmMain.h"
#include "Module1Procedures.h"
#include "Pictures.h"
#include "frmAbout.h"
#include "frmOther.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>

frmDice::frmDice()
{
    setupUi(this);
    Image1->setPixmap(Pictures::banner());
    Image2->setPixmap(Pictures::logo());
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(sansSerifFont(8.25));
    cmdRoll->setFont(sansSerifFont(12, true));

    lblDieface = {lblDieface_0,  lblDieface_1,  lblDieface_2,  lblDieface_3,  lblDieface_4,
                  lblDieface_5,  lblDieface_6,  lblDieface_7,  lblDieface_8,  lblDieface_9,
                  lblDieface_10, lblDieface_11, lblDieface_12, lblDieface_13, lblDieface_14,
                  lblDieface_15, lblDieface_16, lblDieface_17, lblDieface_18, lblDieface_19,
                  lblDieface_20, lblDieface_21, lblDieface_22, lblDieface_23};
    for (QLabel* face : lblDieface) {
        face->setFont(sansSerifFont(8.25, true));
    }

    // The die-type menu belongs to the menu bar but is hidden there, so the bar shows File and
    // Help while screen readers still find its entries. Adding the entries to the window as
    // well makes F1 to F9 work whenever the roller is active.
    mnuPopup->menuAction()->setVisible(false);
    addActions(mnuPopup->actions());
    // An open menu takes the keys before the window's shortcuts see them.
    mnuPopup->installEventFilter(this);
    // However an entry is chosen (click, key or screen reader), the open menu has done its job.
    connect(mnuPopup, &QMenu::triggered, mnuPopup, &QMenu::hide);
    centralwidget->installEventFilter(this);

    // The menu bar comes on top of the 591 x 517 client area, which opens at (191, 93).
    centralwidget->setFixedSize(591, 517);
    layout()->activate();
    const int menuHeight = centralwidget->y();
    setGeometry(191, 93 - menuHeight, 591, 517 + menuHeight);
    setFixedSize(size());

    txtDices->setFocus();
    Form_Load();
}

void frmDice::Form_Load()
{
    for (QLabel* face : lblDieface) {
        face->setVisible(false);
    }
}

void frmDice::Form_Unload()
{
    Forms::close<FrmMain>();
    Forms::close<frmOther>();
    Forms::close<frmAbout>();
}

void frmDice::closeEvent(QCloseEvent* event)
{
    if (Forms::instance().forget(this)) {
        Form_Unload();
    }
    event->accept();
}

void frmDice::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        cmdRoll->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool frmDice::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mnuPopup && event->type() == QEvent::KeyPress) {
        const QKeySequence key(static_cast<QKeyEvent*>(event)->keyCombination());
        for (QAction* entry : mnuPopup->actions()) {
            if (entry->shortcut() == key) {
                entry->trigger();
                return true;
            }
        }
    }
    if (watched == centralwidget && event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        // Presses that reach the surface from a label or frame belong to that control.
        if (centralwidget->childAt(press->position().toPoint()) == nullptr) {
            Form_MouseDown(press->button(), press->globalPosition().toPoint());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmDice::Form_MouseDown(Qt::MouseButton button, const QPoint& globalPosition)
{
    if (button == Qt::RightButton) {
        mnuPopup->popup(globalPosition);
    }
}

void frmDice::on_cmdRoll_clicked()
{
    const std::optional<double> count = Module1::readNumber(txtDices->text().toStdString());
    if (!count) {
        Module1::showMessage(
            QString::fromStdString(Module1::notANumberMessage(Module1::Box::NumberOfDice)));
        return;
    }
    // The limit comes before anything else is read or changed.
    if (*count > Module1::MaxDice) {
        Module1::showMessage(QString::fromUtf8(Module1::TooManyDiceMessage.data(),
                                               Module1::TooManyDiceMessage.size()));
        txtDices->setText(QString::number(Module1::MaxDice));
    }
    // A copy, so what RollDice does with its argument is not seen outside.
    Module1::Integer sides = Module1::Sides;
    Module1::RollDice(sides);
}

void frmDice::on_cmdRisk_clicked()
{
    QString otherText;
    const std::optional<Module1::Integer> chance =
        Module1::CalculateRisk(Module1::Sides, Module1::TN, Module1::Dices, otherText);
    if (!chance) {
        return;
    }
    lblRisk->setText(QString::number(*chance) + QLatin1Char('%'));
    // Every verdict reached overwrites the one before, each on a fresh calculation.
    for (const Module1::Verdict& verdict : Module1::Verdicts) {
        const std::optional<Module1::Integer> again =
            Module1::CalculateRisk(Module1::Sides, Module1::TN, Module1::Dices, otherText);
        if (again && *again >= verdict.threshold) {
            lblDiagnosis->setText(
                QString::fromUtf8(verdict.caption.data(), verdict.caption.size()));
        }
    }
    // The game's figure stays as it is; the exact odds are there to hover over or be read out.
    const QString odds =
        QString::fromStdString(Module1::exactOddsText(Module1::Sides, Module1::TN, Module1::Dices));
    lblRisk->setToolTip(odds);
    lblRisk->setAccessibleDescription(odds);
}

void frmDice::on_cmdChange_clicked()
{
    Forms::show<FrmMain>();
}

void frmDice::on_CmdClose_clicked()
{
    Forms::close<frmDice>();
    Forms::close<FrmMain>();
    Forms::close<frmOther>();
    Forms::close<frmAbout>();
}

void frmDice::on_mnud4_triggered()
{
    Forms::get<FrmMain>().optd4->setChecked(true);
}
void frmDice::on_mnud6_triggered()
{
    Forms::get<FrmMain>().optd6->setChecked(true);
}
void frmDice::on_mnud8_triggered()
{
    Forms::get<FrmMain>().optd8->setChecked(true);
}
void frmDice::on_mnud10_triggered()
{
    Forms::get<FrmMain>().optd10->setChecked(true);
}
void frmDice::on_mnud12_triggered()
{
    Forms::get<FrmMain>().optd12->setChecked(true);
}
void frmDice::on_mnud20_triggered()
{
    Forms::get<FrmMain>().optd20->setChecked(true);
}
void frmDice::on_mnud30_triggered()
{
    Forms::get<FrmMain>().optd30->setChecked(true);
}
void frmDice::on_mnud100_triggered()
{
    Forms::get<FrmMain>().optd100->setChecked(true);
}

void frmDice::on_mnuOther_triggered()
{
    Forms::get<FrmMain>().optother->setChecked(true);
    Forms::show<frmOther>();
}

void frmDice::on_mnuExit_triggered()
{
    Forms::close<frmAbout>();
    Forms::close<FrmMain>();
    Forms::close<frmDice>();
    Forms::close<frmOther>();
}

void frmDice::on_mnuAbout_triggered()
{
    Forms::show<frmAbout>();
}
