// The floor for the roller's start: a Qt Widgets program that shows one window holding a
// label and a push button, so it sets up the toolkit, the fonts and a first paint as any
// real window must. The window has the client size of the roller's chooser (535 x 376
// pixels), so both paint the same area.
//
//   qt_floor [PICTURE]
//
// Given a picture, the window also shows it stretched into the box where the chooser
// shows its banner: the bench uses this to show what the banner costs.
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    auto* layout = new QVBoxLayout(&window);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        auto* picture = new QLabel;
        picture->setPixmap(QPixmap(arguments.at(1)));
        picture->setScaledContents(true);
        picture->setFixedSize(489, 81);
        layout->addWidget(picture);
    }
    layout->addWidget(new QLabel(QStringLiteral("Choose Your Die Type")));
    layout->addWidget(new QPushButton(QStringLiteral("OK")));
    window.setFixedSize(535, 376);
    window.show();
    return QApplication::exec();
}
