// The chooser's look (colours and fonts the form cannot hold), its start-up selection and
// its buttons.
#include "FrmMain.h"

#include "Fonts.h"
#include "Forms.h"
#include "Pictures.h"
#include "frmAbout.h"
#include "frmDice.h"
#include "frmOther.h"

#include <QCloseEvent>

namespace {

// The desktop colour of the classic scheme, behind the option buttons.
const QColor DesktopColour(0, 128, 128);
const QColor ButtonRed(255, 0, 0);

// Buttons paint their background in the button role, windows and frames in the window role.
void setColours(QWidget* widget, const QColor& background, const QColor& text)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Button, background);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// A style's own button drawing shades the colour; this fills the whole button with it.
void fillButton(QPushButton* button, const QColor& colour)
{
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: black;"
                                         " border: 2px outset %2; padding: 2px; }"
                                         "QPushButton:pressed { border-style: inset; }"
                                         "QPushButton:focus { border-color: white; }")
                              .arg(colour.name(), colour.lighter(150).name()));
}

} // namespace

FrmMain::FrmMain()
{
    setupUi(this);
    Image1->setPixmap(Pictures::banner());
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(sansSerifFont(8.25));
    lblBrannoch->setFont(sansSerifFont(9.75));

    // Black and white are the system's window-text and highlight-text colours.
    const QPalette system = palette();
    const QColor windowText = system.color(QPalette::WindowText);
    const QColor highlightText = system.color(QPalette::HighlightedText);
    setColours(this, windowText, highlightText);
    setColours(Frame2, windowText, highlightText);
    for (QRadioButton* option :
         {optd4, optd6, optd8, optd10, optd12, optd20, optd30, optd100, optother}) {
        setColours(option, DesktopColour, highlightText);
    }
    fillButton(cmdOK, ButtonRed);
    fillButton(cmdExit, ButtonRed);

    setGeometry(367, 42, 535, 376);
    setFixedSize(size());
    Form_Load();
}

void FrmMain::Form_Load()
{
    optd10->setChecked(true);
}

void FrmMain::Form_Unload()
{
    Forms::close<frmDice>();
    Forms::close<frmOther>();
    Forms::close<frmAbout>();
}

void FrmMain::closeEvent(QCloseEvent* event)
{
    if (Forms::instance().forget(this)) {
        Form_Unload();
    }
    event->accept();
}

void FrmMain::on_cmdOK_clicked()
{
    Forms::show<frmDice>();
    if (optother->isChecked()) {
        Forms::show<frmOther>();
    }
    hide();
}

void FrmMain::on_cmdExit_clicked()
{
    Forms::close<frmDice>();
    Forms::close<FrmMain>();
    Forms::close<frmOther>();
    Forms::close<frmAbout>();
}
