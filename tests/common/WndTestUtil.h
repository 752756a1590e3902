// Helpers of the window tests: an application object for a test's duration,
// plain top-level framework windows, and calls made later from a timer.
#pragma once
#include "Framework.h"
#include <functional>

// A CWinApp that exists while the test runs (AfxGetApp returns it) and that
// counts its idle calls.
class CWndTestApp : public CWinApp
{
public:
    CWndTestApp() : CWinApp("QuarvelWndTests") {}
    BOOL OnIdle(LONG lCount) override
    {
        ++m_nIdleCalls;
        if (lCount > m_nMaxIdleCount)
            m_nMaxIdleCount = lCount;
        return CWinApp::OnIdle(lCount);
    }
    int m_nIdleCalls = 0;
    LONG m_nMaxIdleCount = -1;
};

// Creates a visible popup window for obj (framework class, no caption).
BOOL CreateTestPopup(CWnd& obj, LPCTSTR lpszTitle = "Wnd test", int cx = 300, int cy = 200, HWND hWndOwner = NULL);

// Runs fn on the next timer tick of a hidden helper window (while a modal
// loop runs, for instance). The helper goes away with the object.
class CDeferredCall
{
public:
    explicit CDeferredCall(std::function<void()> fn, UINT nDelayMs = 10);
    ~CDeferredCall();
    BOOL Fired() const { return m_bFired; }

private:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    std::function<void()> m_fn;
    HWND m_hWnd;
    BOOL m_bFired;
};
