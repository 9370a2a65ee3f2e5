// BrannochRoller's start: the program's identity and command line, then the chooser. The
// program ends when its last window has closed, hidden windows included.
#include "CommandLine.h"
#include "Forms.h"
#include "Identity.h"
#include "Pictures.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

int main(int argc, char* argv[])
{
    setApplicationIdentity();
    // Lets the desktop match the roller's windows to its installed desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(ROLLER_APPLICATION_ID));

    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    // Help, version and whatever is neither the program's nor the toolkit's are answered
    // before the windowing system is reached, so they need no display.
    const CommandLine::Split split = CommandLine::split(arguments);
    if (!split.ours.isEmpty()) {
        const QCoreApplication application(argc, argv);
        return CommandLine::answer(split.ours);
    }

    // The banner needs no toolkit to decode, so it is decoded beside the toolkit's set-up.
    Pictures::startDecoding();
    QApplication application(argc, argv);
    // The toolkit has taken its options; one it did not take (one of X11's on another
    // platform) is refused like any other.
    const QStringList left = QCoreApplication::arguments().mid(1);
    if (!left.isEmpty()) {
        // The banner's decode uses the toolkit's resources, which must outlive it.
        Pictures::finishDecoding();
        return CommandLine::answer(left);
    }
    // A hidden window keeps the program running, so closing the last visible one must not.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&Forms::instance(), &Forms::allClosed, &application, &QApplication::quit,
                     Qt::QueuedConnection);

    Forms::show<FrmMain>();
    return QApplication::exec();
}
