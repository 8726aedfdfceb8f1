#pragma once

#include <QIcon>

namespace kelmora {

// The program icon, the resource MAINICON: one picture for each size window managers ask for,
// from 16 to 256 pixels, as ":/MAINICON/16x16" … ":/MAINICON/256x256".
QIcon programIcon();

} // namespace kelmora
