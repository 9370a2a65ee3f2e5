// frmOther: "Other Die Types", which asks for the number of sides of the Other die type.
// Its OK only hides it, so the number typed survives until the window is closed.
#pragma once

#include "ui_frmOther.h"

#include <QWidget>

class frmOther : public QWidget, public Ui::frmOther {
    Q_OBJECT

  public:
    frmOther();

  protected:
    void closeEvent(QCloseEvent* event) override;
    // Enter presses OK, the window's default button.
    void keyPressEvent(QKeyEvent* event) override;

  private slots:
    void on_cmdOK_clicked();
};
