/*
 * Starts a program, follows the windows it maps and the drawing that reaches them through X
 * events, and summarises measured values. openSession comes first: it selects the root window's
 * events and supplies the damage event base by which Launch recognises drawing. Launch forks the
 * program; pumpUntil, on which settle and awaitMainWindow are built, then passes queued events one
 * at a time to handle, which updates the window list and the main window's times before it invokes
 * a callback. Events are handled only inside those calls, so a time recorded is when the event was
 * taken from the queue.
 */
#include "bench/x_launch.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

namespace {

constexpr auto kStartTimeout = std::chrono::seconds(20);

// Windows can vanish between an event and a request about them, and input-only windows take
// no damage object; such errors are expected.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The process id the window's client stored in _NET_WM_PID, or -1.
pid_t windowPid(Display* display, Window window) {
    static const Atom netWmPid = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    pid_t pid = -1;
    // A missing property still counts as Success, with format 0, so the format and count are
    // checked before the data is read.
    if (XGetWindowProperty(display, window, netWmPid, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &remaining, &data) == Success &&
        data) {
        // Xlib hands 32-bit properties over as longs.
        if (format == 32 && count == 1)
            pid = static_cast<pid_t>(*reinterpret_cast<const long*>(data));
        XFree(data);
    }
    return pid;
}

bool hasEnded(pid_t child) {
    // With WNOHANG, waitid also returns 0 when the child is still running; the zeroed si_pid is
    // what tells the two cases apart.
    siginfo_t info{};
    // WNOWAIT leaves the child to be reaped by the caller.
    return waitid(P_PID, child, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child;
}

pid_t start(const char* program) {
    const pid_t child = fork();
    if (child == 0) {
        // The program's own messages would break up the table.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // exec keeps the process id, so the id fork returned is also the one the program's windows
        // are matched by.
        execl(program, program, static_cast<char*>(nullptr));
        // _exit skips the exit handlers and stdio buffers copied from the parent, which would
        // otherwise run or be flushed twice.
        _exit(127);
    }
    return child;
}

} // namespace

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

std::optional<XSession> openSession() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the display \"%s\"\n", XDisplayName(nullptr));
        return std::nullopt;
    }
    int damageEventBase = 0, damageErrorBase = 0, major = 0, minor = 0, xtestEventBase = 0,
        xtestErrorBase = 0;
    if (!XDamageQueryExtension(display, &damageEventBase, &damageErrorBase) ||
        !XTestQueryExtension(display, &xtestEventBase, &xtestErrorBase, &major, &minor)) {
        std::fprintf(stderr, "the display lacks the DAMAGE or the XTEST extension\n");
        XCloseDisplay(display);
        return std::nullopt;
    }
    // The handler is process-wide, so it covers errors on other displays too.
    XSetErrorHandler(ignoreXError);
    // Reports creation, mapping and unmapping of the root's direct children only; windows nested
    // inside them send nothing here.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    return XSession{display, damageEventBase};
}

Clock::time_point pressKey(Display* display, KeySym key, KeySym modifier) {
    const KeyCode held = modifier == NoSymbol ? 0 : XKeysymToKeycode(display, modifier);
    const KeyCode pressed = XKeysymToKeycode(display, key);
    // Taken after the key codes are looked up and before anything is sent, so the lookup does not
    // count towards a measured delay.
    const auto when = Clock::now();
    // The modifier goes down before the key and up after it, so both key events carry it.
    if (held)
        XTestFakeKeyEvent(display, held, True, CurrentTime);
    XTestFakeKeyEvent(display, pressed, True, CurrentTime);
    XTestFakeKeyEvent(display, pressed, False, CurrentTime);
    if (held)
        XTestFakeKeyEvent(display, held, False, CurrentTime);
    XFlush(display);
    return when;
}

// The clock is read before the fork, so the cost of starting the process is part of each time
// measured from started(). If the fork fails, child_ is -1: pumpUntil then gives up at once and
// the destructor does nothing.
Launch::Launch(const XSession& session, const char* program) : session_(session) {
    XSync(session_.display, True); // forget the events of earlier runs
    started_ = Clock::now();
    child_ = start(program);
}

Launch::~Launch() {
    // The test matters: kill with -1 would signal every process the user may signal. A child that
    // has already ended is still unreaped here, so its id cannot have passed to another process.
    if (child_ > 0) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
}

bool Launch::pumpUntil(const std::function<bool()>& done, Clock::time_point deadline) {
    pollfd connection{ConnectionNumber(session_.display), POLLIN, 0};
    while (!done()) {
        if (child_ < 0 || Clock::now() >= deadline || hasEnded(child_))
            return false;
        // Checking done after each event leaves later events queued for the next call. The queue
        // must be drained before poll, because events Xlib has already read no longer make the
        // connection readable.
        while (XPending(session_.display) && !done())
            handle();
        // A short wait, so that a child that dies without a window is noticed.
        if (!done())
            poll(&connection, 1, 5);
    }
    return true;
}

void Launch::settle(Clock::duration time) {
    // The condition never holds, so this lasts the full time unless the program ends first.
    pumpUntil([] { return false; }, Clock::now() + time);
}

bool Launch::awaitMainWindow() {
    // The limit counts from the start of the program, not from this call.
    return pumpUntil([this] { return mainPainted_.has_value(); }, started_ + kStartTimeout);
}

void Launch::handle() {
    XEvent event;
    XNextEvent(session_.display, &event);
    const auto when = Clock::now();
    if (event.type == CreateNotify) {
        // Created before the window is mapped, so that its first drawing is not missed. At the raw
        // level each rectangle is reported without the damage having to be subtracted first. The
        // owner is not checked until the window is mapped.
        XDamageCreate(session_.display, event.xcreatewindow.window, XDamageReportRawRectangles);
    } else if (event.type == MapNotify) {
        const Window window = event.xmap.window;
        // A window without a process id gives -1 and is ignored, as is one mapped by a different
        // process than the one started.
        if (windowPid(session_.display, window) != child_)
            return;
        mapped_.push_back(window);
        // Set once: a later window, or the same one mapped again, does not replace the main window
        // or its time.
        if (!mainMapped_) {
            mainMapped_ = when;
            main_ = window;
        }
        if (onMap)
            onMap(window, when);
    } else if (event.type == UnmapNotify) {
        const auto found = std::find(mapped_.begin(), mapped_.end(), event.xunmap.window);
        if (found == mapped_.end())
            return;
        mapped_.erase(found);
        if (onUnmap)
            onUnmap(event.xunmap.window);
    } else if (event.type == session_.damageEventBase + XDamageNotify) {
        const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
        // Drops drawing in other programs' windows and in windows not currently mapped.
        if (std::find(mapped_.begin(), mapped_.end(), damage.drawable) == mapped_.end())
            return;
        if (damage.drawable == main_ && !mainPainted_)
            mainPainted_ = when;
        if (onDamage)
            onDamage(damage.drawable, damage.area, when);
    }
}

bool takeTurns(int runs, std::size_t programs,
               const std::function<bool(std::size_t program, bool counted)>& measure) {
    // With 3 programs, round 0 runs 0, 1, 2 uncounted, round 1 runs 1, 2, 0 and round 2 runs 2, 0,
    // 1. So `runs` of 2 makes 9 calls, 6 of them counted.
    for (int round = 0; round <= runs; ++round)
        for (std::size_t turn = 0; turn < programs; ++turn)
            if (!measure((round + turn) % programs, round > 0))
                return false;
    return true;
}

// Needs at least one value. An even count averages the middle two: 4, 1, 3, 2 gives a median of
// 2.5.
Spread spreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    const double median =
        values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    return {median, values.front(), values.back()};
}

// Prints no newline, so a row can go on after it.
void printSpread(const Spread& spread) {
    std::printf("   %7.1f %7.1f %7.1f", spread.median, spread.min, spread.max);
}

// Returns a pointer into `path`, valid only as long as `path` is: "/usr/bin/env" gives "env", and
// a name without a slash comes back whole.
const char* baseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

} // namespace bench
