#include "window/kernel/decimal_separator.h"

#include <QLocale>
#include <QString>
#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <string>

namespace kelmora {

namespace {

// The page's listener for the browser's languagechange event.
void languageChanged(emscripten::val) {
    rereadDecimalSeparator();
}

} // namespace

char16_t userDecimalSeparator() {
    // The browser's language, as "de-DE"; without one, ".".
    const emscripten::val language = emscripten::val::global("navigator")["language"];
    if (!language.isString())
        return u'.';
    const QString name = QString::fromStdString(language.as<std::string>()).replace(u'-', u'_');
    const QString separator = QLocale(name).decimalPoint();
    return separator.isEmpty() ? u'.' : separator.front().unicode();
}

void followUserLocaleChanges() {
    emscripten::val::global("window").call<void>(
        "addEventListener", emscripten::val("languagechange"),
        emscripten::val::module_property("kelmoraLanguageChanged"));
}

} // namespace kelmora

EMSCRIPTEN_BINDINGS(kelmora_decimal_separator) {
    emscripten::function("kelmoraLanguageChanged", &kelmora::languageChanged);
}
