// The About box: its set-up and its OK button, which closes it.
#include "frmAbout.h"

#include "Fonts.h"
#include "Forms.h"

#include <QCloseEvent>

frmAbout::frmAbout()
{
    setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(sansSerifFont(8.25));
    Label1->setFont(decorativeFont(24));
    // The window system chooses where the box opens; only its size is fixed.
    setFixedSize(541, 243);
}

void frmAbout::closeEvent(QCloseEvent* event)
{
    Forms::instance().forget(this);
    event->accept();
}

void frmAbout::on_cmdOK_clicked()
{
    Forms::close<frmAbout>();
}
