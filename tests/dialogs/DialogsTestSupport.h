// Shared by the dialog tests: the application profile's test key, plain
// registry calls that look at or tamper with the stored values without going
// through the code under test, a dialog template built in memory and
// monitor geometry.
#pragma once
#include <gtest/gtest.h>

#include "Kit.h"
#include "dialogs/Dialogs.h"
#include "Input.h"
#include "Pump.h"

#include <functional>
#include <string>
#include <vector>

namespace dlgtest
{
// The test program's application object uses this registry key and name, so
// its profile lies below HKEY_CURRENT_USER\Software\<kRegistryKey>\<kAppName>.
constexpr const char* kRegistryKey = "QuarvelTests-Dialogs";
constexpr const char* kAppName = "DialogsTests";
constexpr const char* kRegistryRoot = "Software\\QuarvelTests-Dialogs";

inline std::string SectionPath(const std::string& strSection)
{
    return std::string(kRegistryRoot) + "\\" + kAppName + "\\" + strSection;
}

inline void DeleteTestKey()
{
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kRegistryRoot);
    ::RegDeleteKeyA(HKEY_CURRENT_USER, kRegistryRoot);
}

struct RawValue
{
    bool bFound = false;
    DWORD dwType = REG_NONE;
    std::string strText;  // the data up to its first terminating zero
};

inline RawValue QueryRaw(const std::string& strSection, const std::string& strEntry)
{
    RawValue value;
    HKEY hKey = NULL;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, SectionPath(strSection).c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS)
        return value;
    DWORD cb = 0;
    if (::RegQueryValueExA(hKey, strEntry.c_str(), NULL, &value.dwType, NULL, &cb) == ERROR_SUCCESS)
    {
        std::vector<char> data(cb + 1, '\0');
        if (::RegQueryValueExA(hKey, strEntry.c_str(), NULL, &value.dwType, (BYTE*)data.data(), &cb) ==
            ERROR_SUCCESS)
        {
            value.bFound = true;
            value.strText = data.data();
        }
    }
    ::RegCloseKey(hKey);
    return value;
}

inline bool SetRawText(const std::string& strSection, const std::string& strEntry, const std::string& strText)
{
    HKEY hKey = NULL;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, SectionPath(strSection).c_str(), 0, NULL, 0, KEY_ALL_ACCESS, NULL,
                          &hKey, NULL) != ERROR_SUCCESS)
        return false;
    const bool bOk = ::RegSetValueExA(hKey, strEntry.c_str(), 0, REG_SZ, (const BYTE*)strText.c_str(),
                                      (DWORD)strText.size() + 1) == ERROR_SUCCESS;
    ::RegCloseKey(hKey);
    return bOk;
}

// A dialog template without controls, in memory.
class CTestDialogTemplate
{
public:
    explicit CTestDialogTemplate(DWORD dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                                 short x = 10, short y = 10, short cx = 200, short cy = 100)
    {
        m_words.resize(sizeof(DLGTEMPLATE) / sizeof(WORD) + 1, 0);
        DLGTEMPLATE* pTemplate = reinterpret_cast<DLGTEMPLATE*>(m_words.data());
        pTemplate->style = dwStyle;
        pTemplate->dwExtendedStyle = 0;
        pTemplate->cdit = 0;
        pTemplate->x = x;
        pTemplate->y = y;
        pTemplate->cx = cx;
        pTemplate->cy = cy;
        m_words.resize(sizeof(DLGTEMPLATE) / sizeof(WORD));
        m_words.push_back(0);  // no menu
        m_words.push_back(0);  // the dialog class
        AddText("Window state test");
        if ((dwStyle & DS_SETFONT) != 0)
        {
            m_words.push_back(8);
            AddText("MS Shell Dlg");
        }
    }

    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

private:
    void AddText(const char* psz)
    {
        for (; *psz != '\0'; ++psz)
            m_words.push_back((WORD)(unsigned char)*psz);
        m_words.push_back(0);
    }

    std::vector<WORD> m_words;
};

// The work area of the primary monitor, in screen coordinates.
inline RECT PrimaryWorkArea()
{
    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    POINT pt = {0, 0};
    ::GetMonitorInfoA(::MonitorFromPoint(pt, MONITOR_DEFAULTTOPRIMARY), &mi);
    return mi.rcWork;
}

// Pumps like the framework's message loop: each message is first offered to
// the framework windows from its target up (PreTranslateMessage), until
// cond() holds or timeoutMs passes.
inline bool PumpTranslated(const std::function<bool()>& cond, DWORD timeoutMs = 3000)
{
    return ::PumpTranslatedUntil(cond, timeoutMs);
}

using ::PumpTranslatedFor;

// Real keyboard input, with a gap after each key that the loop above
// pumps through.
inline void SendKey(WORD vk, bool bUp)
{
    ::SendKey(vk, bUp);
    PumpTranslatedFor(40);
}

// Presses vk with the modifiers held (VK_SHIFT, VK_CONTROL, VK_MENU).
inline void PressKey(WORD vk, std::initializer_list<WORD> modifiers = {})
{
    for (WORD m : modifiers)
        SendKey(m, false);
    SendKey(vk, false);
    SendKey(vk, true);
    for (WORD m : modifiers)
        SendKey(m, true);
}

inline void MouseTo(POINT pt)
{
    ::MoveMouseTo(pt);
    PumpTranslatedFor(40);
}

inline void MouseButton(DWORD dwFlags)
{
    ::SendMouseButton(dwFlags);
    PumpTranslatedFor(40);
}

// A child control made by hand (the in-memory templates carry none).
inline HWND MakeChild(HWND hWndParent, const char* pszClass, const char* pszText, DWORD dwStyle, int x, int y,
                      int cx, int cy, int nID, DWORD dwExStyle = 0)
{
    return ::CreateWindowExA(dwExStyle, pszClass, pszText, WS_CHILD | WS_VISIBLE | dwStyle, x, y, cx, cy,
                             hWndParent, (HMENU)(INT_PTR)nID, ::GetModuleHandleA(NULL), NULL);
}

// Resizes hWnd so that its client area is cx by cy.
inline void SetClientSize(HWND hWnd, int cx, int cy)
{
    RECT rc = {0, 0, cx, cy};
    ::AdjustWindowRectEx(&rc, (DWORD)::GetWindowLongPtrA(hWnd, GWL_STYLE), FALSE,
                         (DWORD)::GetWindowLongPtrA(hWnd, GWL_EXSTYLE));
    ::SetWindowPos(hWnd, NULL, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// hWndChild's window rectangle in its parent's client coordinates.
inline RECT RectInParent(HWND hWndChild)
{
    RECT rc;
    ::GetWindowRect(hWndChild, &rc);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(hWndChild), (LPPOINT)&rc, 2);
    return rc;
}

inline std::string RectText(const RECT& rc)
{
    char sz[96];
    ::wsprintfA(sz, "(%d, %d)-(%d, %d)", (int)rc.left, (int)rc.top, (int)rc.right, (int)rc.bottom);
    return sz;
}
} // namespace dlgtest
