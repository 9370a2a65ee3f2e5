// The roller's fonts. Designer forms only hold whole point sizes, so the windows set their
// fonts here: the desktop's sans-serif face stands in for the classic dialog face at the
// same point size, and a decorative face is used for the About box's title where one exists.
#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

inline QFont sansSerifFont(double points, bool bold = false)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

inline QFont decorativeFont(double points)
{
    QFont font = sansSerifFont(points);
    const QString fallback = font.family();
    font.setStyleHint(QFont::Decorative);
    font.setFamilies({QStringLiteral("Papyrus"), fallback});
    return font;
}
