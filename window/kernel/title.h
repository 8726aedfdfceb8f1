#pragma once

#include <QString>

namespace kelmora {

// The title of a program file: its name without directory, cut before the first ".", every
// character after the first in lower case ("CALC.V2.EXE" gives "Calc").
QString titleOfProgram(const QString& programPath);

// The application title, taken once from the running program's file; it captions every box.
const QString& applicationTitle();

} // namespace kelmora
