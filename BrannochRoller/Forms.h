// Forms: the registry of the roller's four windows and the only holder of pointers to them.
// A window is created the first time it is referenced, hidden and with its initial values,
// and forgotten as soon as it closes, so the next reference creates it anew. When the last
// window has closed the registry says so, and the program ends.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class FrmMain;
class frmDice;
class frmOther;
class frmAbout;

class Forms : public QObject {
    Q_OBJECT

  public:
    static Forms& instance();

    // The open window, created hidden if it is not open.
    template <class Window> static Window& get();
    template <class Window> static bool isOpen();
    // Shows the window modelessly (creating it if need be) and brings it to the front.
    template <class Window> static void show();
    // Closes the window, running its unload handling; closing a window that is not open does
    // nothing and creates nothing.
    template <class Window> static void close();

    static bool anyOpen();

    // Called when a window closes. True the first time for a registered window, so its unload
    // handling runs once even when the windows' unload handlers close each other.
    bool forget(QWidget* window);

  signals:
    // Emitted when the last of the four windows has closed; a hidden window still counts.
    void allClosed();

  private:
    Forms() = default;
    template <class Window> QPointer<Window>& pointer();

    QPointer<FrmMain> m_frmMain;
    QPointer<frmDice> m_frmDice;
    QPointer<frmOther> m_frmOther;
    QPointer<frmAbout> m_frmAbout;
};
