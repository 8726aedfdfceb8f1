#pragma once

// Calculations through the window, four entry texts to the text of the box they bring: results,
// the refusal of a demand coefficient above 1, and every kind of failure. The window test runs
// each once; the stress test runs them all in turn ten thousand times.

namespace kelmora::test {

struct CalculationCase {
    const char *kx, *cosPhi, *va, *pe, *box;
};

inline constexpr CalculationCase kCalculationCases[] = {
    {"0.9", "0.9", "658.1793", "20000", "计算电流为：30.39（A）！"}, // the defaults
    {"1", "0.8", "658.1793", "20000", "计算电流为：37.98（A）！"},
    {"0.7", "0.85", "380", "15000", "计算电流为：32.51（A）！"},
    {"2", "0.9", "658.1793", "20000", "数据有问题！"},
    {"0.5", "1", "1", "1e20", "计算电流为：5E19（A）！"},
    {"0.9", "0.9", "0", "20000", "Floating point division by zero."},
    {"0.9", "0.9", "0", "0", "Invalid floating point operation."},
    {"0.9", "0.9", "658.1793", "1e500", "Floating point overflow."},
    {"0.9", "1e-300", "1e-300", "1e300", "Floating point overflow."},
    {"", "0.9", "658.1793", "20000", "'' is not a valid floating point value."},
    {"5", "0.9", "658.1793", "20 kW", "'20 kW' is not a valid floating point value."},
    {"0.9", "x", "658.1793", "20000", "'x' is not a valid floating point value."},
    {"0.9", "<b>x</b>", "658.1793", "20000", "'<b>x</b>' is not a valid floating point value."},
};

} // namespace kelmora::test
