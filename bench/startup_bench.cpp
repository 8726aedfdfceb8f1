// Start-up benchmark: how long a program takes from fork+exec until its top-level window is
// mapped and until its first drawing reaches that window, and how much memory it then holds,
// beside the same figures for floor programs that show what any Qt program of this kind costs.
// For the program under test it also times the first reveal of a field pair: from Alt+T until
// the pair is drawn.
//
// Beside the wall-clock time to the map, the CPU time the program spent until then (all its
// threads), which a busy machine disturbs far less.
//
// On a private Xvfb without a window manager; bench/startup.sh starts it.
//
// Usage: startup_bench RUNS PROGRAM FLOOR...

#include "bench/x_launch.h"

#include <X11/keysym.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using bench::Clock;
using bench::millisecondsBetween;
using bench::Spread;
using bench::spreadOf;

constexpr auto kRevealTimeout = std::chrono::seconds(5);
// Long enough for whatever the program does right after its first paint.
constexpr auto kSettleTime = std::chrono::milliseconds(300);
// The client area below the menu bar, and a point inside the first entry, in its coordinates.
constexpr int kClientHeight = 223;
constexpr int kFirstEntryX = 142;
constexpr int kFirstEntryY = 44;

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

struct Sample {
    double mapMs;
    double mapCpuMs;
    double paintMs;
    double residentMiB;
    std::optional<double> revealMs;
};

// Alt+T through XTEST until a drawing covers the first entry.
std::optional<double> timeReveal(const bench::XSession& session, bench::Launch& launch) {
    Display* display = session.display;
    const Window window = launch.mainWindow();
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    launch.settle(std::chrono::milliseconds(100));

    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return std::nullopt;
    const XPoint probe{kFirstEntryX, short(attributes.height - kClientHeight + kFirstEntryY)};
    std::optional<Clock::time_point> revealed;
    launch.onDamage = [&](Window drawn, const XRectangle& area, Clock::time_point when) {
        if (drawn == window && !revealed && probe.x >= area.x && probe.x < area.x + area.width &&
            probe.y >= area.y && probe.y < area.y + area.height)
            revealed = when;
    };
    const auto pressed = bench::pressKey(display, XK_t, XK_Alt_L);
    if (!launch.pumpUntil([&] { return revealed.has_value(); }, pressed + kRevealTimeout))
        return std::nullopt;
    return millisecondsBetween(pressed, *revealed);
}

// One launch of one program: its start-up, and for the program under test its first reveal.
std::optional<Sample> measure(const bench::XSession& session, const char* program, bool reveal) {
    bench::Launch launch(session, program);
    double mapCpuMs = 0;
    launch.onMap = [&](Window window, Clock::time_point) {
        if (window == launch.mainWindow())
            mapCpuMs = cpuMs(launch.pid());
    };
    if (!launch.awaitMainWindow())
        return std::nullopt;
    launch.settle(kSettleTime);
    Sample sample{millisecondsBetween(launch.started(), *launch.mainMapped()),
                  mapCpuMs,
                  millisecondsBetween(launch.started(), *launch.mainPainted()),
                  residentMiB(launch.pid()),
                  {}};
    if (reveal) {
        sample.revealMs = timeReveal(session, launch);
        if (!sample.revealMs)
            return std::nullopt;
    }
    return sample;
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

} // namespace

int main(int argc, char** argv) {
    const int runs = argc >= 4 ? std::atoi(argv[1]) : 0;
    if (runs < 1) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM FLOOR...\n", argv[0]);
        return 2;
    }
    const std::vector<const char*> programs(argv + 2, argv + argc);

    const auto session = bench::openSession();
    if (!session)
        return 1;
    std::vector<std::vector<Sample>> samples(programs.size());
    const bool measured =
        bench::takeTurns(runs, programs.size(), [&](std::size_t which, bool counted) {
            const auto sample = measure(*session, programs[which], which == 0);
            if (!sample) {
                std::fprintf(stderr, "%s ended, or did not map, paint or reveal in time\n",
                             programs[which]);
                return false;
            }
            if (counted)
                samples[which].push_back(*sample);
            return true;
        });
    XCloseDisplay(session->display);
    if (!measured)
        return 1;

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
        std::printf("%-26s", bench::baseName(programs[i]));
        bench::printSpread(figures[i].map);
        bench::printSpread(figures[i].mapCpu);
        bench::printSpread(figures[i].paint);
        bench::printSpread(figures[i].resident);
        std::printf("\n");
    }
    for (std::size_t i = 1; i < programs.size(); ++i) {
        const std::string name = std::string("ratio to ") + bench::baseName(programs[i]);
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
                bench::baseName(programs[0]), reveal.median, reveal.min, reveal.max);
    return 0;
}
