#include "tests/support/qt_printing.h"
#include "window/kernel/title.h"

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
        // Qt gives the program's path on Windows with "/" between its parts.
        {"C:/Program Files/Kelmora/kelmora.exe", "kelmora"},
        {"C:/Users/u/Desktop/Kelmora.Test.EXE", "Kelmora"},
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

} // namespace
} // namespace kelmora
