// BrannochRoller's start: the program's identity, then the chooser. The program ends when
// its last window has closed, hidden windows included.
#include "Forms.h"
#include "Identity.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    setApplicationIdentity();
    // A hidden window keeps the program running, so closing the last visible one must not.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&Forms::instance(), &Forms::allClosed, &application, &QApplication::quit,
                     Qt::QueuedConnection);

    Forms::show<FrmMain>();
    return QApplication::exec();
}
