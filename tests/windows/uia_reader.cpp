// A UI Automation client, as a Windows screen reader is one: it reads programs through
// IUIAutomation and writes what it receives, one line each, in UTF-8 on standard output.
//
// Events, as they come:
//   focus: TYPE "NAME" in window "WINDOW"      the focus moved (WINDOW: the nearest window)
//   window opened: TYPE "NAME"                 a window opened
//   notification: "TEXT" (kind K, processing P) a program asked for TEXT to be spoken
// Commands, one a line on standard input:
//   tree TITLE    the tree of the visible top-level window titled TITLE, all its elements,
//                 one a line ("tree: " and two spaces a level, TYPE "NAME", then "key KEY" for
//                 an access key, "focused" for the focus), then "end tree"
//   place TITLE   "place: LEFT TOP RIGHT BOTTOM", that window's frame on the screen, or
//                 "place: none"
//   quit          ends the reader
// It starts with the line "listening", after which every event is written; or with
// "notifications: not delivered (HRESULT)" before it, should UI Automation not take a
// notification handler.

#include "tests/windows/uia_client.h"

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <iostream>
#include <mutex>
#include <string>
#include <uiautomationclient.h>
#include <utility>
#include <windows.h>

namespace {

std::mutex outputLock;

std::string utf8(const std::wstring& text) {
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

std::wstring wide(const std::string& bytes) {
    if (bytes.empty())
        return {};
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                        size);
    return text;
}

// Writes one line whole, though events come on UI Automation's threads.
void say(const std::string& line) {
    const std::lock_guard<std::mutex> lock(outputLock);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string hresult(HRESULT result) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(result));
    return text;
}

// Holds one COM reference and gives it back.
template <typename T> class Ref {
public:
    Ref() = default;
    explicit Ref(T* object) : object_(object) {}
    ~Ref() {
        if (object_)
            object_->Release();
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    Ref& operator=(Ref&& other) noexcept {
        std::swap(object_, other.object_);
        return *this;
    }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T** out() { return &object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

uia::Automation* automation = nullptr;
uia::TreeWalker* rawView = nullptr;

// A property of an element: a text, a number or a truth value, read as UI Automation gives it.
class Property {
public:
    Property(uia::Element* element, int id) {
        VariantInit(&value_);
        // With defaults, as GetCurrentPropertyValue reads, which is a stub in Wine 10.
        element->GetCurrentPropertyValueEx(id, FALSE, &value_);
    }
    ~Property() { VariantClear(&value_); }
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    std::string text() const {
        return value_.vt == VT_BSTR && value_.bstrVal ? utf8(value_.bstrVal) : std::string();
    }
    int number() const { return value_.vt == VT_I4 ? value_.lVal : 0; }
    bool truth() const { return value_.vt == VT_BOOL && value_.boolVal == VARIANT_TRUE; }

private:
    VARIANT value_;
};

constexpr int kWindowControlType = 50032;

// What a reader calls an element's control type.
std::string controlType(int type) {
    static const std::pair<int, const char*> names[] = {
        {50000, "button"},   {50004, "edit"},      {50006, "image"}, {50009, "menu"},
        {50010, "menu bar"}, {50011, "menu item"}, {50020, "text"},  {50025, "custom"},
        {50026, "group"},    {50032, "window"},    {50033, "pane"},  {50037, "title bar"},
    };
    for (const auto& [id, name] : names)
        if (id == type)
            return name;
    return "control type " + std::to_string(type);
}

std::string described(uia::Element* element) {
    return controlType(Property(element, UIA_ControlTypePropertyId).number()) + " \"" +
           Property(element, UIA_NamePropertyId).text() + "\"";
}

// The nearest window around an element, the element itself when it is one.
std::string windowAround(uia::Element* element) {
    element->AddRef();
    Ref<uia::Element> current(element);
    while (current) {
        if (Property(current.get(), UIA_ControlTypePropertyId).number() == kWindowControlType)
            return Property(current.get(), UIA_NamePropertyId).text();
        Ref<uia::Element> parent;
        if (FAILED(rawView->GetParentElement(current.get(), parent.out())))
            break;
        current = std::move(parent);
    }
    return "(none)";
}

// The COM object's reference count, for the handlers.
template <typename Interface> class Handler : public Interface {
public:
    explicit Handler(const IID& iid) : iid_(iid) {}
    virtual ~Handler() = default;
    Handler(const Handler&) = delete;
    Handler& operator=(const Handler&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (iid == IID_IUnknown || iid == iid_) {
            *object = this;
            this->AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

private:
    const IID& iid_;
    std::atomic<ULONG> references_{1};
};

class FocusHandler : public Handler<uia::FocusChangedEventHandler> {
public:
    FocusHandler() : Handler(uia::kIUIAutomationFocusChangedEventHandler) {}
    HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(uia::Element* sender) override {
        say("focus: " + described(sender) + " in window \"" + windowAround(sender) + "\"");
        return S_OK;
    }
};

class WindowHandler : public Handler<uia::EventHandler> {
public:
    WindowHandler() : Handler(uia::kIUIAutomationEventHandler) {}
    HRESULT STDMETHODCALLTYPE HandleAutomationEvent(uia::Element* sender, int) override {
        say("window opened: " + described(sender));
        return S_OK;
    }
};

class NotificationHandler : public Handler<uia::NotificationEventHandler> {
public:
    NotificationHandler() : Handler(uia::kIUIAutomationNotificationEventHandler) {}
    HRESULT STDMETHODCALLTYPE HandleNotificationEvent(uia::Element*, int kind, int processing,
                                                      BSTR text, BSTR) override {
        say("notification: \"" + utf8(text ? text : L"") + "\" (kind " + std::to_string(kind) +
            ", processing " + std::to_string(processing) + ")");
        return S_OK;
    }
};

// The visible top-level window titled exactly `title`.
HWND windowTitled(const std::wstring& title) {
    struct Search {
        const std::wstring& title;
        HWND found;
    } search{title, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* search = reinterpret_cast<Search*>(data);
            wchar_t text[512];
            const int length = GetWindowTextW(window, text, 512);
            if (IsWindowVisible(window) && search->title == std::wstring(text, length)) {
                search->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void sayTree(uia::Element* element, int depth) {
    std::string line =
        "tree: " + std::string(static_cast<size_t>(depth) * 2, ' ') + described(element);
    const std::string key = Property(element, UIA_AccessKeyPropertyId).text();
    if (!key.empty())
        line += " key " + key;
    if (Property(element, UIA_HasKeyboardFocusPropertyId).truth())
        line += " focused";
    say(line);
    Ref<uia::Element> child;
    rawView->GetFirstChildElement(element, child.out());
    while (child) {
        sayTree(child.get(), depth + 1);
        Ref<uia::Element> next;
        rawView->GetNextSiblingElement(child.get(), next.out());
        child = std::move(next);
    }
}

void tree(const std::wstring& title) {
    const HWND window = windowTitled(title);
    Ref<uia::Element> element;
    if (!window || FAILED(automation->ElementFromHandle(window, element.out())) || !element)
        say("tree: no window titled \"" + utf8(title) + "\"");
    else
        sayTree(element.get(), 0);
    say("end tree");
}

void place(const std::wstring& title) {
    RECT frame;
    const HWND window = windowTitled(title);
    if (!window || !GetWindowRect(window, &frame))
        say("place: none");
    else
        say("place: " + std::to_string(frame.left) + ' ' + std::to_string(frame.top) + ' ' +
            std::to_string(frame.right) + ' ' + std::to_string(frame.bottom));
}

int fail(const std::string& what, HRESULT result) {
    say("FAIL: " + what + ": " + hresult(result));
    return 1;
}

} // namespace

int main() {
    // Lines end in LF alone, as the shell that reads them has them.
    _setmode(_fileno(stdout), _O_BINARY);
    HRESULT result = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (FAILED(result))
        return fail("CoInitializeEx", result);
    Ref<uia::Automation> client;
    result = CoCreateInstance(uia::kCUIAutomation8, nullptr, CLSCTX_INPROC_SERVER,
                              uia::kIUIAutomation, reinterpret_cast<void**>(client.out()));
    if (FAILED(result))
        return fail("CoCreateInstance(CUIAutomation8)", result);
    automation = client.get();
    // The raw view: Wine 10 makes no ControlViewWalker, and a walker of the control view's
    // condition finds no child in a Qt window.
    Ref<IUnknown> everything;
    if (FAILED(result = client->CreateTrueCondition(everything.out())))
        return fail("CreateTrueCondition", result);
    Ref<uia::TreeWalker> walker;
    if (FAILED(result = client->CreateTreeWalker(everything.get(), walker.out())))
        return fail("CreateTreeWalker", result);
    rawView = walker.get();
    Ref<uia::Element> root;
    if (FAILED(result = client->GetRootElement(root.out())))
        return fail("GetRootElement", result);

    Ref<FocusHandler> focus(new FocusHandler);
    if (FAILED(result = client->AddFocusChangedEventHandler(nullptr, focus.get())))
        return fail("AddFocusChangedEventHandler", result);
    Ref<WindowHandler> windows(new WindowHandler);
    result = client->AddAutomationEventHandler(uia::kWindowOpenedEvent, root.get(),
                                               uia::kScopeSubtree, nullptr, windows.get());
    if (FAILED(result))
        return fail("AddAutomationEventHandler(window opened)", result);
    Ref<uia::Automation5> client5;
    Ref<NotificationHandler> notifications(new NotificationHandler);
    result = client->QueryInterface(uia::kIUIAutomation5, reinterpret_cast<void**>(client5.out()));
    if (SUCCEEDED(result))
        result = client5->AddNotificationEventHandler(root.get(), uia::kScopeSubtree, nullptr,
                                                      notifications.get());
    if (FAILED(result))
        say("notifications: not delivered (" + hresult(result) + ")");
    say("listening");

    std::string command;
    while (std::getline(std::cin, command) && command != "quit") {
        if (!command.empty() && command.back() == '\r')
            command.pop_back();
        if (command.rfind("tree ", 0) == 0)
            tree(wide(command.substr(5)));
        else if (command.rfind("place ", 0) == 0)
            place(wide(command.substr(6)));
        else
            say("unknown command: " + command);
    }
    client->RemoveAllEventHandlers();
    return 0;
}
