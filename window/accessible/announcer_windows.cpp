#include "window/accessible/announcer.h"

#include <QAccessible>
#include <QString>
#include <QWidget>
#include <QWindow>
#include <uiautomationcore.h>
#include <windows.h>

namespace kelmora {

namespace {

// An announcement on Windows is a UI Automation notification raised on the window's own
// provider, which Narrator and NVDA speak as it comes; Qt 6.4's bridge to UI Automation passes
// on no announcement of its own. The notification came with Windows 10 1709: it is looked up,
// so that the program starts on older systems too, where a reveal is silent.
class Notifier {
public:
    Notifier() {
        // From the system's folder alone: no copy beside the program is loaded in its place.
        if (HMODULE core =
                LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)) {
            hostProvider_ = function<HostProvider>(core, "UiaHostProviderFromHwnd");
            raise_ = function<RaiseNotification>(core, "UiaRaiseNotificationEvent");
        }
    }

    void notify(HWND window, const QString& message) const {
        IRawElementProviderSimple* provider = nullptr;
        if (!raise_ || !hostProvider_ || FAILED(hostProvider_(window, &provider)) || !provider)
            return;
        BSTR text = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(message.utf16()),
                                      static_cast<UINT>(message.size()));
        BSTR activity = SysAllocString(L"kelmora.reveal");
        // Each a pair that appeared, every one of them spoken in turn.
        raise_(provider, kItemAdded, kAll, text, activity);
        SysFreeString(activity);
        SysFreeString(text);
        provider->Release();
    }

private:
    using HostProvider = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
    using RaiseNotification = HRESULT(WINAPI*)(IRawElementProviderSimple*, int, int, BSTR, BSTR);
    // NotificationKind_ItemAdded and NotificationProcessing_All, which MinGW-w64 10 lacks.
    static constexpr int kItemAdded = 0;
    static constexpr int kAll = 2;

    template <typename Function> static Function function(HMODULE module, const char* name) {
        // Through the generic function type, which is what GetProcAddress's answer stands for.
        return reinterpret_cast<Function>(
            reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
    }

    HostProvider hostProvider_ = nullptr;
    RaiseNotification raise_ = nullptr;
};

} // namespace

void announce(QWidget* source, const QString& message) {
    if (!QAccessible::isActive())
        return;
    static const Notifier notifier;
    if (QWindow* window = source->window()->windowHandle())
        notifier.notify(reinterpret_cast<HWND>(window->winId()), message);
}

} // namespace kelmora
