#include "tests/support/comma_setting.h"

#include <emscripten/val.h>

namespace kelmora {

namespace {

// The browser's language as the page sees it: an own property of navigator shadows the
// browser's until it is deleted.
void setPageLanguage(const char* language) {
    const emscripten::val object = emscripten::val::global("Object");
    const emscripten::val navigator = emscripten::val::global("navigator");
    if (language) {
        emscripten::val descriptor = emscripten::val::object();
        descriptor.set("value", emscripten::val(language));
        descriptor.set("configurable", true);
        object.call<void>("defineProperty", navigator, emscripten::val("language"), descriptor);
    } else {
        emscripten::val::global("Reflect").call<bool>("deleteProperty", navigator,
                                                      emscripten::val("language"));
    }
}

} // namespace

// The page's own language property, once deleted, gives the browser's back: nothing to keep.
struct CommaSetting::Saved {};

void announceLocaleSettingChange() {
    const emscripten::val event =
        emscripten::val::global("Event").new_(emscripten::val("languagechange"));
    emscripten::val::global("window").call<bool>("dispatchEvent", event);
}

CommaSetting::CommaSetting() {
    setPageLanguage("de-DE");
    announceLocaleSettingChange();
}

CommaSetting::~CommaSetting() {
    setPageLanguage(nullptr);
    announceLocaleSettingChange();
}

} // namespace kelmora
