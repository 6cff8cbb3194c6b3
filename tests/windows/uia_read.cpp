// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Тервандо
// Reads a window as a Windows screen reader does, over UI Automation's
// client functions (uiautomationcore.dll): for the window and every element
// below it, its control type, name, help text (the tip), value, whether it
// takes the keyboard focus, whether it has it, and whether it can be
// invoked. One element a line, tab-separated, in UTF-8, depth first:
// depth, control type, name, help text, value, range value, focusable, has
// the focus, invokable, automation id ("-" where the element does not
// support the property, "!" where UI Automation would not say).
//
//   uia_read.exe TITLE          the top-level window titled TITLE
//   uia_read.exe --tree TITLE   ... and every element below it; if UI
//                               Automation gives no answer for 10 s,
//                               a line "# no answer" and exit code 3
//
// The client functions are looked up at run time: MinGW-w64's import
// library and headers do not carry them, so they are declared here as the
// UI Automation documentation gives them.
#include <windows.h>
#include <oleauto.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

namespace {

// When the last element was read: a slow reading goes on, a stuck one ends.
std::atomic<DWORD> lastAnswer{0};

using HUiaNode = void*;
using PropertyId = int;

// The documented client types, under names of our own.
enum class Condition : int { True = 0 };
struct UiaConditionStruct {
    Condition type;
};
struct UiaCacheRequestStruct {
    UiaConditionStruct* viewCondition;
    int scope;  // TreeScope_Element = 1
    PropertyId* properties;
    int propertyCount;
    int* patterns;
    int patternCount;
    int elementMode;  // AutomationElementMode_Full = 1
};
enum Direction : int { kParent = 0, kNextSibling = 1, kFirstChild = 3 };

using NodeFromHandle = HRESULT(WINAPI*)(HWND, HUiaNode*);
using GetPropertyValue = HRESULT(WINAPI*)(HUiaNode, PropertyId, VARIANT*);
using Navigate = HRESULT(WINAPI*)(HUiaNode, int, UiaConditionStruct*, UiaCacheRequestStruct*,
                                  SAFEARRAY**, BSTR*);
using NodeFromVariant = HRESULT(WINAPI*)(VARIANT*, HUiaNode*);
using NodeRelease = BOOL(WINAPI*)(HUiaNode);

struct Client {
    NodeFromHandle nodeFromHandle;
    GetPropertyValue getPropertyValue;
    Navigate navigate;
    NodeFromVariant nodeFromVariant;
    NodeRelease nodeRelease;
};

// The property and control type numbers of UI Automation.
constexpr PropertyId kControlType = 30003, kName = 30005, kHasKeyboardFocus = 30008,
                     kIsKeyboardFocusable = 30009, kAutomationId = 30011, kHelpText = 30013,
                     kIsInvokePatternAvailable = 30031, kValueValue = 30045,
                     kRangeValueValue = 30047;

const char* ControlTypeName(int id) {
    static const char* const kNames[] = {
        "Button",   "Calendar",  "CheckBox",    "ComboBox",   "Edit",      "Hyperlink",
        "Image",    "ListItem",  "List",        "Menu",       "MenuBar",   "MenuItem",
        "ProgressBar", "RadioButton", "ScrollBar", "Slider", "Spinner", "StatusBar",
        "Tab",      "TabItem",   "Text",        "ToolBar",    "ToolTip",   "Tree",
        "TreeItem", "Custom",    "Group",       "Thumb",      "DataGrid",  "DataItem",
        "Document", "SplitButton", "Window",    "Pane",       "Header",    "HeaderItem",
        "Table",    "TitleBar",  "Separator",   "SemanticZoom", "AppBar"};
    const int index = id - 50000;
    return index >= 0 && index < int(sizeof kNames / sizeof kNames[0]) ? kNames[index] : "?";
}

std::string Utf8(const wchar_t* text, int length) {
    std::string out(WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), int(out.size()), nullptr, nullptr);
    return out;
}

// A property as text: strings as they are (tabs and line breaks written out,
// so one element stays one line), numbers in decimal, booleans as yes/no,
// "-" where the element does not support it.
std::string Text(const Client& uia, HUiaNode node, PropertyId id) {
    VARIANT value;
    VariantInit(&value);
    if (FAILED(uia.getPropertyValue(node, id, &value))) {
        return "!";
    }
    std::string out = "-";
    if (value.vt == VT_BSTR && value.bstrVal != nullptr) {
        out.clear();
        for (const char c : Utf8(value.bstrVal, int(SysStringLen(value.bstrVal)))) {
            out += c == '\t' ? std::string("\\t") : c == '\n' ? std::string("\\n")
                   : c == '\r' ? std::string("\\r") : std::string(1, c);
        }
    } else if (value.vt == VT_BOOL) {
        out = value.boolVal != VARIANT_FALSE ? "yes" : "no";
    } else if (value.vt == VT_I4) {
        out = std::to_string(value.lVal);
    } else if (value.vt == VT_R8) {
        out = std::to_string(int(value.dblVal));
    }
    VariantClear(&value);
    return out;
}

HUiaNode Next(const Client& uia, HUiaNode node, Direction direction) {
    UiaConditionStruct all{Condition::True};
    UiaCacheRequestStruct request{&all, 1, nullptr, 0, nullptr, 0, 1};
    SAFEARRAY* data = nullptr;
    BSTR tree = nullptr;
    HUiaNode next = nullptr;
    if (SUCCEEDED(uia.navigate(node, direction, &all, &request, &data, &tree)) && data != nullptr) {
        LONG index[2] = {0, 0};
        VARIANT element;
        VariantInit(&element);
        if (SUCCEEDED(SafeArrayGetElement(data, index, &element))) {
            uia.nodeFromVariant(&element, &next);
        }
        SafeArrayDestroy(data);
    }
    SysFreeString(tree);
    return next;
}

void Print(const Client& uia, HUiaNode node, int depth, bool tree) {
    VARIANT type;
    VariantInit(&type);
    uia.getPropertyValue(node, kControlType, &type);
    std::printf("%d\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", depth,
                type.vt == VT_I4 ? ControlTypeName(type.lVal) : "?", Text(uia, node, kName).c_str(),
                Text(uia, node, kHelpText).c_str(), Text(uia, node, kValueValue).c_str(),
                Text(uia, node, kRangeValueValue).c_str(),
                Text(uia, node, kIsKeyboardFocusable).c_str(),
                Text(uia, node, kHasKeyboardFocus).c_str(),
                Text(uia, node, kIsInvokePatternAvailable).c_str(),
                Text(uia, node, kAutomationId).c_str());
    std::fflush(stdout);
    lastAnswer = GetTickCount();
    for (HUiaNode child = tree ? Next(uia, node, kFirstChild) : nullptr; child != nullptr;) {
        Print(uia, child, depth + 1, tree);
        HUiaNode sibling = Next(uia, child, kNextSibling);
        uia.nodeRelease(child);
        child = sibling;
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const bool tree = argc == 3 && std::wstring(argv[1]) == L"--tree";
    if (argc != 2 && !tree) {
        std::fprintf(stderr, "usage: uia_read.exe [--tree] TITLE\n");
        return 2;
    }
    const wchar_t* title = argv[argc - 1];
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    HMODULE dll = LoadLibraryW(L"uiautomationcore.dll");
    const auto find = [dll](const char* name) { return GetProcAddress(dll, name); };
    Client uia{
        reinterpret_cast<NodeFromHandle>(find("UiaNodeFromHandle")),
        reinterpret_cast<GetPropertyValue>(find("UiaGetPropertyValue")),
        reinterpret_cast<Navigate>(find("UiaNavigate")),
        reinterpret_cast<NodeFromVariant>(find("UiaHUiaNodeFromVariant")),
        reinterpret_cast<NodeRelease>(find("UiaNodeRelease")),
    };
    if (!uia.nodeFromHandle || !uia.getPropertyValue || !uia.navigate || !uia.nodeFromVariant ||
        !uia.nodeRelease) {
        std::fprintf(stderr, "uia_read: this system's uiautomationcore.dll lacks the client functions\n");
        return 1;
    }
    if (tree) {
        // A provider that never answers leaves a call waiting for good (and
        // a program stuck so does not answer even the first): say so and
        // end instead of hanging the test. A whole tree read over Wine
        // takes long, so the limit is on one element, not all.
        lastAnswer = GetTickCount();
        std::thread([] {
            while (GetTickCount() - lastAnswer < 10000) {
                Sleep(200);
            }
            std::printf("# no answer\n");
            std::fflush(stdout);
            ExitProcess(3);
        }).detach();
    }
    HWND window = FindWindowW(nullptr, title);
    if (window == nullptr) {
        std::fprintf(stderr, "uia_read: no window with that title\n");
        return 1;
    }
    HUiaNode node = nullptr;
    const HRESULT hr = uia.nodeFromHandle(window, &node);
    if (FAILED(hr) || node == nullptr) {
        std::fprintf(stderr, "uia_read: UiaNodeFromHandle failed (0x%08lx)\n", hr);
        return 1;
    }
    Print(uia, node, 0, tree);
    uia.nodeRelease(node);
    std::fflush(stdout);
    ExitProcess(0);
}
