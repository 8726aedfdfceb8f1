#pragma once

// The part of UI Automation's client interfaces (IUIAutomation and the objects it gives) that
// uia_reader.exe uses. MinGW-w64 10 (Debian 12) ships uiautomationclient.h with the property and
// pattern numbers alone, none of the interfaces, so they are declared here: each in the order of
// its methods in the interface's table, those the reader never calls declared without their
// parameters, for their place alone.

#include <windows.h>

namespace uia {

// The event and the tree scope the reader asks for, which MinGW-w64 10 does not number.
constexpr int kWindowOpenedEvent = 20016;
constexpr int kScopeSubtree = 0x7; // the element, its children and all their descendants

// CUIAutomation8, which offers IUIAutomation5 beside IUIAutomation (Windows 8 and later).
constexpr CLSID kCUIAutomation8 = {
    0xe22ad333, 0xb25f, 0x460c, {0x83, 0xd0, 0x05, 0x81, 0x10, 0x73, 0x95, 0xc9}};
constexpr IID kIUIAutomation = {
    0x30cbe57d, 0xd9d0, 0x452a, {0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25, 0xee}};
constexpr IID kIUIAutomation5 = {
    0x25f700c8, 0xd816, 0x4057, {0xa9, 0xdc, 0x3c, 0xbd, 0xee, 0x77, 0xe2, 0x56}};
constexpr IID kIUIAutomationEventHandler = {
    0x146c3c17, 0xf12e, 0x4e22, {0x8c, 0x27, 0xf8, 0x94, 0xb9, 0xb7, 0x9c, 0x69}};
constexpr IID kIUIAutomationFocusChangedEventHandler = {
    0xc270f6b5, 0x5c69, 0x4290, {0x97, 0x45, 0x7a, 0x7f, 0x97, 0x16, 0x94, 0x68}};
constexpr IID kIUIAutomationNotificationEventHandler = {
    0xc7cb2637, 0xe6c2, 0x4d0c, {0x85, 0xde, 0x49, 0x48, 0xc0, 0x21, 0x75, 0xc7}};

// IUIAutomationElement, up to the one method the reader reads every property through.
struct Element : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetFocus() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRuntimeId() = 0;
    virtual HRESULT STDMETHODCALLTYPE FindFirst() = 0;
    virtual HRESULT STDMETHODCALLTYPE FindAll() = 0;
    virtual HRESULT STDMETHODCALLTYPE FindFirstBuildCache() = 0;
    virtual HRESULT STDMETHODCALLTYPE FindAllBuildCache() = 0;
    virtual HRESULT STDMETHODCALLTYPE BuildUpdatedCache() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValue() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValueEx(int propertyId, BOOL ignoreDefault,
                                                                VARIANT* value) = 0;
};

// IUIAutomationTreeWalker, up to its moves to a parent, a first child and a next sibling.
struct TreeWalker : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetParentElement(Element* element, Element** parent) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFirstChildElement(Element* element, Element** first) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLastChildElement(Element* element, Element** last) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNextSiblingElement(Element* element, Element** next) = 0;
};

// The handlers the reader implements.
struct EventHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE HandleAutomationEvent(Element* sender, int eventId) = 0;
};
struct FocusChangedEventHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(Element* sender) = 0;
};
struct NotificationEventHandler : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE HandleNotificationEvent(Element* sender, int kind,
                                                              int processing, BSTR text,
                                                              BSTR activityId) = 0;
};

// IUIAutomation, up to RemoveAllEventHandlers.
struct Automation : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE CompareElements() = 0;
    virtual HRESULT STDMETHODCALLTYPE CompareRuntimeIds() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRootElement(Element** root) = 0;
    virtual HRESULT STDMETHODCALLTYPE ElementFromHandle(HWND window, Element** element) = 0;
    virtual HRESULT STDMETHODCALLTYPE ElementFromPoint() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFocusedElement(Element** element) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRootElementBuildCache() = 0;
    virtual HRESULT STDMETHODCALLTYPE ElementFromHandleBuildCache() = 0;
    virtual HRESULT STDMETHODCALLTYPE ElementFromPointBuildCache() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFocusedElementBuildCache() = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateTreeWalker(IUnknown* condition,
                                                       TreeWalker** walker) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ControlViewWalker() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ContentViewWalker() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_RawViewWalker() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_RawViewCondition() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ControlViewCondition() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ContentViewCondition() = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateCacheRequest() = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateTrueCondition(IUnknown** condition) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateFalseCondition() = 0;
    virtual HRESULT STDMETHODCALLTYPE CreatePropertyCondition() = 0;
    virtual HRESULT STDMETHODCALLTYPE CreatePropertyConditionEx() = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateAndCondition() = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateAndConditionFromArray() = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateAndConditionFromNativeArray() = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateOrCondition() = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateOrConditionFromArray() = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateOrConditionFromNativeArray() = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateNotCondition() = 0;
    virtual HRESULT STDMETHODCALLTYPE AddAutomationEventHandler(int eventId, Element* element,
                                                                int scope, IUnknown* cacheRequest,
                                                                EventHandler* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveAutomationEventHandler() = 0;
    virtual HRESULT STDMETHODCALLTYPE AddPropertyChangedEventHandlerNativeArray() = 0;
    virtual HRESULT STDMETHODCALLTYPE AddPropertyChangedEventHandler() = 0;
    virtual HRESULT STDMETHODCALLTYPE RemovePropertyChangedEventHandler() = 0;
    virtual HRESULT STDMETHODCALLTYPE AddStructureChangedEventHandler() = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveStructureChangedEventHandler() = 0;
    virtual HRESULT STDMETHODCALLTYPE
    AddFocusChangedEventHandler(IUnknown* cacheRequest, FocusChangedEventHandler* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveFocusChangedEventHandler() = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveAllEventHandlers() = 0;
};

// IUIAutomation5 (Windows 10 1709 and later): IUIAutomation's table, then IUIAutomation2's,
// 3's and 4's, then its own first method.
struct Automation5 : Automation {
    virtual HRESULT STDMETHODCALLTYPE IntNativeArrayToSafeArray() = 0;
    virtual HRESULT STDMETHODCALLTYPE IntSafeArrayToNativeArray() = 0;
    virtual HRESULT STDMETHODCALLTYPE RectToVariant() = 0;
    virtual HRESULT STDMETHODCALLTYPE VariantToRect() = 0;
    virtual HRESULT STDMETHODCALLTYPE SafeArrayToRectNativeArray() = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateProxyFactoryEntry() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ProxyFactoryMapping() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPropertyProgrammaticName() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPatternProgrammaticName() = 0;
    virtual HRESULT STDMETHODCALLTYPE PollForPotentialSupportedPatterns() = 0;
    virtual HRESULT STDMETHODCALLTYPE PollForPotentialSupportedProperties() = 0;
    virtual HRESULT STDMETHODCALLTYPE CheckNotSupported() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ReservedNotSupportedValue() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ReservedMixedAttributeValue() = 0;
    virtual HRESULT STDMETHODCALLTYPE ElementFromIAccessible() = 0;
    virtual HRESULT STDMETHODCALLTYPE ElementFromIAccessibleBuildCache() = 0;
    // IUIAutomation2
    virtual HRESULT STDMETHODCALLTYPE get_AutoSetFocus() = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AutoSetFocus() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ConnectionTimeout() = 0;
    virtual HRESULT STDMETHODCALLTYPE put_ConnectionTimeout() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_TransactionTimeout() = 0;
    virtual HRESULT STDMETHODCALLTYPE put_TransactionTimeout() = 0;
    // IUIAutomation3
    virtual HRESULT STDMETHODCALLTYPE AddTextEditTextChangedEventHandler() = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveTextEditTextChangedEventHandler() = 0;
    // IUIAutomation4
    virtual HRESULT STDMETHODCALLTYPE AddChangesEventHandler() = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveChangesEventHandler() = 0;
    // IUIAutomation5
    virtual HRESULT STDMETHODCALLTYPE AddNotificationEventHandler(
        Element* element, int scope, IUnknown* cacheRequest, NotificationEventHandler* handler) = 0;
};

} // namespace uia
