// frmAbout: the "About this Program" box with the program's name, credit and web address.
#pragma once

#include "ui_frmAbout.h"

#include <QWidget>

class frmAbout : public QWidget, public Ui::frmAbout {
    Q_OBJECT

  public:
    frmAbout();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private slots:
    void on_cmdOK_clicked();
};
