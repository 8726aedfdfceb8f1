// The failure messages of failure.h, and a failure that escapes a test showing its message.

#include "calc/failure.h"

#include <gtest/gtest.h>
#include <string>

namespace kelmora {
namespace {

// The worked examples of failure.h.
TEST(Failures, WorkedExamples) {
    const struct {
        const char* name;
        Failure failure;
        std::u16string message;
    } cases[] = {
        {"CommaText", failures::notANumber(u"0,9"), u"'0,9' is not a valid floating point value"},
        {"EmptyText", failures::notANumber(u""), u"'' is not a valid floating point value"},
        {"TextKeptWhole", failures::notANumber(u"  0.9\t"),
         u"'  0.9\t' is not a valid floating point value"},
        {"DivisionByZero", failures::divisionByZero(), u"Floating point division by zero"},
        {"Invalid", failures::invalidOperation(), u"Invalid floating point operation"},
        {"Overflow", failures::overflow(), u"Floating point overflow"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.failure.message(), c.message) << c.name;
}

// A test runner reports an escaped exception by what(): it must carry the message, as UTF-8.
TEST(Failures, WhatGivesTheMessageInUtf8) {
    const std::exception& escaped = failures::notANumber(u"数据");
    EXPECT_STREQ(escaped.what(), "'数据' is not a valid floating point value");
    EXPECT_STREQ(failures::overflow().what(), "Floating point overflow");
}

} // namespace
} // namespace kelmora
