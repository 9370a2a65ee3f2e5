// "Other Die Types": its set-up and its OK button.
#include "frmOther.h"

#include "Fonts.h"
#include "Forms.h"

#include <QCloseEvent>
#include <QKeyEvent>

frmOther::frmOther()
{
    setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(sansSerifFont(8.25));
    lblSides->setFont(sansSerifFont(9.75));
    // The fixed size is taken from the geometry just set, so the window stays 349 by 61 and cannot
    // be resized.
    setGeometry(339, 431, 349, 61);
    setFixedSize(size());
}

void frmOther::closeEvent(QCloseEvent* event)
{
    // Forms forgets the window on every close, because WA_DeleteOnClose destroys it once the event
    // is accepted.
    Forms::instance().forget(this);
    event->accept();
}

void frmOther::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        cmdOK->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmOther::on_cmdOK_clicked()
{
    hide();
}
