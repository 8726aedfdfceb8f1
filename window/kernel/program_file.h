#pragma once

#include <QString>

namespace kelmora {

// The path of the running program's file, which the application title comes from. In the
// browser there is no such file: the page's loader hands the program its name as its first
// argument, as a shell would. The build picks one of program_file_native.cpp and
// program_file_wasm.cpp. Call once the application exists.
QString programFilePath();

} // namespace kelmora
