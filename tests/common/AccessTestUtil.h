// Reading a window's accessible object the way a client does, for the
// tests of the kit's controls.
#pragma once
#include "Kit.h"
#include "access/Access.h"
#include "access/AccessApi.h"
#include "Pump.h"
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace acctest
{
inline VARIANT Child(long n)
{
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = n;
    return v;
}

// The client object of a window (released by the caller), or NULL.
inline IAccessible* ReadClient(HWND hWnd)
{
    IAccessible* pAcc = NULL;
    if (FAILED(ExtAccessApi::AccessibleObjectFromWindow(hWnd, (DWORD)OBJID_CLIENT, ExtAccessApi::kIID_IAccessible,
                                                        (void**)&pAcc)))
        return NULL;
    return pAcc;
}

// The text of a string the object answered, which is freed; "" for none.
inline std::string TakeString(BSTR bstr)
{
    std::string s;
    if (bstr != NULL)
    {
        char sz[256] = "";
        ::WideCharToMultiByte(CP_ACP, 0, bstr, -1, sz, sizeof(sz), NULL, NULL);
        s = sz;
        ::SysFreeString(bstr);
    }
    return s;
}

inline std::string Name(IAccessible* pAcc, long n, HRESULT (STDMETHODCALLTYPE IAccessible::*pfn)(VARIANT, BSTR*) =
                                                       &IAccessible::get_accName)
{
    BSTR bstr = NULL;
    (pAcc->*pfn)(Child(n), &bstr);
    return TakeString(bstr);
}
inline std::string Shortcut(IAccessible* pAcc, long n)
{
    return Name(pAcc, n, &IAccessible::get_accKeyboardShortcut);
}
inline std::string Action(IAccessible* pAcc, long n)
{
    return Name(pAcc, n, &IAccessible::get_accDefaultAction);
}

inline long Role(IAccessible* pAcc, long n)
{
    VARIANT v;
    v.vt = VT_EMPTY;
    return SUCCEEDED(pAcc->get_accRole(Child(n), &v)) && v.vt == VT_I4 ? v.lVal : -1;
}
inline DWORD State(IAccessible* pAcc, long n)
{
    VARIANT v;
    v.vt = VT_EMPTY;
    return SUCCEEDED(pAcc->get_accState(Child(n), &v)) && v.vt == VT_I4 ? (DWORD)v.lVal : 0xFFFFFFFF;
}
inline long ChildCount(IAccessible* pAcc)
{
    long n = -1;
    pAcc->get_accChildCount(&n);
    return n;
}
// The screen rectangle of a child; empty when it has none.
inline RECT Location(IAccessible* pAcc, long n)
{
    long x = 0, y = 0, cx = 0, cy = 0;
    RECT rc = {0, 0, 0, 0};
    if (pAcc->accLocation(&x, &y, &cx, &cy, Child(n)) == S_OK)
        rc = {x, y, x + cx, y + cy};
    return rc;
}

// Records the WinEvents of the client objects of this process while it
// lives (they arrive while messages are pumped).
class CEventRecorder
{
public:
    CEventRecorder()
    {
        s_events.clear();
        m_hHook = ::SetWinEventHook(EVENT_MIN, EVENT_MAX, NULL, OnEvent, 0, 0, WINEVENT_OUTOFCONTEXT);
    }
    ~CEventRecorder()
    {
        if (m_hHook != NULL)
            ::UnhookWinEvent(m_hHook);
    }
    CEventRecorder(const CEventRecorder&) = delete;
    CEventRecorder& operator=(const CEventRecorder&) = delete;
    // The (event, child) pairs of one window, of the events asked for.
    std::vector<std::pair<DWORD, long>> Of(HWND hWnd, const std::vector<DWORD>& kinds) const
    {
        std::vector<std::pair<DWORD, long>> got;
        for (const EVENT_t& e : s_events)
            for (DWORD k : kinds)
                if (e.m_hWnd == hWnd && e.m_dwEvent == k)
                    got.push_back({e.m_dwEvent, e.m_nChild});
        return got;
    }

private:
    struct EVENT_t
    {
        DWORD m_dwEvent;
        HWND m_hWnd;
        long m_nChild;
    };
    static void CALLBACK OnEvent(HWINEVENTHOOK, DWORD dwEvent, HWND hWnd, LONG idObject, LONG idChild, DWORD, DWORD)
    {
        if (idObject == OBJID_CLIENT)
            s_events.push_back({dwEvent, hWnd, idChild});
    }
    static inline std::vector<EVENT_t> s_events;
    HWINEVENTHOOK m_hHook = NULL;
};
} // namespace acctest
