// The roller's fonts. Designer forms only hold whole point sizes, so the windows set their
// fonts here. A plain sans-serif face stands in for the classic dialog face at the same point
// size: "Liberation Sans" (Debian's fonts-liberation, installed by the set-up script), whose
// widths fit every caption into the windows' fixed geometry, where the desktop's own face is
// wider and cuts some off. Without it the desktop's sans-serif face is used. A decorative face
// is used for the About box's title where one exists.
#pragma once

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

inline constexpr const char* PlainFamily = "Liberation Sans";

inline QFont sansSerifFont(double points, bool bold = false)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setFamilies({QString::fromLatin1(PlainFamily), font.family()});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

inline QFont decorativeFont(double points)
{
    QFont font = sansSerifFont(points);
    QStringList families = font.families();
    families.prepend(QStringLiteral("Papyrus"));
    font.setStyleHint(QFont::Decorative);
    font.setFamilies(families);
    return font;
}
