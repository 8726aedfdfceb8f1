#pragma once

#include <string>
#include <string_view>

namespace kelmora {

// UTF-8 for reporting the core's UTF-16 texts outside the window: a failure's what(), the tests'
// messages. Each UTF-16 unit becomes one character of one to three bytes; the texts hold no
// surrogate pairs worth joining, and a lone surrogate is written as it is.
//
// Worked examples:
//   u"0.9"        "0.9"
//   u"cosφ"       "cos\xCF\x86"
//   u"数据"       "\xE6\x95\xB0\xE6\x8D\xAE"
std::string utf8(std::u16string_view text);

} // namespace kelmora
