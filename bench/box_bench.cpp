// Box benchmark: what the user waits for between choosing 计算电流 with Alt+Y and its box on
// screen, beside a floor, a plain Qt window whose same command shows the same text in
// QMessageBox. For each launch it times the first box after start, then several later ones,
// each from the key press until the box's window is mapped and until its first drawing reaches
// that window; for the information box (the default texts) and for the error box (the first
// entry revealed with Alt+T, Tab into it and "x" typed over its text).
//
// The programs take their keys through XTEST, as from a user's keyboard. Before each Alt+Y the
// main window is given the input focus and the program left alone for a moment, and each box is
// closed with Return, so that every key press finds the program idle.
//
// Usage: box_bench RUNS LATER PROGRAM FLOOR   (LATER: the later boxes of each launch)

#include "bench/x_launch.h"

#include <X11/keysym.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

using bench::Clock;
using bench::millisecondsBetween;
using bench::Spread;
using bench::spreadOf;

constexpr auto kBoxTimeout = std::chrono::seconds(5);
// Long enough for whatever a program does after its first paint, after a key or after a box.
constexpr auto kSettleTime = std::chrono::milliseconds(150);

enum class Box { Information, Error };
constexpr std::array kBoxes = {Box::Information, Box::Error};

// From the key press, in ms.
struct BoxTimes {
    double mapped;
    double drawn;
};

struct Sample {
    BoxTimes first;
    std::vector<BoxTimes> later;
};

void focusAndSettle(const bench::XSession& session, bench::Launch& launch, Window window) {
    XSetInputFocus(session.display, window, RevertToParent, CurrentTime);
    XSync(session.display, False);
    launch.settle(kSettleTime);
}

// Alt+Y in the main window, until the box is mapped and drawn; then Return closes it.
std::optional<BoxTimes> timeBox(const bench::XSession& session, bench::Launch& launch) {
    focusAndSettle(session, launch, launch.mainWindow());
    Window box = None;
    std::optional<Clock::time_point> mapped, drawn;
    bool closed = false;
    launch.onMap = [&](Window window, Clock::time_point when) {
        if (window != launch.mainWindow() && !mapped) {
            box = window;
            mapped = when;
        }
    };
    launch.onDamage = [&](Window window, const XRectangle&, Clock::time_point when) {
        if (window == box && !drawn)
            drawn = when;
    };
    launch.onUnmap = [&](Window window) { closed = closed || window == box; };

    const auto pressed = bench::pressKey(session.display, XK_y, XK_Alt_L);
    if (!launch.pumpUntil([&] { return drawn.has_value(); }, pressed + kBoxTimeout))
        return std::nullopt;
    const BoxTimes times{millisecondsBetween(pressed, *mapped),
                         millisecondsBetween(pressed, *drawn)};
    focusAndSettle(session, launch, box);
    const auto closing = bench::pressKey(session.display, XK_Return);
    if (!launch.pumpUntil([&] { return closed; }, closing + kBoxTimeout))
        return std::nullopt;
    launch.settle(kSettleTime);
    return times;
}

// One launch: its first box after start and `later` boxes after it.
std::optional<Sample> measure(const bench::XSession& session, const char* program, Box kind,
                              int later) {
    bench::Launch launch(session, program);
    if (!launch.awaitMainWindow())
        return std::nullopt;
    launch.settle(kSettleTime);
    if (kind == Box::Error) {
        focusAndSettle(session, launch, launch.mainWindow());
        for (const auto& [key, modifier] :
             {std::pair<KeySym, KeySym>{XK_t, XK_Alt_L}, {XK_Tab, NoSymbol}, {XK_x, NoSymbol}}) {
            bench::pressKey(session.display, key, modifier);
            launch.settle(kSettleTime);
        }
    }
    Sample sample;
    for (int box = 0; box <= later; ++box) {
        const auto times = timeBox(session, launch);
        if (!times)
            return std::nullopt;
        if (box == 0)
            sample.first = *times;
        else
            sample.later.push_back(*times);
    }
    return sample;
}

struct Figures {
    Spread mapped;
    Spread drawn;
};

Figures figuresOf(const std::vector<BoxTimes>& times) {
    std::vector<double> mapped, drawn;
    for (const BoxTimes& box : times) {
        mapped.push_back(box.mapped);
        drawn.push_back(box.drawn);
    }
    return {spreadOf(mapped), spreadOf(drawn)};
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc == 5 ? std::atoi(argv[1]) : 0;
    const int later = argc == 5 ? std::atoi(argv[2]) : 0;
    if (runs < 1 || later < 1) {
        std::fprintf(stderr, "usage: %s RUNS LATER PROGRAM FLOOR\n", argv[0]);
        return 2;
    }
    const std::array<const char*, 2> programs = {argv[3], argv[4]};
    const auto session = bench::openSession();
    if (!session)
        return 1;

    // One turn is one launch of one program for one kind of box.
    const std::size_t turns = programs.size() * kBoxes.size();
    std::vector<std::vector<BoxTimes>> first(turns), laterBoxes(turns);
    const bool measured = bench::takeTurns(runs, turns, [&](std::size_t turn, bool counted) {
        const char* program = programs[turn % programs.size()];
        const auto sample = measure(*session, program, kBoxes[turn / programs.size()], later);
        if (!sample) {
            std::fprintf(stderr, "%s ended, or did not start or show a box in time\n", program);
            return false;
        }
        if (counted) {
            first[turn].push_back(sample->first);
            laterBoxes[turn].insert(laterBoxes[turn].end(), sample->later.begin(),
                                    sample->later.end());
        }
        return true;
    });
    XCloseDisplay(session->display);
    if (!measured)
        return 1;

    std::printf("%d launches of each program for each box, interleaved, after one uncounted "
                "round;\nin each launch the first box after start, then %d later ones.\n"
                "mapped: the Alt+Y press until the box's window is mapped; drawn: until its first "
                "drawing reaches it.\n\n",
                runs, later);
    std::printf("%-32s%26s%26s\n", "", "mapped (ms)", "drawn (ms)");
    std::printf("%-32s", "");
    for (int column = 0; column < 2; ++column)
        std::printf("   %7s %7s %7s", "median", "min", "max");
    std::printf("\n");
    for (std::size_t kind = 0; kind < kBoxes.size(); ++kind) {
        const char* boxName = kBoxes[kind] == Box::Information ? "information" : "error";
        for (const auto* times : {&first, &laterBoxes}) {
            std::printf("%s box, %s\n", boxName, times == &first ? "first after start" : "later");
            std::array<Figures, 2> figures;
            for (std::size_t program = 0; program < programs.size(); ++program) {
                const std::size_t turn = kind * programs.size() + program;
                figures[program] = figuresOf((*times)[turn]);
                std::printf("  %-30s", bench::baseName(programs[program]));
                bench::printSpread(figures[program].mapped);
                bench::printSpread(figures[program].drawn);
                std::printf("\n");
            }
            std::printf("  %-30s   %7.3f %15s   %7.3f\n", "ratio to the floor",
                        figures[0].mapped.median / figures[1].mapped.median, "",
                        figures[0].drawn.median / figures[1].drawn.median);
        }
    }
    return 0;
}
