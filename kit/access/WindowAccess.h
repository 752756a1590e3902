// CExtWindowAccessProvider: the accessible object of a kit window that is
// one thing with no parts (the size gripper, the tip window, a shadow):
// a role, a name (the window's text unless given), the window's states and
// rectangle, no children.
#pragma once
#include "access/AccessProvider.h"
#include <functional>

class CExtWindowAccessProvider : public CExtAccessProvider
{
public:
    using NAME_FN = std::function<CString()>;
    // dwExtraState is added to the window's own states (STATE_SYSTEM_INVISIBLE
    // keeps a window that only decorates another out of a reader's way).
    CExtWindowAccessProvider(HWND hWnd, long nRole, NAME_FN fnName = NAME_FN(), DWORD dwExtraState = 0)
        : m_hWnd(hWnd), m_nRole(nRole), m_fnName(std::move(fnName)), m_dwExtraState(dwExtraState)
    {
    }

    long AccGetChildCount() override { return 0; }
    long AccGetRole(long) override { return m_nRole; }
    CString AccGetName(long) override;
    DWORD AccGetState(long) override;
    bool AccGetLocation(long, RECT& rcScreen) override;

private:
    HWND m_hWnd;
    long m_nRole;
    NAME_FN m_fnName;
    DWORD m_dwExtraState;
};
