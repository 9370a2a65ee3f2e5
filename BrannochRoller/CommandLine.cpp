// The roller's command line: the toolkit's options, told apart by name before the toolkit
// starts (it needs a display, and a toolkit that cannot reach one ends the program), and
// the answers to the program's own options.
#include "CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>

#include <cstdio>

namespace CommandLine {

namespace {

// The options the toolkit takes from the command line. Each may begin with one dash or two.
// One with a value takes the argument that follows it; a joined one also takes its value
// after "=" in the same argument.
struct ToolkitOption {
    const char* name;
    const char* value; // the value's name, or nullptr for an option without one
    bool joined;
    const char* description;
};

constexpr ToolkitOption toolkitOptions[] = {
    {"platform", "name[:options]", false,
     "The platform plug-in that shows the windows: xcb, wayland, offscreen, ..."},
    {"platformpluginpath", "path", false, "Where the platform plug-ins are."},
    {"platformtheme", "name", false, "The platform theme."},
    {"plugin", "name", false, "An input plug-in to load."},
    {"qwindowgeometry", "geometry", false, "The first window's size and place."},
    {"qwindowicon", "file", false, "The windows' icon."},
    {"qwindowtitle", "title", false, "The first window's title."},
    {"reverse", nullptr, false, "Lays the windows out from right to left."},
    {"session", "id", false, "The session to restore."},
    {"style", "style", true, "The widget style: Fusion, Windows, ..."},
    {"stylesheet", "file", true, "A style sheet for every window."},
    {"widgetcount", nullptr, false, "Says at the end how many widgets were left."},
    {"testability", nullptr, false, "Loads the testability plug-in."},
    {"qmljsdebugger", "port:PORT[,block]", true, "Lets a QML debugger connect."},
    // Taken on X11 only.
    {"display", "display", false, "The X display (X11)."},
    {"geometry", "geometry", false, "The same as -qwindowgeometry (X11)."},
    {"title", "title", false, "The same as -qwindowtitle (X11)."},
    {"icon", "file", false, "The same as -qwindowicon (X11)."},
    {"name", "name", false, "The application's resource name (X11)."},
    {"visual", "id", false, "The X visual (X11)."},
    {"nograb", nullptr, false, "Never grabs the mouse or the keyboard (X11)."},
    {"dograb", nullptr, false, "Grabs them even under a debugger (X11)."},
};

// The toolkit's option that argument names, with whether its value is joined to it.
const ToolkitOption* toolkitOption(const QString& argument, bool& joinedValue)
{
    QStringView name(argument);
    if (name.startsWith(u"--")) {
        name = name.mid(2);
    } else if (name.startsWith(u'-')) {
        name = name.mid(1);
    } else {
        return nullptr;
    }
    const qsizetype equals = name.indexOf(u'=');
    joinedValue = equals >= 0;
    if (joinedValue) {
        name = name.left(equals);
    }
    for (const ToolkitOption& option : toolkitOptions) {
        if (name == QLatin1StringView(option.name) && (!joinedValue || option.joined)) {
            return &option;
        }
    }
    return nullptr;
}

int refuse(const QString& complaint)
{
    std::fprintf(stderr, "BrannochRoller: %s (try 'BrannochRoller --help')\n",
                 qPrintable(complaint));
    return 2;
}

} // namespace

Split split(const QStringList& arguments)
{
    Split split;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        bool joinedValue = false;
        const ToolkitOption* option = toolkitOption(arguments[i], joinedValue);
        const bool valueFollows = option != nullptr && option->value != nullptr && !joinedValue;
        // Without its value the toolkit would not take it either.
        if (option == nullptr || (valueFollows && i + 1 == arguments.size())) {
            split.ours << arguments[i];
            continue;
        }
        split.toolkit << arguments[i];
        if (valueFollows) {
            split.toolkit << arguments[++i];
        }
    }
    return split;
}

int answer(const QStringList& ours)
{
    QCommandLineParser parser;
    // "-bogus" is one unknown option, not five unknown letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QCoreApplication::translate(
        "main", "Rolls up to 24 dice of one type and assesses the risk of a roll "
                "against a target number."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version(
        {QStringLiteral("v"), QStringLiteral("version")},
        QCoreApplication::translate("main", "Displays version information."));
    parser.addOption(version);

    if (ours.isEmpty()) {
        return 0;
    }
    // Split leaves one of the toolkit's options to the program only when it lacks its value.
    bool joinedValue = false;
    const ToolkitOption* last = toolkitOption(ours.constLast(), joinedValue);
    if (last != nullptr && last->value != nullptr && !joinedValue) {
        return refuse(QStringLiteral("Missing value after '%1'.").arg(ours.constLast()));
    }
    if (!parser.parse(QStringList{QCoreApplication::arguments().value(0)} + ours)) {
        return refuse(parser.errorText());
    }
    if (parser.isSet(QStringLiteral("help-all"))) {
        for (const ToolkitOption& option : toolkitOptions) {
            parser.addOption(QCommandLineOption(
                QString::fromLatin1(option.name), QString::fromLatin1(option.description),
                option.value != nullptr ? QString::fromLatin1(option.value) : QString()));
        }
        parser.showHelp(0);
    }
    if (parser.isSet(help)) {
        parser.showHelp(0);
    }
    if (parser.isSet(version)) {
        // The name and version of the package the program comes in.
        std::printf("BrannochRoller %s\n", ROLLER_VERSION);
        return 0;
    }
    const QStringList stray = parser.positionalArguments();
    return refuse(QStringLiteral("Unexpected argument '%1'.")
                      .arg(stray.isEmpty() ? ours.constFirst() : stray.constFirst()));
}

} // namespace CommandLine
