// The focus frame: the control that has the keyboard focus, in any of the program's windows,
// is drawn with a frame two pixels wide in black or white, whichever stands out more from the
// control's own colour. The toolkit's own mark of focus is faint, and on the chooser's red and
// teal controls next to invisible. The frame lies inside the control, around an option's
// caption or along the edge of a button or box, so nothing moves and nothing else changes
// colour.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

class FocusFrame : public QObject {
  public:
    // Starts framing the focus for the whole program; once is enough.
    static void install();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit FocusFrame(QObject* parent);
    void follow(QWidget* now);

    QPointer<QWidget> framed_;
    bool painting_ = false; // while the framed control draws itself
};
