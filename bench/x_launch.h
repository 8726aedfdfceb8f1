#pragma once

// What the benchmarks that follow programs through X events share: the display with the DAMAGE
// and XTEST extensions, keys pressed through XTEST, one launch of a program followed through
// the windows it maps and the drawing that reaches them, and the figures they print.
//
// Drawing is seen through the X DAMAGE extension, so the programs need no hooks of their own:
// every top-level window gets a damage object as soon as it is created, and each drawing
// request into it reports the rectangle it touched.
//
// Needs an X display without a window manager, so that a program's own map request is what
// maps its window and the input focus stays where it is put; bench/startup.sh and bench/boxes.sh
// start a private Xvfb for it (tests/support/x_session.sh).

#include <X11/Xlib.h>
#include <chrono>
#include <functional>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point from, Clock::time_point to);

struct XSession {
    Display* display;
    int damageEventBase;
};

// Opens the display and watches its top-level windows come and go; prints why not and returns
// nothing when it cannot.
std::optional<XSession> openSession();

// Presses and releases `key` through XTEST, as a user's keyboard would, with `modifier` held
// unless it is NoSymbol; tells when the press was sent.
Clock::time_point pressKey(Display* display, KeySym key, KeySym modifier = NoSymbol);

// One run of one program, started at construction and killed at destruction, followed through
// the X events its windows cause. Its first mapped window is its main window.
class Launch {
public:
    Launch(const XSession& session, const char* program);
    ~Launch();
    Launch(const Launch&) = delete;
    Launch& operator=(const Launch&) = delete;

    pid_t pid() const { return child_; }
    Clock::time_point started() const { return started_; }
    Window mainWindow() const { return main_; }
    std::optional<Clock::time_point> mainMapped() const { return mainMapped_; }
    std::optional<Clock::time_point> mainPainted() const { return mainPainted_; }

    // Called for each window of the program as it is mapped or unmapped, and for each
    // rectangle drawn into one while it is mapped; each with the time its event arrived.
    std::function<void(Window, Clock::time_point)> onMap;
    std::function<void(Window)> onUnmap;
    std::function<void(Window, const XRectangle&, Clock::time_point)> onDamage;

    // Handles X events until `done` or the deadline; false if the deadline passed first or the
    // program ended.
    bool pumpUntil(const std::function<bool()>& done, Clock::time_point deadline);
    // Handles X events for a while, for whatever the program does meanwhile.
    void settle(Clock::duration time);
    // Until the main window is mapped and drawn; false if that does not happen in time.
    bool awaitMainWindow();

private:
    void handle();

    XSession session_;
    Clock::time_point started_;
    pid_t child_;
    Window main_ = None;
    std::vector<Window> mapped_;
    std::optional<Clock::time_point> mainMapped_;
    std::optional<Clock::time_point> mainPainted_;
};

// Runs `measure` for each program in turn, `runs` rounds and one uncounted round before them
// that fills the file and font caches; each round starts with the next program, so that a
// change in the machine's load touches all alike. Stops at the first `measure` that fails.
bool takeTurns(int runs, std::size_t programs,
               const std::function<bool(std::size_t program, bool counted)>& measure);

struct Spread {
    double median;
    double min;
    double max;
};

Spread spreadOf(std::vector<double> values);
// Prints median, minimum and maximum in three columns of 8.
void printSpread(const Spread& spread);

const char* baseName(const char* path);

} // namespace bench
