// BrannochRoller's start: the program's identity, then the chooser. The program ends when
// its last window has closed, hidden windows included.
#include "Forms.h"
#include "Identity.h"
#include "Pictures.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace {

// --help and --version print their text and end the program. Any other argument the
// toolkit has not taken for itself is refused with one line on standard error: the answer
// is false, and the program ends with status 2.
bool answerCommandLine()
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "main", "Rolls up to 24 dice of one type and assesses the risk of a roll "
                "against a target number."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    QString complaint;
    const bool parsed = parser.parse(QCoreApplication::arguments());
    if (!parsed || parser.isSet(help) || parser.isSet(version) ||
        !parser.positionalArguments().isEmpty()) {
        // The program ends here; the banner's decode uses the toolkit's resources, which
        // must outlive it.
        Pictures::finishDecoding();
    }
    if (!parsed) {
        complaint = parser.errorText();
    } else if (parser.isSet(help)) {
        parser.showHelp(0);
    } else if (parser.isSet(version)) {
        parser.showVersion();
    } else if (!parser.positionalArguments().isEmpty()) {
        complaint = QStringLiteral("Unexpected argument '%1'.")
                        .arg(parser.positionalArguments().constFirst());
    }
    if (!complaint.isEmpty()) {
        std::fprintf(stderr, "BrannochRoller: %s (try 'BrannochRoller --help')\n",
                     qPrintable(complaint));
        return false;
    }
    return true;
}

bool asksForHelpOrVersion(int argc, char* argv[])
{
    const QStringList answering = {"-h", "--help", "-?", "--help-all", "-v", "--version"};
    for (int i = 1; i < argc; ++i) {
        if (answering.contains(QString::fromLocal8Bit(argv[i]))) {
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    setApplicationIdentity();
    // Lets the desktop match the roller's windows to its installed desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(ROLLER_APPLICATION_ID));
    // Help and version need no display, so they are answered before the windowing
    // system is reached.
    if (asksForHelpOrVersion(argc, argv)) {
        const QCoreApplication application(argc, argv);
        if (!answerCommandLine()) {
            return 2;
        }
    }

    // The banner needs no toolkit to decode, so it is decoded beside the toolkit's set-up.
    Pictures::startDecoding();
    QApplication application(argc, argv);
    if (!answerCommandLine()) {
        return 2;
    }
    // A hidden window keeps the program running, so closing the last visible one must not.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&Forms::instance(), &Forms::allClosed, &application, &QApplication::quit,
                     Qt::QueuedConnection);

    Forms::show<FrmMain>();
    return QApplication::exec();
}
