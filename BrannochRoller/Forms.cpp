// The window registry: creation on demand, showing, closing and forgetting closed windows,
// and what every window shares: the icon and the frame around the keyboard focus.
#include "Forms.h"

#include "FocusFrame.h"
#include "FrmMain.h"
#include "Pictures.h"
#include "frmAbout.h"
#include "frmDice.h"
#include "frmOther.h"

#include <QAccessibleWidget>
#include <QGuiApplication>

namespace {

// Plain widgets are announced as fillers; a screen reader should meet the chooser, "Other
// Die Types" and About as windows, like the roller.
QAccessibleInterface* windowAccessible(const QString& className, QObject* object)
{
    Q_UNUSED(className);
    if (qobject_cast<FrmMain*>(object) || qobject_cast<frmOther*>(object) ||
        qobject_cast<frmAbout*>(object)) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    return nullptr;
}

} // namespace

Forms& Forms::instance()
{
    static Forms* forms = [] {
        QAccessible::installFactory(windowAccessible);
        // Every window, message boxes included, carries the icon of the roller's menu entry,
        // unless the command line gave the toolkit another.
        if (QGuiApplication::windowIcon().isNull()) {
            QGuiApplication::setWindowIcon(Pictures::icon());
        }
        FocusFrame::install();
        return new Forms;
    }();
    return *forms;
}

template <> QPointer<FrmMain>& Forms::pointer<FrmMain>()
{
    return m_frmMain;
}
template <> QPointer<frmDice>& Forms::pointer<frmDice>()
{
    return m_frmDice;
}
template <> QPointer<frmOther>& Forms::pointer<frmOther>()
{
    return m_frmOther;
}
template <> QPointer<frmAbout>& Forms::pointer<frmAbout>()
{
    return m_frmAbout;
}

template <class Window> Window& Forms::get()
{
    QPointer<Window>& window = instance().pointer<Window>();
    if (!window) {
        window = new Window;
    }
    return *window;
}

template <class Window> bool Forms::isOpen()
{
    return !instance().pointer<Window>().isNull();
}

template <class Window> void Forms::show()
{
    Window& window = get<Window>();
    window.show();
    window.raise();
    window.activateWindow();
}

template <class Window> void Forms::close()
{
    // A copy: the window's close handling clears the registry's own pointer.
    const QPointer<Window> window = instance().pointer<Window>();
    if (window) {
        window->close();
    }
}

bool Forms::anyOpen()
{
    return isOpen<FrmMain>() || isOpen<frmDice>() || isOpen<frmOther>() || isOpen<frmAbout>();
}

bool Forms::forget(QWidget* window)
{
    bool known = false;
    auto clear = [&](auto& pointer) {
        if (pointer && pointer.data() == window) {
            pointer.clear();
            known = true;
        }
    };
    clear(m_frmMain);
    clear(m_frmDice);
    clear(m_frmOther);
    clear(m_frmAbout);
    if (known && !anyOpen()) {
        emit allClosed();
    }
    return known;
}

#define FORMS_INSTANTIATE(Window)                                                                  \
    template Window& Forms::get<Window>();                                                         \
    template bool Forms::isOpen<Window>();                                                         \
    template void Forms::show<Window>();                                                           \
    template void Forms::close<Window>();

FORMS_INSTANTIATE(FrmMain)
FORMS_INSTANTIATE(frmDice)
FORMS_INSTANTIATE(frmOther)
FORMS_INSTANTIATE(frmAbout)
