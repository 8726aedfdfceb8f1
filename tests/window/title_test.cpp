#include "window/message_box.h"
#include "window/title.h"
#include "support/qt_printing.h"

#include <gtest/gtest.h>

namespace kelmora {
namespace {

TEST(Title, TakesTheProgramFileNameUpToItsFirstDot) {
    const struct {
        const char* path;
        const char* title;
    } cases[] = {
        {"/usr/bin/kelmora", "kelmora"},
        {"CALC.V2.EXE", "Calc"},
        {"calc.exe", "calc"},
        {"/opt/tools.d/KELMORA", "Kelmora"}, // dots in the directory do not count
        {"/home/u/my.calc.tar.gz", "my"},
        {"/home/u/ÄRGER.BIN", "Ärger"}, // non-ASCII letters are lowered too
        {"/home/u/äRGER", "ärger"},     // the first character is never raised
        {"/home/u/ΔΕΛΤΑ", "Δελτα"},
        {"/home/u/𝐀BC", "𝐀bc"}, // a first character outside the BMP stays whole
        {"/home/u/.hidden", ""},
        {"/home/u/", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(titleOfProgram(QString::fromUtf8(c.path)), QString::fromUtf8(c.title)) << c.path;
}

TEST(ErrorText, AddsAFullStopAfterCharactersThatSortAfterIt) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Floating point overflow", "Floating point overflow."},
        {"'0.9' is not a valid floating point value", "'0.9' is not a valid floating point value."},
        {"数据有问题", "数据有问题."}, // any character beyond ASCII sorts after "."
        {"a/", "a/."},                 // "/" is 0x2F
        {"Done.", "Done."},
        {"Stop!", "Stop!"},
        {"(x)", "(x)"},
        {"a-", "a-"}, // "-" is 0x2D
        {"trailing ", "trailing "},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorText(QString::fromUtf8(c.message)), QString::fromUtf8(c.shown)) << c.message;
}

} // namespace
} // namespace kelmora
