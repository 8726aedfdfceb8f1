// How long a whole calculation takes, and how reading scales with the length of a text.

#include "calc/calculation.h"
#include "calc/failure.h"
#include "calc/number_reading.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

void wholeCalculation(benchmark::State& state) {
    const kelmora::EntryTexts defaults{u"0.9", u"0.9", u"658.1793", u"20000"};
    for (auto _ : state)
        benchmark::DoNotOptimize(kelmora::calculateCurrent(defaults, u'.'));
}
BENCHMARK(wholeCalculation);

// A long text of digits with a separator in the middle, refused at its last character so that
// every character is looked at.
void readLongText(benchmark::State& state) {
    const auto length = static_cast<std::size_t>(state.range(0));
    std::u16string text(length, u'0');
    text[length / 2] = u'.';
    text.back() = u'x';
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(kelmora::readNumber(text, u'.'));
        } catch (const kelmora::Failure& failure) {
            benchmark::DoNotOptimize(failure.message().size());
        }
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(readLongText)->RangeMultiplier(4)->Range(1 << 10, 1 << 20)->Complexity(benchmark::oN);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
