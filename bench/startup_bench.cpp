// Start-up benchmark: how long a program takes from fork+exec until its top-level window is
// mapped, and how much memory it holds once idle, beside the same figures for a floor program
// (a bare Qt window) that shows what any Qt program of this kind costs.
//
// Needs an X display without a window manager, so that the program's own map request is what
// maps the window; bench/startup.sh starts a private Xvfb for it.
//
// Usage: startup_bench RUNS PROGRAM FLOOR

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kMapTimeout = std::chrono::seconds(20);
// Long enough for the first paint and whatever the program does right after it.
constexpr auto kSettleTime = std::chrono::milliseconds(300);

struct Sample {
    double startupMs;
    double residentMiB;
};

// Windows can vanish between an event and a query about them; such errors are expected.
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

// When `child` mapped a top-level window; nothing if it ended or the deadline passed first.
std::optional<Clock::time_point> waitForMap(Display* display, pid_t child,
                                            Clock::time_point deadline) {
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (Clock::now() < deadline && !hasEnded(child)) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            const auto when = Clock::now();
            if (event.type == MapNotify && windowPid(display, event.xmap.window) == child)
                return when;
        }
        // A short wait, so that a child that dies without a window is noticed.
        poll(&connection, 1, 10);
    }
    return std::nullopt;
}

double residentMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:"))
            return std::stod(line.substr(6)) / 1024.0; // given in kB
    return -1;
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

std::optional<Sample> measure(Display* display, const char* program) {
    XSync(display, True); // forget the events of earlier runs
    const auto started = Clock::now();
    const pid_t child = start(program);
    if (child < 0)
        return std::nullopt;
    std::optional<Sample> sample;
    if (const auto mapped = waitForMap(display, child, started + kMapTimeout)) {
        std::this_thread::sleep_for(kSettleTime);
        sample = Sample{std::chrono::duration<double, std::milli>(*mapped - started).count(),
                        residentMiB(child)};
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return sample;
}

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
    Spread startup;
    Spread resident;
};

Figures figuresOf(const std::vector<Sample>& samples) {
    std::vector<double> startup;
    std::vector<double> resident;
    for (const Sample& sample : samples) {
        startup.push_back(sample.startupMs);
        resident.push_back(sample.residentMiB);
    }
    return {spreadOf(startup), spreadOf(resident)};
}

void printRow(const char* program, const Figures& figures) {
    const char* slash = std::strrchr(program, '/');
    const char* name = slash ? slash + 1 : program;
    std::printf("%-22s %8.1f %8.1f %8.1f   %8.1f %8.1f %8.1f\n", name, figures.startup.median,
                figures.startup.min, figures.startup.max, figures.resident.median,
                figures.resident.min, figures.resident.max);
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc == 4 ? std::atoi(argv[1]) : 0;
    if (runs < 1) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM FLOOR\n", argv[0]);
        return 2;
    }
    const char* programs[] = {argv[2], argv[3]};

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the display \"%s\"\n", XDisplayName(nullptr));
        return 1;
    }
    XSetErrorHandler(ignoreXError);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    // The programs take turns, so that a change in the machine's load touches both alike. The
    // first round fills the file and font caches and is not counted.
    std::vector<Sample> samples[2];
    for (int round = 0; round <= runs; ++round) {
        for (int which = 0; which < 2; ++which) {
            const auto sample = measure(display, programs[which]);
            if (!sample) {
                std::fprintf(stderr, "%s ended or mapped no window within %lld s\n",
                             programs[which], static_cast<long long>(kMapTimeout.count()));
                return 1;
            }
            if (round > 0)
                samples[which].push_back(*sample);
        }
    }
    XCloseDisplay(display);

    const Figures program = figuresOf(samples[0]);
    const Figures floor = figuresOf(samples[1]);
    std::printf("Start-up: fork+exec until the top-level window is mapped. RSS: VmRSS %lld ms "
                "later.\n%d runs each, after one uncounted round.\n\n",
                static_cast<long long>(kSettleTime.count()), runs);
    std::printf("%-22s %26s   %26s\n", "", "start-up (ms)", "RSS (MiB)");
    std::printf("%-22s %8s %8s %8s   %8s %8s %8s\n", "", "median", "min", "max", "median", "min",
                "max");
    printRow(programs[0], program);
    printRow(programs[1], floor);
    std::printf("%-22s %8.2f %17s   %8.2f\n", "ratio of medians",
                program.startup.median / floor.startup.median, "",
                program.resident.median / floor.resident.median);
    return 0;
}
