#pragma once

#include <QWidget>
#include <functional>

namespace kelmora::test {

// Waits until `condition` holds, at most five seconds, the platform delivering its events
// meanwhile; true when it held. QTest's own waits never return to the browser's event loop,
// which delivers what a window there waits for (its exposure comes on an animation frame), so
// in the browser the wait gives the browser its turn between tries. The build picks
// window_wait_native.cpp or window_wait_wasm.cpp.
bool waitUntil(const std::function<bool()>& condition);

// Waits until `window` is exposed, as QTest::qWaitForWindowExposed does.
bool waitForWindowExposed(QWidget* window);

} // namespace kelmora::test
