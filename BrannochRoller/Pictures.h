// The pictures compiled into the program: the banner and the logo, decoded once and shared
// by every window that shows them, and the icon of the roller's menu entry.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace Pictures {

// Decoding the banner is the longest single step of the program's start, so the program
// starts it on another core while the windowing system is being set up. Optional: without
// it the first window to ask decodes the banner itself.
void startDecoding();
// Waits for a decode started at start-up; the program calls it before it ends without
// having shown the banner.
void finishDecoding();

QPixmap banner();
QPixmap logo();

// The icon the package installs for the roller's menu entry, in the sizes a window's icon
// is shown in.
QIcon icon();

} // namespace Pictures
