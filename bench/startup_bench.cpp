// Start-up benchmark: how long a program takes from fork+exec until its top-level window is
// mapped and until its first drawing reaches that window, and how much memory it then holds,
// beside the same figures for floor programs that show what any Qt program of this kind costs.
// For the program under test it also times the first reveal of a field pair: from Alt+T until
// the pair is drawn.
//
// Beside the wall-clock time to the map, the CPU time the program spent until then (all its
// threads), which a busy machine disturbs far less.
//
// Drawing is seen through the X DAMAGE extension, so the programs need no hooks of their own:
// every top-level window gets a damage object as soon as it is created, and each drawing
// request into it reports the rectangle it touched.
//
// Needs an X display without a window manager, so that the program's own map request is what
// maps the window and the input focus stays where it is put; bench/startup.sh starts a private
// Xvfb for it.
//
// Usage: startup_bench RUNS PROGRAM FLOOR...

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kStartTimeout = std::chrono::seconds(20);
constexpr auto kRevealTimeout = std::chrono::seconds(5);
// Long enough for whatever the program does right after its first paint.
constexpr auto kSettleTime = std::chrono::milliseconds(300);
// The client area below the menu bar, and a point inside the first entry, in its coordinates.
constexpr int kClientHeight = 223;
constexpr int kFirstEntryX = 142;
constexpr int kFirstEntryY = 44;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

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
    siginfo_t info{};
    // WNOWAIT leaves the child to be reaped by the caller.
    return waitid(P_PID, child, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child;
}

double residentMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:"))
            return std::stod(line.substr(6)) / 1024.0; // given in kB
    return -1;
}

// CPU time the process has run so far, over all its threads, from the scheduler's statistics.
double cpuMs(pid_t pid) {
    double nanoseconds = 0;
    std::error_code error;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double running = 0;
        if (schedstat >> running)
            nanoseconds += running;
    }
    return nanoseconds / 1e6;
}

pid_t start(const char* program) {
    const pid_t child = fork();
    if (child == 0) {
        // The program's own messages would break up the table.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

struct Sample {
    double mapMs;
    double mapCpuMs;
    double paintMs;
    double residentMiB;
    std::optional<double> revealMs;
};

// One launch of one program, followed through the X events it causes.
class Launch {
public:
    Launch(Display* display, int damageEventBase)
        : display_(display), damageEventBase_(damageEventBase) {}

    std::optional<Sample> run(const char* program, bool reveal) {
        XSync(display_, True); // forget the events of earlier runs
        started_ = Clock::now();
        child_ = start(program);
        if (child_ < 0)
            return std::nullopt;
        std::optional<Sample> sample = follow(reveal);
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
        return sample;
    }

private:
    std::optional<Sample> follow(bool reveal) {
        const auto deadline = started_ + kStartTimeout;
        if (!pumpUntil([this] { return painted_.has_value(); }, deadline))
            return std::nullopt;
        pumpUntil([] { return false; }, Clock::now() + kSettleTime);
        Sample sample{millisecondsBetween(started_, *mapped_),
                      mapCpuMs_,
                      millisecondsBetween(started_, *painted_),
                      residentMiB(child_),
                      {}};
        if (reveal) {
            const auto revealed = timeReveal();
            if (!revealed)
                return std::nullopt;
            sample.revealMs = *revealed;
        }
        return sample;
    }

    // Alt+T through XTEST, as a user's keyboard would send it, until a drawing covers the
    // first entry.
    std::optional<double> timeReveal() {
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        XSync(display_, False);
        pumpUntil([] { return false; }, Clock::now() + std::chrono::milliseconds(100));

        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display_, window_, &attributes))
            return std::nullopt;
        probe_ = XPoint{kFirstEntryX, short(attributes.height - kClientHeight + kFirstEntryY)};
        const KeyCode alt = XKeysymToKeycode(display_, XK_Alt_L);
        const KeyCode t = XKeysymToKeycode(display_, XK_t);
        const auto pressed = Clock::now();
        XTestFakeKeyEvent(display_, alt, True, CurrentTime);
        XTestFakeKeyEvent(display_, t, True, CurrentTime);
        XTestFakeKeyEvent(display_, t, False, CurrentTime);
        XTestFakeKeyEvent(display_, alt, False, CurrentTime);
        XFlush(display_);
        if (!pumpUntil([this] { return revealed_.has_value(); }, pressed + kRevealTimeout))
            return std::nullopt;
        return millisecondsBetween(pressed, *revealed_);
    }

    // Handles X events until `done` or the deadline; false if the deadline passed first or the
    // program ended.
    bool pumpUntil(const std::function<bool()>& done, Clock::time_point deadline) {
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        while (!done()) {
            if (Clock::now() >= deadline || hasEnded(child_))
                return false;
            while (XPending(display_) && !done())
                handle();
            // A short wait, so that a child that dies without a window is noticed.
            if (!done())
                poll(&connection, 1, 5);
        }
        return true;
    }

    void handle() {
        XEvent event;
        XNextEvent(display_, &event);
        const auto when = Clock::now();
        if (event.type == CreateNotify) {
            XDamageCreate(display_, event.xcreatewindow.window, XDamageReportRawRectangles);
        } else if (event.type == MapNotify && !mapped_ &&
                   windowPid(display_, event.xmap.window) == child_) {
            mapped_ = when;
            mapCpuMs_ = cpuMs(child_);
            window_ = event.xmap.window;
        } else if (event.type == damageEventBase_ + XDamageNotify) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (!mapped_ || damage.drawable != window_)
                return;
            if (!painted_)
                painted_ = when;
            const XRectangle& area = damage.area;
            if (probe_ && !revealed_ && probe_->x >= area.x && probe_->x < area.x + area.width &&
                probe_->y >= area.y && probe_->y < area.y + area.height)
                revealed_ = when;
        }
    }

    Display* display_;
    int damageEventBase_;
    pid_t child_ = -1;
    Window window_ = None;
    Clock::time_point started_;
    std::optional<Clock::time_point> mapped_;
    double mapCpuMs_ = 0;
    std::optional<Clock::time_point> painted_;
    std::optional<Clock::time_point> revealed_;
    std::optional<XPoint> probe_;
};

struct Spread {
    double median;
    double min;
    double max;
};

Spread spreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    const double median =
        values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    return {median, values.front(), values.back()};
}

struct Figures {
    Spread map;
    Spread mapCpu;
    Spread paint;
    Spread resident;
};

Figures figuresOf(const std::vector<Sample>& samples) {
    std::vector<double> map, mapCpu, paint, resident;
    for (const Sample& sample : samples) {
        map.push_back(sample.mapMs);
        mapCpu.push_back(sample.mapCpuMs);
        paint.push_back(sample.paintMs);
        resident.push_back(sample.residentMiB);
    }
    return {spreadOf(map), spreadOf(mapCpu), spreadOf(paint), spreadOf(resident)};
}

const char* baseName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

void printSpread(const Spread& spread) {
    std::printf("   %7.1f %7.1f %7.1f", spread.median, spread.min, spread.max);
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc >= 4 ? std::atoi(argv[1]) : 0;
    if (runs < 1) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM FLOOR...\n", argv[0]);
        return 2;
    }
    const std::vector<const char*> programs(argv + 2, argv + argc);

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the display \"%s\"\n", XDisplayName(nullptr));
        return 1;
    }
    int damageEventBase = 0, damageErrorBase = 0, major = 0, minor = 0, xtestEventBase = 0,
        xtestErrorBase = 0;
    if (!XDamageQueryExtension(display, &damageEventBase, &damageErrorBase) ||
        !XTestQueryExtension(display, &xtestEventBase, &xtestErrorBase, &major, &minor)) {
        std::fprintf(stderr, "the display lacks the DAMAGE or the XTEST extension\n");
        return 1;
    }
    XSetErrorHandler(ignoreXError);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    // The programs take turns, each round starting with the next one, so that a change in the
    // machine's load touches all alike. The first round fills the file and font caches and is
    // not counted.
    std::vector<std::vector<Sample>> samples(programs.size());
    for (int round = 0; round <= runs; ++round) {
        for (std::size_t turn = 0; turn < programs.size(); ++turn) {
            const std::size_t which = (round + turn) % programs.size();
            const auto sample = Launch(display, damageEventBase).run(programs[which], which == 0);
            if (!sample) {
                std::fprintf(stderr, "%s ended, or did not map, paint or reveal in time\n",
                             programs[which]);
                return 1;
            }
            if (round > 0)
                samples[which].push_back(*sample);
        }
    }
    XCloseDisplay(display);

    std::vector<Figures> figures;
    figures.reserve(samples.size());
    for (const auto& programSamples : samples)
        figures.push_back(figuresOf(programSamples));

    std::printf("%d runs each, interleaved, after one uncounted round.\n"
                "map: fork+exec until the top-level window is mapped; CPU to map: the CPU time the "
                "program ran until then;\nfirst paint: fork+exec until the first drawing reaches "
                "the window; RSS: VmRSS %lld ms after the first paint.\n\n",
                runs, static_cast<long long>(kSettleTime.count()));
    std::printf("%-26s%26s%26s%26s%26s\n", "", "map (ms)", "CPU to map (ms)", "first paint (ms)",
                "RSS (MiB)");
    std::printf("%-26s", "");
    for (int column = 0; column < 4; ++column)
        std::printf("   %7s %7s %7s", "median", "min", "max");
    std::printf("\n");
    for (std::size_t i = 0; i < programs.size(); ++i) {
        std::printf("%-26s", baseName(programs[i]));
        printSpread(figures[i].map);
        printSpread(figures[i].mapCpu);
        printSpread(figures[i].paint);
        printSpread(figures[i].resident);
        std::printf("\n");
    }
    for (std::size_t i = 1; i < programs.size(); ++i) {
        const std::string name = std::string("ratio to ") + baseName(programs[i]);
        std::printf("%-26s   %7.3f %15s   %7.3f %15s   %7.3f %15s   %7.3f\n", name.c_str(),
                    figures[0].map.median / figures[i].map.median, "",
                    figures[0].mapCpu.median / figures[i].mapCpu.median, "",
                    figures[0].paint.median / figures[i].paint.median, "",
                    figures[0].resident.median / figures[i].resident.median);
    }

    std::vector<double> reveals;
    for (const Sample& sample : samples[0])
        reveals.push_back(*sample.revealMs);
    const Spread reveal = spreadOf(reveals);
    std::printf("\nFirst reveal of %s (Alt+T until the first entry is drawn), ms:\n"
                "  median %.1f, min %.1f, max %.1f\n",
                baseName(programs[0]), reveal.median, reveal.min, reveal.max);
    return 0;
}
