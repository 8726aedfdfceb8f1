#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace kelmora {

// The one failure type of the program. Whatever goes wrong in a command is thrown as a
// Failure and caught by the command dispatcher, which shows its message in the error box.
class Failure : public std::exception {
public:
    explicit Failure(std::u16string message);

    const std::u16string& message() const noexcept { return message_; }
    // The message in UTF-8, for whatever reports a failure that escaped (a test runner, say).
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    std::u16string message_;
    std::string utf8_;
};

// The messages a calculation can fail with; the texts are the run-time's own, in English.
//
// Worked examples (the message; the error box adds the full stop):
//   notANumber(u"0,9")        "'0,9' is not a valid floating point value"
//   notANumber(u"")           "'' is not a valid floating point value"
//   notANumber(u"  0.9\t")    "'  0.9\t' is not a valid floating point value"  the text kept whole
//   divisionByZero()          "Floating point division by zero"
//   invalidOperation()        "Invalid floating point operation"
//   overflow()                "Floating point overflow"
namespace failures {
Failure notANumber(std::u16string_view text);
Failure divisionByZero();
Failure invalidOperation();
Failure overflow();
} // namespace failures

} // namespace kelmora
