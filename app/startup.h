#pragma once

class QWidget;

namespace kelmora {

// Call before the application object is made. Until prepareApplication(), Qt's platform
// messages are held back, and a platform that cannot start (no display to connect to) ends the
// program with one line on standard error and exit status 1 instead of an abort.
void guardStartup();

// Prepares the run-time environment once the application object exists and before the window
// is made: the application title, the decimal separator, Qt's translation, the stand-ins for the
// window's Song face and the window's interfaces for assistive tools; how the process ends
// (app/process_end.h).
void prepareApplication();

// Gives the application and `window` the program icon, and shows the window: maximised or
// minimised when the one who started the program asked for that, else in its normal state.
void showMainWindow(QWidget& window);

} // namespace kelmora
