#pragma once

namespace kelmora {

// Makes standard output and standard error reach the console the program was started from,
// where they lead nowhere yet. A Windows program of the GUI subsystem gets no console of its
// own, and from cmd or PowerShell none to write to either unless its output was redirected; it
// borrows its parent's. Elsewhere they are the terminal's already. The build picks one of
// console_posix.cpp and console_windows.cpp.
void reachParentConsole();

} // namespace kelmora
