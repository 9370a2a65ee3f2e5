// The program's identity as its version information gives it: product name, version and
// publisher. Set once at start; window captions do not change with it.
#pragma once

#include <QCoreApplication>
#include <QString>

inline void setApplicationIdentity()
{
    QCoreApplication::setApplicationName(
        QStringLiteral("Brannoch Roller: The Tallowmere Die-Roller"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.00"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tallowmere"));
}
