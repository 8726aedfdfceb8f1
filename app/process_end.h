#pragma once

namespace kelmora {

// How the process ends once the application quits. Where main() gets its event loop's return,
// it returns as usual, but for Qt's Wayland plugin, which can hang as it takes its connection
// down: there the process ends at once. In the browser the event loop never returns to main():
// the program ends there, and the page is told. The build picks one of process_end_native.cpp
// and process_end_wasm.cpp. Call once the application exists.
void endProcessWithApplication();

} // namespace kelmora
