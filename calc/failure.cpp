/*
 * Builds the failures a calculation can raise; each holds its UTF-16 text and a UTF-8 copy made at
 * construction, so what() converts nothing.
 */
#include "calc/failure.h"

#include "calc/utf8.h"

#include <utility>

namespace kelmora {

// utf8_ is made from message_, not from the moved-from parameter, so message_ must stay declared
// first.
Failure::Failure(std::u16string message) : message_(std::move(message)), utf8_(utf8(message_)) {}

namespace failures {

Failure notANumber(std::u16string_view text) {
    std::u16string message;
    message.reserve(text.size() + 40);
    message += u'\'';
    message += text;
    message += u"' is not a valid floating point value";
    return Failure(std::move(message));
}

Failure divisionByZero() {
    return Failure(u"Floating point division by zero");
}
Failure invalidOperation() {
    return Failure(u"Invalid floating point operation");
}
Failure overflow() {
    return Failure(u"Floating point overflow");
}

} // namespace failures

} // namespace kelmora
