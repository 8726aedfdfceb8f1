#pragma once

#include <QFont>

namespace kelmora {

// The captions and entries ask for the SimSun face (宋体). Where it is missing, a Song (Ming)
// face with the same role stands in, one that also has the Latin letters and φ: this sets that
// up for the whole process. Call once, at start-up, before the window is made.
void substituteSongFaces();

// The captions' (bold) and entries' face, at the window's size.
QFont songFont(bool bold);

} // namespace kelmora
