// FrmMain: the die-type chooser that opens at start. Its nine option buttons hold the die
// type every roll and risk calculation reads; OK goes to the roller, Exit ends the program.
#pragma once

#include "ui_FrmMain.h"

#include <QWidget>

class FrmMain : public QWidget, public Ui::FrmMain {
    Q_OBJECT

  public:
    FrmMain();

  protected:
    // Closing the chooser closes the other windows too. A right-button press on its surface
    // does nothing: the die-type menu belongs to the roller.
    void closeEvent(QCloseEvent* event) override;

  private slots:
    void on_cmdOK_clicked();
    void on_cmdExit_clicked();

  private:
    void Form_Load();
    void Form_Unload();
};
