// Helpers of the tab strip and tab page container tests: real input, a
// dialog template holding one container control, and a strip host window.
#pragma once
#include "ChildProcess.h"
#include "Kit.h"
#include "Input.h"
#include "Pump.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tabtest
{
// Real input (tests/common/Input.h), each event followed by a short pump so
// that the windows have seen it before the test looks.
inline void KeyEvent(WORD vk, bool bUp)
{
    ::SendKey(vk, bUp);
    PumpPending(40);
}

inline void MouseTo(POINT ptScreen)
{
    ::MoveMouseTo(ptScreen);
    PumpPending(40);
}

inline void MouseButton(DWORD dwFlags)
{
    ::SendMouseButton(dwFlags);
    PumpPending(40);
}

inline POINT ClientToScreenPt(HWND hWnd, POINT pt)
{
    ::ClientToScreen(hWnd, &pt);
    return pt;
}

inline POINT CentreOf(const RECT& rc)
{
    POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    return pt;
}

// A dialog template with one control of the given class (identifier nID).
class CContainerTemplate
{
public:
    CContainerTemplate(const char* pszClass, WORD nID, short cxDlg = 240, short cyDlg = 160,
                       DWORD dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT)
    {
        auto align = [&]() {
            if (m_words.size() % 2 != 0)
                m_words.push_back(0);
        };
        m_words.resize(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
        DLGTEMPLATE* p = reinterpret_cast<DLGTEMPLATE*>(m_words.data());
        p->style = dwStyle | DS_SETFONT;
        p->cdit = 1;
        p->x = 10;
        p->y = 10;
        p->cx = cxDlg;
        p->cy = cyDlg;
        m_words.push_back(0); // menu
        m_words.push_back(0); // class
        AddText("Tab container test");
        m_words.push_back(8);
        AddText("MS Shell Dlg");
        align();
        const size_t nItem = m_words.size();
        m_words.resize(nItem + sizeof(DLGITEMTEMPLATE) / sizeof(WORD), 0);
        DLGITEMTEMPLATE* pItem = reinterpret_cast<DLGITEMTEMPLATE*>(&m_words[nItem]);
        pItem->style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP;
        pItem->x = 8;
        pItem->y = 8;
        pItem->cx = (short)(cxDlg - 16);
        pItem->cy = (short)(cyDlg - 16);
        pItem->id = nID;
        AddText(pszClass);
        AddText("");
        m_words.push_back(0); // no creation data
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

const int kContainerId = 1000;

// A modeless dialog holding a container (of class TContainer) attached by
// data exchange, the way Zelk's main dialog holds its own.
template <class TContainer>
class CContainerDlgT : public CDialog
{
public:
    // Without a system menu: a lone Alt press then opens no menu loop.
    explicit CContainerDlgT(DWORD dwStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME)
        : m_template(CExtTabPageContainerWnd::g_pszClassName, (WORD)kContainerId, 240, 160, dwStyle)
    {
    }
    TContainer m_wndContainer;
    CContainerTemplate m_template;

    bool CreateFromTemplate() { return this->CreateIndirect(m_template.Get(), NULL) != FALSE; }

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, kContainerId, m_wndContainer);
    }
};
using CContainerDlg = CContainerDlgT<CExtTabPageContainerWnd>;

// A top-level host of a tab strip.
class CStripHost
{
public:
    explicit CStripHost(int cx = 400, int cy = 120, int x = 100, int y = 100)
    {
        m_hWnd = ::CreateWindowExA(0, "STATIC", "strip host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, x, y, cx, cy,
                                   NULL, NULL, ::GetModuleHandleA(NULL), NULL);
    }
    ~CStripHost()
    {
        if (::IsWindow(m_hWnd))
            ::DestroyWindow(m_hWnd);
    }
    CWnd* Wnd() const { return CWnd::FromHandle(m_hWnd); }
    HWND m_hWnd;
};
} // namespace tabtest
