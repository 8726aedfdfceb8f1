#pragma once

namespace kelmora::test {

// Chooses the platform the widget tests run on, before the application object is made: Qt's
// offscreen platform unless QT_QPA_PLATFORM names another; in the browser, the browser's own,
// the only one there. The build picks test_platform_native.cpp or test_platform_wasm.cpp.
void chooseTestPlatform();

} // namespace kelmora::test
