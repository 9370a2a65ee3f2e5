// The floor for the roller's start: a Qt Widgets program that shows one window holding a
// label and a push button, so it sets up the toolkit, the fonts and a first paint as any
// real window must. The window has the client size of the roller's chooser (535 x 376
// pixels), so both paint the same area.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Choose Your Die Type")));
    layout->addWidget(new QPushButton(QStringLiteral("OK")));
    window.setFixedSize(535, 376);
    window.show();
    return QApplication::exec();
}
