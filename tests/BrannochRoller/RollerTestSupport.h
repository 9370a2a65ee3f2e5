// What the roller's window tests share: message boxes recorded instead of shown, and a
// clean slate of windows and shared numbers for every test.
#pragma once

#include "Forms.h"
#include "FrmMain.h"
#include "Module1Procedures.h"
#include "frmAbout.h"
#include "frmDice.h"
#include "frmOther.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QStringList>

// Replaces the message box with a recorder for as long as it lives.
class MessageRecorder {
  public:
    MessageRecorder()
    {
        Module1::showMessage = [this](const QString& text) { messages << text; };
    }
    ~MessageRecorder()
    {
        Module1::showMessage = [](const QString& text) {
            qFatal("unexpected message box: %s", qPrintable(text));
        };
    }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QStringList messages;
};

// Closes every window the way the program's exits do and deletes them, so the next test
// starts as the program does; the shared numbers go back to their start values.
inline void resetRoller()
{
    Forms::close<frmAbout>();
    Forms::close<FrmMain>();
    Forms::close<frmDice>();
    Forms::close<frmOther>();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Module1::Sides = 0;
    Module1::TN = 0;
    Module1::Dices = 0;
}

// The roller as the chooser's OK leaves it.
inline frmDice& openRoller()
{
    Forms::show<FrmMain>();
    Forms::get<FrmMain>().cmdOK->click();
    return Forms::get<frmDice>();
}

// The faces' captions, "?" for a face never rolled, and which of them are visible.
inline QStringList faceCaptions(const frmDice& roller)
{
    QStringList captions;
    for (const QLabel* face : roller.lblDieface) {
        captions << face->text();
    }
    return captions;
}

inline int visibleFaces(const frmDice& roller)
{
    int count = 0;
    for (const QLabel* face : roller.lblDieface) {
        count += face->isHidden() ? 0 : 1;
    }
    return count;
}

// What the roller's labels show after a roll or a risk calculation, by object name: every
// percentage the 16-bit chance can reach, every verdict, and on the first die face (the faces
// are alike) every value a die with from -10000 to 32767 sides can show. Dice with still
// fewer sides show five-digit negative values, one or two pixels wider than a face's box in
// every plain face of normal width that was tried; only a condensed face fits them.
inline QHash<QString, QStringList> captionsShownLater()
{
    QStringList percentages;
    for (int chance = 0; chance <= 32767; ++chance) {
        percentages << QString::number(chance) + QLatin1Char('%');
    }
    QStringList verdicts;
    for (const Module1::Verdict& verdict : Module1::Verdicts) {
        verdicts << QString::fromUtf8(verdict.caption.data(), verdict.caption.size());
    }
    QStringList values;
    for (int value = -9999; value <= 32767; ++value) {
        values << QString::number(value);
    }
    return {{QStringLiteral("lblRisk"), percentages},
            {QStringLiteral("lblDiagnosis"), verdicts},
            {QStringLiteral("lblDieface_0"), values}};
}
