// frmDice: the roller. It holds the dice count and target number, the twenty-four die faces,
// the risk assessment, the File and Help menus and the hidden die-type menu that a right-button
// press on its surface opens.
#pragma once

#include "ui_frmDice.h"

#include <QMainWindow>

#include <array>

class frmDice : public QMainWindow, public Ui::frmDice {
    Q_OBJECT

  public:
    frmDice();

    // The die faces by index, three rows of eight.
    std::array<QLabel*, 24> lblDieface{};

  protected:
    void closeEvent(QCloseEvent* event) override;
    // Enter presses "Roll " unless a button has the focus, which then takes it itself.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private slots:
    void on_cmdRoll_clicked();
    void on_cmdRisk_clicked();
    void on_cmdChange_clicked();
    void on_CmdClose_clicked();
    void on_mnud4_triggered();
    void on_mnud6_triggered();
    void on_mnud8_triggered();
    void on_mnud10_triggered();
    void on_mnud12_triggered();
    void on_mnud20_triggered();
    void on_mnud30_triggered();
    void on_mnud100_triggered();
    void on_mnuOther_triggered();
    void on_mnuExit_triggered();
    void on_mnuAbout_triggered();

  private:
    void Form_Load();
    void Form_Unload();
    void Form_MouseDown(Qt::MouseButton button, const QPoint& globalPosition);
};
