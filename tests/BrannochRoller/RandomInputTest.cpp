// The roller under random input: a seeded run of random steps as a user could take them on
// the visible windows (texts of every kind in the three boxes, Roll, Calculate Risk, Change
// DieType, the option buttons, the die-type menu by click, popup and function key, "Other
// Die Types", About, and every way to close a window or leave the program), with the real
// message boxes, which the test reads and dismisses. After every step it checks that each
// press did what an independent account of the rules says (RollerOracle.h), that a refused
// press showed its message and changed nothing, and that the windows stay consistent: the
// program ends exactly when the last window closes, and never lingers with no window shown.
//
// The seed is printed; ROLLER_RANDOM_SEED replays a run and ROLLER_RANDOM_STEPS sets its
// length (a few thousand steps by default; a long run by hand takes hundreds of thousands).
#include "RollerOracle.h"
#include "RollerTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <array>
#include <chrono>
#include <map>
#include <random>
#include <vector>

namespace {

// The run length used when ROLLER_RANDOM_STEPS is unset, not a number, zero or negative. It is
// also the length at or above which the final checks demand at least one roll, refused roll, risk
// press and refused risk press.
constexpr int DefaultSteps = 3000;
// The caption a face holds until it has been rolled. Every check ties a face's visibility to it: a
// face is shown exactly when its caption differs from this.
const QLatin1String NotRolled("?");

// ---- The random source and the texts a user might type ----

class Random {
  public:
    // The same seed gives the same sequence of draws, so a run replays step for step as long as
    // the steps draw in the same order.
    explicit Random(quint64 seed) : m_engine(seed) {}

    // A whole number from 0 to n - 1.
    int below(int n) { return static_cast<int>(m_engine() % static_cast<quint64>(n)); }
    // Inclusive at both ends. For example, between(-120, 120) draws below(241), giving 0 to 240,
    // and adds -120.
    int between(int low, int high) { return low + below(high - low + 1); }
    // True with a chance of `chance` in 100. For example, percent(3) holds only when below(100)
    // gives 0, 1 or 2.
    bool percent(int chance) { return below(100) < chance; }
    // The list must not be empty, since below(0) would take a remainder by zero. closeSomething
    // checks for that before it picks.
    template <class List> const auto& pick(const List& list)
    {
        return list[static_cast<std::size_t>(below(static_cast<int>(std::size(list))))];
    }

  private:
    // A 64-bit Mersenne twister from the standard library, so a seed gives the same draws on every
    // platform.
    std::mt19937_64 m_engine;
};

// Builds `count` decimal digits, each drawn separately, so leading zeros occur. A count of 0 gives
// an empty text.
QString digits(Random& random, int count)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        text += QChar(u'0' + random.below(10));
    }
    return text;
}

// A text for a box: mostly numbers the roller takes, then numbers at and past every limit,
// exponents, huge numbers, blanks, near-numbers and garbage, and characters from anywhere in
// Unicode.
QString randomText(Random& random, int typical)
{
    // Fixed texts, drawn with equal chance. 24 and its neighbours sit at the roll limit whose
    // message ("24 or less at a time, please.") checkRoll expects.
    static const std::array<const char*, 23> limits{
        "24",     "25",       "24.2",  "23.5",   "24.5",     "32767", "32767.5", "32766.5",
        "-32768", "-32768.5", "32768", "-32769", "-32767.5", "65535", "100000",  "0",
        "-0",     "0.5",      "-0.5",  "1.5",    "2.5",      "300",   "-300"};
    // Some of these exceed a double's range (1e400, -1e400), some fall below it (1e-400), and two
    // carry exponents twenty digits long.
    static const std::array<const char*, 12> exponents{"1e1",
                                                       "2.5e1",
                                                       "1E-3",
                                                       "1e400",
                                                       "-1e400",
                                                       "1e-400",
                                                       "3e+0",
                                                       "240e-1",
                                                       "2.42e+1",
                                                       "1e99999999999999999999",
                                                       "-1e-99999999999999999999",
                                                       "0.00000000000000000000001e22"};
    // Near-numbers that a lenient parser might accept, and non-ASCII characters written as
    // escapes. Any of these that is not plain ASCII is always pasted rather than typed.
    static const std::array<const char*, 30> garbage{
        "abc",     "1,5",     "0x10",       "inf",          "nan",      "1e",
        "+",       "-",       ".",          "1..2",         "--1",      "1 2",
        "7a",      "e3",      "\u00bd",     "\uff12",       "\u0663",   "\u22125",
        "\u00a05", "5\u00a0", "\U0001f3b2", "\u0661\u0662", "\u202e12", "\uff44\uff16",
        "1\u200b", "\u20007", "1e+",        "+.e1",         "0,5e1",    "\u00ad5"};
    QString text;
    // Sixteen equal outcomes share the kinds: five give a number near `typical`, two a limit, two
    // garbage, and one each the remaining kinds.
    switch (random.below(16)) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
        // With typical 3 (the dice box) this gives -5 to 19; with 7 (the target number) it gives
        // -1 to 23. Mostly accepted values, with a few at or below zero.
        text = QString::number(random.between(typical - 8, typical + 16));
        break;
    case 5:
        // Halves from -60 to 60. A draw of 7 gives "3.5", and a draw of -120 gives "-60", because
        // QString::number drops the ".0".
        text = QString::number(random.between(-120, 120) / 2.0);
        break;
    case 6:
    case 7:
        text = QString::fromUtf8(random.pick(limits));
        break;
    case 8:
        text = QString::fromUtf8(random.pick(exponents));
        break;
    case 9:
        // Numbers of hundreds of digits, above and below a double's range; rarely a paste
        // longer than the box takes.
        if (random.percent(3)) {
            // Taken on 3 in 100 draws of this case.
            text = digits(random, random.between(20000, 40000));
        } else if (random.percent(50)) {
            // A fraction with 1 to 400 zeros after the point. Two zeros followed by "7" gives
            // "0.007"; at hundreds of zeros the value lies below the smallest double.
            text = QStringLiteral("0.") + QString(random.between(1, 400), QLatin1Char('0')) +
                   digits(random, random.between(1, 3));
        } else {
            // From about 310 digits on, the value is above the largest double.
            text = digits(random, random.between(1, 400));
        }
        break;
    case 10: {
        // The empty text is one of the five, so a box can be left blank.
        static const std::array<const char*, 5> blanks{"", " ", "\t", "   ", " \t "};
        text = QString::fromUtf8(random.pick(blanks));
        break;
    }
    case 11:
    case 12:
        text = QString::fromUtf8(random.pick(garbage));
        break;
    case 13: {
        // Characters that appear in numbers, plus separators, mixed at random into texts such as
        // "1e-" or "+,x".
        static const QString alphabet = QStringLiteral("0123456789+-.eE ,x\t");
        // A length of 0 to 12, so this case can also give an empty text.
        const int length = random.below(13);
        for (int i = 0; i < length; ++i) {
            text += alphabet[random.below(alphabet.size())];
        }
        break;
    }
    case 14: {
        // Code points from the whole of Unicode, surrogate pairs included; lone surrogates
        // are left out, as no keyboard or clipboard hands them over.
        const int length = random.between(1, 6);
        for (int i = 0; i < length; ++i) {
            // Starts at 1, so no null character is ever inserted.
            char32_t point = static_cast<char32_t>(random.between(1, 0x10ffff));
            if (point >= 0xd800 && point <= 0xdfff) {
                // A surrogate is replaced by one fixed letter, so the text keeps the drawn number
                // of code points.
                point = U'\u00e9';
            }
            // A code point above 0xffff becomes two UTF-16 units, so text.size() can exceed the
            // drawn length.
            text += QString::fromUcs4(&point, 1);
        }
        break;
    }
    default:
        // Only outcome 15 of the switch lands here. It gives short exponent forms; for example,
        // draws 2, 4 and -1 give "2.4e-1".
        text = QString::number(random.between(-3, 3)) + QLatin1Char('.') + digits(random, 1) +
               QLatin1Char('e') + QString::number(random.between(-3, 3));
        break;
    }
    // One text in ten, of any kind, gets a leading space and a trailing tab, so surrounding
    // whitespace is tried with every kind.
    if (random.percent(10)) {
        text = QStringLiteral(" ") + text + QStringLiteral("\t");
    }
    return text;
}

// ---- Message boxes ----

struct SeenBox {
    QString title;
    QString text;
    // Read when the box is shown: true for any modality other than Qt::NonModal.
    bool modal = false;
    // True only when the box's standard buttons are exactly OK, with no others.
    bool onlyOk = false;
};

// Every message box shown is recorded, then dismissed with its OK from within its own modal
// loop, as a user would.
class BoxDismisser : public QObject {
  public:
    // Grows for the whole run. step keeps the size before its action and takes only the boxes
    // added after it.
    QList<SeenBox> boxes;

  protected:
    // Installed on the application in initTestCase, so it sees the Show event of every message
    // box, whichever window opened it.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            boxes << SeenBox{box->windowTitle(), box->text(), box->windowModality() != Qt::NonModal,
                             box->standardButtons() == QMessageBox::Ok};
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            // Queued, so the click runs once the box's own exec loop processes events. The press
            // that opened the box can then return, and the next box, if any, is recorded in turn.
            QMetaObject::invokeMethod(
                box,
                [box, ok] {
                    // Without an OK button the box still closes through done(0); checkBox then
                    // reports it through onlyOk.
                    if (ok) {
                        ok->click();
                    } else {
                        box->done(0);
                    }
                },
                Qt::QueuedConnection);
        }
        // The event is always passed on, never swallowed, so the box shows as usual.
        return QObject::eventFilter(watched, event);
    }
};

// ---- What the user can see ----

enum Window { Chooser, Roller, Other, About, WindowCount };

// Gives the registered instance of a window when it is open, otherwise nullptr. The Window enum's
// values are the indexes, and any value past Other is treated as About.
QWidget* openWindow(int window)
{
    switch (window) {
    case Chooser:
        return Forms::isOpen<FrmMain>() ? &Forms::get<FrmMain>() : nullptr;
    case Roller:
        return Forms::isOpen<frmDice>() ? &Forms::get<frmDice>() : nullptr;
    case Other:
        return Forms::isOpen<frmOther>() ? &Forms::get<frmOther>() : nullptr;
    default:
        return Forms::isOpen<frmAbout>() ? &Forms::get<frmAbout>() : nullptr;
    }
}

// A window that is open but hidden counts as not visible, so no action is offered on it.
bool visible(int window)
{
    const QWidget* widget = openWindow(window);
    return widget && widget->isVisible();
}

// Index i is the die type passed to the oracle and matches dieTypeEntries' entry i and function
// key F(i+1). Both lists must keep this order.
QList<QRadioButton*> options(FrmMain& chooser)
{
    return {chooser.optd4,  chooser.optd6,  chooser.optd8,   chooser.optd10,  chooser.optd12,
            chooser.optd20, chooser.optd30, chooser.optd100, chooser.optother};
}

// Same order as options. chooseFromTheMenu relies on entry i selecting options[i].
QList<QAction*> dieTypeEntries(frmDice& roller)
{
    return {roller.mnud4,  roller.mnud6,  roller.mnud8,   roller.mnud10,  roller.mnud12,
            roller.mnud20, roller.mnud30, roller.mnud100, roller.mnuOther};
}

// Everything a step may change, taken before and after it.
struct Snapshot {
    // QPointer becomes null when its widget is deleted. Comparing before and after therefore tells
    // whether the same roller was open throughout the step.
    std::array<QPointer<QWidget>, WindowCount> windows;
    std::array<bool, WindowCount> shown{};
    // Stays -1 when the chooser is closed or no option is checked. If several are checked, it
    // holds the last checked index.
    int dieType = -1;
    // Counted separately so checkWindows can require exactly one checked option.
    int selectedOptions = 0;
    QStringList faces;
    QList<bool> facesShown;
    QString risk;
    QString diagnosis;
    QString dices;
    QString tn;
    // Holds the Other box's text, or "0" when that window is closed (see the comment in
    // takeSnapshot).
    QString other;
    // Module1's shared numbers are copied here, since only a risk press that is not refused may
    // change them.
    Module1::Integer sides = 0;
    Module1::Integer replacedTn = 0;
    Module1::Integer diceCount = 0;
};

// Only reads state and processes no events, so taking a snapshot cannot itself change what it
// records.
Snapshot takeSnapshot()
{
    Snapshot snapshot;
    for (int window = 0; window < WindowCount; ++window) {
        snapshot.windows[window] = openWindow(window);
        snapshot.shown[window] = visible(window);
    }
    if (Forms::isOpen<FrmMain>()) {
        const QList<QRadioButton*> buttons = options(Forms::get<FrmMain>());
        // Every checked option is counted, so a chooser with two checked options shows up in
        // selectedOptions, not only in dieType.
        for (int type = 0; type < buttons.size(); ++type) {
            if (buttons[type]->isChecked()) {
                snapshot.dieType = type;
                ++snapshot.selectedOptions;
            }
        }
    }
    if (Forms::isOpen<frmDice>()) {
        const frmDice& roller = Forms::get<frmDice>();
        snapshot.faces = faceCaptions(roller);
        for (const QLabel* face : roller.lblDieface) {
            snapshot.facesShown << !face->isHidden();
        }
        snapshot.risk = roller.lblRisk->text();
        snapshot.diagnosis = roller.lblDiagnosis->text();
        snapshot.dices = roller.txtDices->text();
        snapshot.tn = roller.txtTN->text();
    }
    // A press reads "Other Die Types" even when it is closed, and then finds its initial "0".
    snapshot.other =
        Forms::isOpen<frmOther>() ? Forms::get<frmOther>().TxtOther->text() : QStringLiteral("0");
    snapshot.sides = Module1::Sides;
    snapshot.replacedTn = Module1::TN;
    snapshot.diceCount = Module1::Dices;
    return snapshot;
}

// Accepts only the canonical form of a whole number. "12" gives 12, but "012", "+12" and " 12"
// give nullopt, because the number does not print back as the same text.
std::optional<int> wholeNumber(const QString& caption)
{
    bool ok = false;
    const int value = caption.toInt(&ok);
    return ok && QString::number(value) == caption ? std::optional<int>(value) : std::nullopt;
}

// Texts longer than 60 characters are cut for the report. For example, 40000 digits become the
// first 60 digits followed by "...(40000 characters)".
QString quoted(const QString& text)
{
    QString shortened = text.left(60);
    if (text.size() > 60) {
        shortened += QStringLiteral("...(%1 characters)").arg(text.size());
    }
    return QLatin1Char('"') + shortened + QLatin1Char('"');
}

// The offscreen platform warns at every raise and resize it cannot do; thousands of steps
// would bury anything worth reading under those lines.
QtMessageHandler defaultHandler = nullptr;

// Drops only warnings beginning with that phrase. Every other message goes to the handler that was
// in place before initTestCase installed this one.
void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support"))) {
        return;
    }
    defaultHandler(type, context, message);
}

} // namespace

// One test slot runs the whole random walk. The members carry state from step to step: the random
// source, the boxes seen, the first failure and the counts.
class RandomInputTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void randomStepsKeepTheRollerSound();

  private:
    // What step tells the checks: Roll and Risk are checked against the oracle. After None,
    // checkPress only verifies that no message box appeared and nothing a press writes has
    // changed.
    enum class Press { None, Roll, Risk };
    enum class Action {
        Close,
        Wait,
        TypeDices,
        TypeTargetNumber,
        Roll,
        Risk,
        ChangeDieType,
        DieTypeMenu,
        About,
        LeftPressOnRoller,
        Option,
        ChooserOk,
        RightPressOnChooser,
        TypeOther,
        OtherOk,
        AboutOk
    };

    void step();
    Action chooseAction();
    Press act(Action action);
    void startProgram();
    void typeInto(QLineEdit* box, int typical);
    void pressButton(QAbstractButton* button);
    void chooseFromTheMenu(frmDice& roller);
    void closeSomething();
    void checkPress(Press press, const Snapshot& before, const Snapshot& after,
                    const QList<SeenBox>& boxes);
    void checkRoll(const Snapshot& before, const Snapshot& after, const QList<SeenBox>& boxes);
    void checkRisk(const Snapshot& before, const Snapshot& after, const QList<SeenBox>& boxes);
    void checkWindows(const Snapshot& after, int endings);
    void checkBox(const SeenBox& box, RollerOracle::Box named);
    // Keeps only the first failed expectation. Later checks still run but cannot overwrite it, so
    // the report names the earliest broken rule.
    void expect(bool condition, const QString& what);
    void note(const QString& action) { m_actions << action; }

    // Seeded with 0 here; the test slot assigns the run's seed before the first step.
    Random m_random{0};
    BoxDismisser m_dismisser;
    QString m_failure;
    // Everything done during the current step, cleared at its start and joined into m_recent
    // afterwards.
    QStringList m_actions;
    // The last 12 steps, printed with a failure so the run can be followed up to it.
    QStringList m_recent;
    // A std::map, so the final summary lists the counts sorted by name.
    std::map<QString, int> m_counts;
    // Counts how many times the chooser was opened afresh after every window had closed.
    int m_runs = 0;
};

void RandomInputTest::initTestCase()
{
    // As in the program: a hidden window keeps it running, and it ends when the last window
    // has closed.
    QApplication::setQuitOnLastWindowClosed(false);
    // On the application rather than on a window, so boxes from every window pass through the
    // dismisser.
    qApp->installEventFilter(&m_dismisser);
    // The previous handler is kept before any step runs, because quietPlatform forwards to it.
    defaultHandler = qInstallMessageHandler(quietPlatform);
}

void RandomInputTest::expect(bool condition, const QString& what)
{
    if (!condition && m_failure.isEmpty()) {
        m_failure = what;
    }
}

void RandomInputTest::startProgram()
{
    // A new run of the program: its shared numbers start at 0 and the chooser opens.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Only a risk press writes these numbers, so they are cleared to 0 for each new run.
    Module1::Sides = 0;
    Module1::TN = 0;
    Module1::Dices = 0;
    Forms::show<FrmMain>();
    ++m_runs;
    note(QStringLiteral("start the program"));
}

void RandomInputTest::typeInto(QLineEdit* box, int typical)
{
    const QString text = randomText(m_random, typical);
    // QTest types printable ASCII only; anything else comes in by pasting.
    const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() < 0x7f;
    });
    // Typing sends one key per character; pasting sets the whole text at once.
    if (plain && text.size() <= 12 && m_random.percent(40)) {
        if (m_random.percent(80)) {
            // In the other fifth of typed texts, the keys go in at the cursor among what the box
            // already holds, so the press sees a combined text.
            box->clear();
        }
        QTest::keyClicks(box, text);
        note(QStringLiteral("type %1 into %2").arg(quoted(text), box->objectName()));
    } else {
        // setText replaces the whole text at once, including texts far longer than any typed one.
        box->setText(text);
        note(QStringLiteral("paste %1 into %2").arg(quoted(text), box->objectName()));
    }
    ++m_counts[QStringLiteral("texts put in a box")];
}

void RandomInputTest::pressButton(QAbstractButton* button)
{
    // Half the presses go through mouse events and half through click(), which emits clicked
    // without them; both must reach the same slot.
    if (m_random.percent(50)) {
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        button->click();
    }
    note(QStringLiteral("press %1").arg(button->objectName()));
}

void RandomInputTest::chooseFromTheMenu(frmDice& roller)
{
    // Entries 0 to 8 follow dieTypeEntries. The way is 0 for a direct trigger, 1 for a function
    // key, 2 for the popup with a function key, and 3 for the popup with a trigger or Escape.
    const int entry = m_random.below(9);
    const int way = m_random.below(4);
    QAction* action = dieTypeEntries(roller)[entry];
    if (way == 0) {
        action->trigger();
        note(QStringLiteral("choose %1 from the menu").arg(action->objectName()));
    } else if (way == 1) {
        // A function key works whenever the roller is the active window.
        roller.activateWindow();
        // Activation may not happen on the platform in use. The press is still made, but it is
        // counted separately and only checked when the roller became active.
        const bool active = QTest::qWaitForWindowActive(&roller, 200);
        ++m_counts[active ? QStringLiteral("function keys")
                          : QStringLiteral("function keys on an inactive roller")];
        // Qt's function keys are consecutive, so entry 3 gives F4, which must check options[3].
        QTest::keyClick(&roller, static_cast<Qt::Key>(Qt::Key_F1 + entry));
        note(QStringLiteral("press F%1 on the roller").arg(entry + 1));
        if (active) {
            expect(options(Forms::get<FrmMain>())[entry]->isChecked(),
                   QStringLiteral("F%1 did not select its die type").arg(entry + 1));
        }
    } else {
        // A right press on an empty part of the roller opens the menu; an entry, its key or
        // Escape closes it.
        const QPoint empty(580, 200);
        QTest::mousePress(roller.centralwidget, Qt::RightButton, {}, empty);
        // The popup must be the roller's own menu. Otherwise the key or trigger below would go
        // somewhere else.
        expect(QApplication::activePopupWidget() == roller.mnuPopup,
               QStringLiteral("a right press on the roller's surface opened no menu"));
        if (way == 2) {
            QTest::keyClick(roller.mnuPopup, static_cast<Qt::Key>(Qt::Key_F1 + entry));
            note(QStringLiteral("open the popup menu and press F%1").arg(entry + 1));
        } else if (m_random.percent(50)) {
            action->trigger();
            note(QStringLiteral("open the popup menu and choose %1").arg(action->objectName()));
        } else {
            QTest::keyClick(roller.mnuPopup, Qt::Key_Escape);
            note(QStringLiteral("open the popup menu and leave it with Escape"));
            ++m_counts[QStringLiteral("menus left")];
            // Escape chooses nothing, so it returns before the count of chosen die types and the
            // check that the menu closed.
            return;
        }
        expect(!roller.mnuPopup->isVisible(), QStringLiteral("the chosen menu stayed open"));
    }
    ++m_counts[QStringLiteral("die types chosen from the roller")];
}

void RandomInputTest::closeSomething()
{
    QList<int> shownWindows;
    for (int window = 0; window < WindowCount; ++window) {
        if (visible(window)) {
            shownWindows << window;
        }
    }
    // Ways 0 to 2 need a particular window shown. When that window is not shown, and always for
    // ways 3 and 4, a random shown window is closed through close(), as its title bar would do it.
    const int way = m_random.below(5);
    // Picked only from a non-empty list. When nothing is shown, nothing is closed, but the close
    // is still counted.
    const int window = shownWindows.isEmpty() ? -1 : m_random.pick(shownWindows);
    if (way == 0 && visible(Chooser)) {
        pressButton(Forms::get<FrmMain>().cmdExit);
    } else if (way == 1 && visible(Roller)) {
        pressButton(Forms::get<frmDice>().CmdClose);
    } else if (way == 2 && visible(Roller)) {
        Forms::get<frmDice>().mnuExit->trigger();
        note(QStringLiteral("choose File, Exit"));
    } else if (window >= 0) {
        static const std::array<const char*, WindowCount> names{"the chooser", "the roller",
                                                                "Other Die Types", "About"};
        openWindow(window)->close();
        note(QStringLiteral("close %1 with its title bar").arg(QLatin1String(names[window])));
    }
    ++m_counts[QStringLiteral("closes")];
}

RandomInputTest::Action RandomInputTest::chooseAction()
{
    // What a user can do on the windows shown, with how often a user might do it.
    std::vector<std::pair<int, Action>> available{{1, Action::Close}, {1, Action::Wait}};
    if (visible(Roller)) {
        available.insert(available.end(), {{10, Action::TypeDices},
                                           {7, Action::TypeTargetNumber},
                                           {12, Action::Roll},
                                           {10, Action::Risk},
                                           {3, Action::ChangeDieType},
                                           {4, Action::DieTypeMenu},
                                           {1, Action::About},
                                           {1, Action::LeftPressOnRoller}});
    }
    if (visible(Chooser)) {
        available.insert(
            available.end(),
            {{6, Action::Option}, {4, Action::ChooserOk}, {1, Action::RightPressOnChooser}});
    }
    if (visible(Other)) {
        available.insert(available.end(), {{6, Action::TypeOther}, {3, Action::OtherOk}});
    }
    if (visible(About)) {
        available.insert(available.end(), {{2, Action::AboutOk}});
    }
    // Example: with the roller and the chooser shown, the total is 2 + 48 + 11 = 61. A draw of 5
    // passes Close (leaving 4) and Wait (leaving 3), then lands on TypeDices, since 3 < 10.
    int total = 0;
    for (const auto& [weight, action] : available) {
        total += weight;
    }
    int draw = m_random.below(total);
    for (const auto& [weight, action] : available) {
        if (draw < weight) {
            return action;
        }
        draw -= weight;
    }
    // Not reached, since the draw is always below the total; it only gives the function a return
    // on every path.
    return Action::Wait;
}

RandomInputTest::Press RandomInputTest::act(Action action)
{
    switch (action) {
    case Action::Close:
        closeSomething();
        break;
    case Action::Wait:
        // Time passes: windows closed earlier are deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        note(QStringLiteral("let the event loop delete closed windows"));
        break;
    case Action::TypeDices:
        // The typical value passed here decides where randomText's usual numbers cluster: 3 for
        // the dice, 7 for the target number.
        typeInto(Forms::get<frmDice>().txtDices, 3);
        break;
    case Action::TypeTargetNumber:
        typeInto(Forms::get<frmDice>().txtTN, 7);
        break;
    case Action::Roll: {
        frmDice& roller = Forms::get<frmDice>();
        if (m_random.percent(25)) {
            // Enter in either box presses Roll, the roller's default button.
            QLineEdit* box = m_random.percent(50) ? roller.txtDices : roller.txtTN;
            // The return key goes to a line edit, so this only presses Roll if the roller keeps
            // Roll as its default button.
            QTest::keyClick(box, Qt::Key_Return);
            note(QStringLiteral("press Enter in %1").arg(box->objectName()));
        } else {
            pressButton(roller.cmdRoll);
        }
        // Only Roll and Risk report a press; every other action returns None below.
        return Press::Roll;
    }
    case Action::Risk:
        pressButton(Forms::get<frmDice>().cmdRisk);
        return Press::Risk;
    case Action::ChangeDieType:
        pressButton(Forms::get<frmDice>().cmdChange);
        break;
    case Action::DieTypeMenu:
        chooseFromTheMenu(Forms::get<frmDice>());
        break;
    case Action::About:
        Forms::get<frmDice>().mnuAbout->trigger();
        note(QStringLiteral("choose Help, About this program"));
        break;
    case Action::LeftPressOnRoller:
        // A left press on the surface does nothing.
        QTest::mouseClick(Forms::get<frmDice>().centralwidget, Qt::LeftButton, {},
                          QPoint(580, 200));
        note(QStringLiteral("left press on the roller's surface"));
        break;
    case Action::Option: {
        const QList<QRadioButton*> buttons = options(Forms::get<FrmMain>());
        // Any of the nine options, including the one already checked.
        pressButton(buttons[m_random.below(static_cast<int>(buttons.size()))]);
        break;
    }
    case Action::ChooserOk:
        pressButton(Forms::get<FrmMain>().cmdOK);
        break;
    case Action::RightPressOnChooser:
        QTest::mouseClick(&Forms::get<FrmMain>(), Qt::RightButton, {}, QPoint(10, 200));
        note(QStringLiteral("right press on the chooser"));
        expect(QApplication::activePopupWidget() == nullptr,
               QStringLiteral("a right press on the chooser opened a menu"));
        break;
    case Action::TypeOther:
        // A typical value of 6 gives numbers from -2 to 22; otherwise the values cluster around 0.
        typeInto(Forms::get<frmOther>().TxtOther, m_random.percent(70) ? 6 : 0);
        break;
    case Action::OtherOk:
        if (m_random.percent(50)) {
            QTest::keyClick(Forms::get<frmOther>().TxtOther, Qt::Key_Return);
            note(QStringLiteral("press Enter in TxtOther"));
        } else {
            pressButton(Forms::get<frmOther>().cmdOK);
        }
        break;
    case Action::AboutOk:
        pressButton(Forms::get<frmAbout>().cmdOK);
        break;
    }
    return Press::None;
}

void RandomInputTest::step()
{
    m_actions.clear();
    // After a step whose close ended the program, the next step starts a new run before it
    // snapshots.
    if (!Forms::anyOpen()) {
        startProgram();
    }
    const Snapshot before = takeSnapshot();
    // Created before the action, so it counts only the allClosed signals this step caused.
    QSignalSpy ended(&Forms::instance(), &Forms::allClosed);
    // The boxes shown during this step are those past this index.
    const qsizetype boxesBefore = m_dismisser.boxes.size();
    const Press press = act(chooseAction());

    // A popup left open here would take the next step's mouse and keys, so it is closed before the
    // after-snapshot.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
    const Snapshot after = takeSnapshot();
    // Message boxes have already been recorded and dismissed within the action, so they are all
    // present here.
    const QList<SeenBox> boxes = m_dismisser.boxes.mid(boxesBefore);
    checkPress(press, before, after, boxes);
    checkWindows(after, static_cast<int>(ended.count()));
    ++m_counts[QStringLiteral("steps")];
    m_counts[QStringLiteral("message boxes dismissed")] += static_cast<int>(boxes.size());
}

// The oracle names the box the refusal concerns, and the message must contain that box's caption.
void RandomInputTest::checkBox(const SeenBox& box, RollerOracle::Box named)
{
    expect(box.title == QLatin1String("BrannochRoller"),
           QStringLiteral("a message box titled %1").arg(quoted(box.title)));
    expect(box.modal, QStringLiteral("a message box that was not modal"));
    expect(box.onlyOk, QStringLiteral("a message box with buttons other than OK"));
    expect(box.text.contains(QString::fromUtf8(RollerOracle::caption(named))),
           QStringLiteral("the message %1 does not name the box %2")
               .arg(quoted(box.text), QString::fromUtf8(RollerOracle::caption(named))));
}

void RandomInputTest::checkPress(Press press, const Snapshot& before, const Snapshot& after,
                                 const QList<SeenBox>& boxes)
{
    if (press == Press::Roll) {
        checkRoll(before, after, boxes);
        return;
    }
    if (press == Press::Risk) {
        checkRisk(before, after, boxes);
        return;
    }
    // boxes.value(0) gives an empty text when no box was shown, so the message can be built even
    // on an empty list.
    expect(boxes.isEmpty(),
           QStringLiteral("a message box without a press: %1").arg(quoted(boxes.value(0).text)));
    // Only Roll writes the faces, and only Calculate Risk the risk labels and shared numbers.
    if (before.windows[Roller] && before.windows[Roller] == after.windows[Roller]) {
        expect(after.faces == before.faces && after.facesShown == before.facesShown,
               QStringLiteral("the faces changed without a roll"));
        expect(after.risk == before.risk && after.diagnosis == before.diagnosis,
               QStringLiteral("the risk labels changed without a risk press"));
    }
    // Checked even without a roller open, since any window's action could reach Module1.
    expect(after.sides == before.sides && after.replacedTn == before.replacedTn &&
               after.diceCount == before.diceCount,
           QStringLiteral("the shared numbers changed without a risk press"));
}

void RandomInputTest::checkRoll(const Snapshot& before, const Snapshot& after,
                                const QList<SeenBox>& boxes)
{
    // The oracle needs a die type index, so the check stops here when none is checked.
    expect(before.dieType >= 0, QStringLiteral("a roll with no die type selected"));
    if (!m_failure.isEmpty()) {
        return;
    }
    const RollerOracle::Roll expected =
        RollerOracle::roll(before.dieType, before.dices.toStdString(), before.other.toStdString());
    // The limit's message and the refusal each add one box. A limit and a refusal together give 2,
    // with the limit's first, as boxes[0] and boxes.last() are read below.
    const int messages = (expected.limit ? 1 : 0) + (expected.refused ? 1 : 0);
    expect(boxes.size() == messages,
           QStringLiteral("a roll of %1 dice with Other %2 showed %3 message boxes, not %4")
               .arg(quoted(before.dices), quoted(before.other))
               .arg(boxes.size())
               .arg(messages));
    // A wrong count stops the check before boxes is indexed.
    if (!m_failure.isEmpty()) {
        return;
    }
    if (expected.limit) {
        expect(boxes[0].text == QLatin1String("24 or less at a time, please."),
               QStringLiteral("the limit's message is %1").arg(quoted(boxes[0].text)));
        expect(boxes[0].title == QLatin1String("BrannochRoller") && boxes[0].onlyOk &&
                   boxes[0].modal,
               QStringLiteral("the limit's message box is not a modal box titled "
                              "BrannochRoller with OK"));
    }
    // When the limit applies, the roller writes "24" into the dice box; otherwise the text is left
    // as it was.
    expect(after.dices == (expected.limit ? QStringLiteral("24") : before.dices),
           QStringLiteral("the dice box holds %1 after the roll").arg(quoted(after.dices)));
    expect(after.tn == before.tn && after.other == before.other,
           QStringLiteral("a roll changed the target number or the Other box"));
    expect(after.risk == before.risk && after.diagnosis == before.diagnosis,
           QStringLiteral("a roll changed the risk labels"));
    expect(after.sides == before.sides && after.replacedTn == before.replacedTn &&
               after.diceCount == before.diceCount,
           QStringLiteral("a roll changed the shared numbers"));
    if (expected.refused) {
        // The refusal comes after any limit message, so it is the last box seen.
        checkBox(boxes.last(), *expected.refused);
        expect(after.faces == before.faces && after.facesShown == before.facesShown,
               QStringLiteral("a refused roll changed the faces"));
        ++m_counts[QStringLiteral("rolls refused")];
        return;
    }
    // dieRange gives the lowest and highest face value for the oracle's number of sides.
    const auto [lowest, highest] = RollerOracle::dieRange(expected.sides);
    for (int i = 0; i < 24; ++i) {
        // The first `rolled` faces must show a whole number in range, and every face after them
        // must keep its old caption.
        if (i < expected.rolled) {
            const std::optional<int> value = wholeNumber(after.faces[i]);
            expect(value && *value >= lowest && *value <= highest,
                   QStringLiteral("face %1 shows %2 for a die of %3 sides")
                       .arg(i)
                       .arg(quoted(after.faces[i]))
                       .arg(expected.sides));
        } else {
            expect(
                after.faces[i] == before.faces[i],
                QStringLiteral("face %1 changed in a roll of %2 dice").arg(i).arg(expected.rolled));
        }
        // A face is shown exactly when its caption is not "?", rolled or not.
        expect(after.facesShown[i] == (after.faces[i] != NotRolled),
               QStringLiteral("face %1 is %2 with %3")
                   .arg(i)
                   .arg(after.facesShown[i] ? "shown" : "hidden", quoted(after.faces[i])));
    }
    ++m_counts[QStringLiteral("rolls")];
}

void RandomInputTest::checkRisk(const Snapshot& before, const Snapshot& after,
                                const QList<SeenBox>& boxes)
{
    expect(before.dieType >= 0, QStringLiteral("a risk press with no die type selected"));
    if (!m_failure.isEmpty()) {
        return;
    }
    const RollerOracle::Risk expected =
        RollerOracle::risk(before.dieType, before.tn.toStdString(), before.dices.toStdString(),
                           before.other.toStdString());
    expect(after.faces == before.faces && after.facesShown == before.facesShown,
           QStringLiteral("a risk press changed the faces"));
    expect(after.dices == before.dices && after.tn == before.tn && after.other == before.other,
           QStringLiteral("a risk press changed a box"));
    // A refused risk press shows exactly one box and leaves the labels and shared numbers as they
    // were.
    if (expected.refused) {
        expect(boxes.size() == 1,
               QStringLiteral("a refused risk press (target %1, dice %2, Other %3) showed %4 "
                              "message boxes")
                   .arg(quoted(before.tn), quoted(before.dices), quoted(before.other))
                   .arg(boxes.size()));
        if (boxes.size() == 1) {
            checkBox(boxes[0], *expected.refused);
        }
        expect(after.risk == before.risk && after.diagnosis == before.diagnosis,
               QStringLiteral("a refused risk press changed the risk labels"));
        expect(after.sides == before.sides && after.replacedTn == before.replacedTn &&
                   after.diceCount == before.diceCount,
               QStringLiteral("a refused risk press changed the shared numbers"));
        ++m_counts[QStringLiteral("risk presses refused")];
        return;
    }
    expect(boxes.isEmpty(),
           QStringLiteral("a risk press (target %1, dice %2, Other %3) showed the message %4")
               .arg(quoted(before.tn), quoted(before.dices), quoted(before.other),
                    quoted(boxes.value(0).text)));
    // The risk label is the oracle's chance followed by a percent sign; for example, 42 gives
    // "42%".
    expect(after.risk == QString::number(expected.chance) + QLatin1Char('%'),
           QStringLiteral("target %1, dice %2, Other %3 give %4, not %5%")
               .arg(quoted(before.tn), quoted(before.dices), quoted(before.other), after.risk)
               .arg(expected.chance));
    expect(after.diagnosis == QString::fromUtf8(RollerOracle::verdict(expected.chance).data()),
           QStringLiteral("the verdict for %1% is %2").arg(expected.chance).arg(after.diagnosis));
    // A risk press that is not refused stores the numbers it used in Module1, and they must equal
    // the oracle's.
    expect(after.sides == expected.sides && after.replacedTn == expected.tn &&
               after.diceCount == expected.dices,
           QStringLiteral("the shared numbers after a risk press are %1, %2, %3")
               .arg(after.sides)
               .arg(after.replacedTn)
               .arg(after.diceCount));
    ++m_counts[QStringLiteral("risk presses")];
}

void RandomInputTest::checkWindows(const Snapshot& after, int endings)
{
    const bool anyOpen = Forms::anyOpen();
    // The program ends when its last window closes, and only then.
    expect(endings == (anyOpen ? 0 : 1),
           QStringLiteral("the program was told to end %1 times with %2 window open")
               .arg(endings)
               .arg(anyOpen ? "a" : "no"));
    if (!anyOpen) {
        ++m_counts[QStringLiteral("program ends")];
        return;
    }
    // Every window opens from the chooser, and closing the chooser or the roller closes all.
    expect(after.windows[Chooser] != nullptr,
           QStringLiteral("a window is open without the chooser"));
    // A program whose open windows are all hidden would have nothing a user could close, so this
    // is refused.
    expect(after.shown[Chooser] || after.shown[Roller],
           QStringLiteral("the program runs with neither the chooser nor the roller shown"));
    if (after.windows[Chooser]) {
        // Radio buttons in one group keep exactly one checked, whatever the step did.
        expect(after.selectedOptions == 1,
               QStringLiteral("%1 die types are selected").arg(after.selectedOptions));
    }
    if (after.windows[Roller]) {
        // These rules hold after every step, not only after a roll.
        for (int i = 0; i < 24; ++i) {
            expect(after.facesShown[i] == (after.faces[i] != NotRolled),
                   QStringLiteral("face %1 is %2 with %3")
                       .arg(i)
                       .arg(after.facesShown[i] ? "shown" : "hidden", quoted(after.faces[i])));
            expect(after.faces[i] == NotRolled || wholeNumber(after.faces[i]),
                   QStringLiteral("face %1 shows %2").arg(i).arg(quoted(after.faces[i])));
        }
    }
    // After the deletions a closed window has asked for, only registered windows remain.
    if (m_counts[QStringLiteral("steps")] % 50 == 0) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Top-level widgets include message boxes and menus; only the four form classes are
        // judged.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            const bool registered = widget == openWindow(Chooser) || widget == openWindow(Roller) ||
                                    widget == openWindow(Other) || widget == openWindow(About);
            const bool ours = qobject_cast<FrmMain*>(widget) || qobject_cast<frmDice*>(widget) ||
                              qobject_cast<frmOther*>(widget) || qobject_cast<frmAbout*>(widget);
            expect(
                !ours || registered,
                QStringLiteral("a closed %1 still exists").arg(widget->metaObject()->className()));
        }
    }
}

void RandomInputTest::randomStepsKeepTheRollerSound()
{
    bool fromEnvironment = false;
    // An unset or non-numeric variable leaves fromEnvironment false, and the seed then comes from
    // the clock.
    quint64 seed = qEnvironmentVariable("ROLLER_RANDOM_SEED").toULongLong(&fromEnvironment);
    if (!fromEnvironment) {
        // Only the low 32 bits of the clock's count are kept. The value is printed, so the run can
        // be replayed with ROLLER_RANDOM_SEED.
        seed = static_cast<quint64>(std::chrono::system_clock::now().time_since_epoch().count() &
                                    0xffffffff);
    }
    bool stepsGiven = false;
    int steps = qEnvironmentVariableIntValue("ROLLER_RANDOM_STEPS", &stepsGiven);
    // Zero and negative lengths fall back to the default, as an unset variable does.
    if (!stepsGiven || steps <= 0) {
        steps = DefaultSteps;
    }
    qInfo("seed %llu, %d steps (ROLLER_RANDOM_SEED=%llu replays this run)",
          static_cast<unsigned long long>(seed), steps, static_cast<unsigned long long>(seed));
    // Done before the first step, so every draw of the run comes from this seed.
    m_random = Random(seed);

    for (int i = 1; i <= steps; ++i) {
        step();
        // The step number and its actions are recorded before the failure check, so the failing
        // step appears in the report.
        m_recent << QStringLiteral("%1: %2").arg(i).arg(m_actions.join(QStringLiteral(", ")));
        if (m_recent.size() > 12) {
            m_recent.removeFirst();
        }
        // QFAIL returns from the test slot, so the run stops at the first step with a failure.
        if (!m_failure.isEmpty()) {
            QFAIL(qPrintable(QStringLiteral("step %1 of the run with ROLLER_RANDOM_SEED=%2: %3\n"
                                            "the last steps:\n  %4")
                                 .arg(i)
                                 .arg(seed)
                                 .arg(m_failure, m_recent.join(QStringLiteral("\n  ")))));
        }
    }
    resetRoller();

    // The summary prints the number of runs first, then every count in name order.
    QStringList figures{QStringLiteral("%1 program runs").arg(m_runs)};
    for (const auto& [what, count] : m_counts) {
        figures << QStringLiteral("%1 %2").arg(count).arg(what);
    }
    qInfo("%s", qPrintable(figures.join(QStringLiteral(", "))));
    // A run of the usual length that never rolled or never refused a press has tested too
    // little to pass; a short one asked for by hand may be that short.
    if (steps >= DefaultSteps) {
        // Each kind of press must have happened both ways; a long run without a refusal has not
        // exercised the checks of refused presses.
        QVERIFY(m_counts[QStringLiteral("rolls")] > 0 &&
                m_counts[QStringLiteral("rolls refused")] > 0);
        QVERIFY(m_counts[QStringLiteral("risk presses")] > 0 &&
                m_counts[QStringLiteral("risk presses refused")] > 0);
    }
}

QTEST_MAIN(RandomInputTest)
#include "RandomInputTest.moc"
