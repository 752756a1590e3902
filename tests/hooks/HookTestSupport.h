// Windows and real input for the hook tests: a plain window that records the
// messages its own procedure receives, a trace of who saw which message in
// which order, and SendInput helpers.
#pragma once
#include <gtest/gtest.h>
#include "Pump.h"
#include "Input.h"
#include "hooks/Hooks.h"
#include <string>
#include <vector>

// Who saw a message, in order: "A", "B", "wnd", "A-after", ...
struct TraceEntry
{
    std::string m_who;
    UINT m_message;
    WPARAM m_wParam;
};

class Trace
{
public:
    void Add(const std::string& who, UINT message, WPARAM wParam = 0) { m_entries.push_back({who, message, wParam}); }
    void Clear() { m_entries.clear(); }
    // The names that saw message, in order.
    std::vector<std::string> Of(UINT message) const
    {
        std::vector<std::string> names;
        for (const TraceEntry& e : m_entries)
            if (e.m_message == message)
                names.push_back(e.m_who);
        return names;
    }
    // The wParam values message arrived with at who.
    std::vector<WPARAM> ParamsAt(const std::string& who, UINT message) const
    {
        std::vector<WPARAM> params;
        for (const TraceEntry& e : m_entries)
            if (e.m_who == who && e.m_message == message)
                params.push_back(e.m_wParam);
        return params;
    }
    bool Saw(const std::string& who, UINT message) const { return !ParamsAt(who, message).empty(); }

private:
    std::vector<TraceEntry> m_entries;
};

// A plain window of its own class whose procedure adds every message to a
// trace under the name "wnd" (or the name given) and answers
// DefWindowProc's result, or m_lAnswer for WM_APP messages.
class TestWindow
{
public:
    enum
    {
        WM_TEST = WM_APP + 1,
        WM_TEST2 = WM_APP + 2
    };

    TestWindow(Trace& trace, const char* name = "wnd", DWORD dwStyle = WS_POPUP, HWND hWndParent = NULL,
               RECT rc = {100, 100, 300, 250});
    ~TestWindow();

    HWND m_hWnd = NULL;
    Trace& m_trace;
    std::string m_name;
    LRESULT m_lAnswer = 0;
    // The window's procedure as it was while WM_NCDESTROY arrived here.
    LONG_PTR m_nProcAtNcDestroy = 0;
    // Messages this window's own procedure received.
    std::vector<MSG> m_received;
    bool Received(UINT message) const;
    // The last message received with this code (zeroed when none).
    MSG LastReceived(UINT message) const;

    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
};

// Centre of the window's client area in screen coordinates.
POINT ClientCentreOnScreen(HWND hWnd);
