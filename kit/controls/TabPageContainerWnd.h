// CExtTabPageContainerWnd: hosts page windows behind a tab strip, one tab a
// page, one page shown at a time; the strip along one edge, the selected page
// filling the rest. Its window class "Quarvel-TabPageContainer" is global, so
// a dialog template can name it; the strip of a control attached from a
// template is made when a message the container posts to itself arrives.
//
// Page i is tab item i: the item's lParam is the page window, and every
// page's control identifier is its index plus 257 (the strip's is 256).
#pragma once
#include "controls/TabWnd.h"

class CExtPopupMenuWnd;

// What the registered message "CExtControlBar::g_nMsgConstructPopupMenu"
// carries (wParam points to it): a menu that is being built for an event,
// offered to the application twice, first with m_bFirstPass set, then with it
// cleared, so that it can fill the menu and then adjust it.
struct POPUP_MENU_EVENT_DATA
{
    enum e_event_t
    {
        EVENT_TAB_WND_CONTEXT_MENU = 16
    };
    UINT m_nEvent;                     // what the menu is for
    CExtPopupMenuWnd* m_pPopupMenuWnd; // the menu to fill (not owned)
    CWnd* m_pWndEventSrc;              // the window the event happened in
    POINT m_ptScreen;                  // where, in screen coordinates
    UINT m_nMsgID;                     // the message that started it
    bool m_bFirstPass;
};

class CExtTabPageContainerWnd : public CWnd, public CExtHookSpy, public CExtPmBridge
{
public:
    enum
    {
        TAB_WND_ID = 256,
        PAGE_ID_FIRST = 257,
        // A page removed without being destroyed gets this identifier, which
        // no page of the container uses.
        PAGE_ID_DETACHED = 0xFFFF,
        WM_PRIVATE_ENSURE_TAB_WND = 0x4C8
    };
    static const char* const g_pszClassName;
    static bool g_bDefaultCtrlPageUpDown;
    static bool g_bDefaultCtrlTab;
    static bool g_bDefaultAltAccessKeys;

    CExtTabPageContainerWnd();
    ~CExtTabPageContainerWnd() override;
    static bool RegisterTabPageContainerClass();

    virtual bool Create(CWnd* pParent, const RECT& rc, UINT nID, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                        CCreateContext* pContext = NULL);
    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // --- pages ----------------------------------------------------------------
    bool PageInsert(HWND hWndPage, LPCTSTR sText = NULL, const CExtCmdIcon* pIcon = NULL, int nIndex = -1,
                    bool bSelect = true);
    bool PageInsert(CWnd* pWndPage, LPCTSTR sText = NULL, const CExtCmdIcon* pIcon = NULL, int nIndex = -1,
                    bool bSelect = true);
    int PageRemove(int nIndex, int nCount = 1, bool bDestroyPages = true);
    int PageGetCount() const;
    HWND PageGetHwnd(int nIndex) const;
    int PageSelectionGet() const;
    void PageSelectionSet(int nIndex);
    CExtTabWnd* GetTabWnd() const;
    bool SwitchPage(bool bForward);

    void ModifyTabStyle(DWORD dwStyle, bool bSet);
    void EnableCloseButton(bool bSet) { ModifyTabStyle(CExtTabWnd::TWS_ENABLE_CLOSE, bSet); }
    bool IsCloseButtonShown() const;
    int OrientationGet() const;

    // --- what the strip forwards ------------------------------------------------
    virtual void OnPaintBackground(CDC& dc);
    virtual bool EnsureTabWnd();
    virtual void SyncPageIds();
    virtual void RepositionPages();
    virtual void SyncPageRects();
    virtual CExtTabWnd* OnCreateTabWndObject();
    virtual HFONT GetPageFont() const;
    virtual bool OnTabWndClickedButton(int nHitTest, bool bDown, int nMouseButton, UINT nFlags);
    virtual void OnTabWndItemCloseClicked(int nIndex);
    virtual void OnTabWndItemMoved();
    virtual bool OnTabWndSelectionChange(int nOld, int nNew, bool bBefore);
    virtual void OnSyncTabWndVisibility();

    bool SpyKey(MSG& msg) override;
    HWND PmBridge_GetHWND() override { return m_hWnd; }

    // The strip's context menu (WM_CONTEXTMENU with lParam, the point in
    // screen coordinates or -1,-1 from the keyboard): selects the tab under
    // the point, lets the strip's parent fill a kit popup menu through
    // "CExtControlBar::g_nMsgConstructPopupMenu" and tracks it for hWndOwner.
    // False when no menu was shown.
    static bool stat_TrackStripContextMenu(CExtTabWnd& wndTab, HWND hWndOwner, LPARAM lParam);

    bool m_bShowTabWnd = true;
    bool m_bCtrlPageUpDown;
    bool m_bCtrlTab;
    bool m_bAltAccessKeys;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The page switch of a key-down, shared by PreTranslateMessage and the
    // spy; true when the keystroke is consumed.
    bool HandleSwitchKey(const MSG& msg);
    bool IsFocusInside() const;
    // WM_PRINT and WM_PRINTCLIENT into hDC with the PRF_ flags given.
    void OnPrint(UINT message, HDC hDC, DWORD dwFlags);

    HFONT m_hFont = NULL;
    CExtTabWnd* m_pWndTab = NULL;
    // The strip's window as it was made; the strip object is trusted only
    // while this window exists and still belongs to it.
    HWND m_hWndTab = NULL;
    bool m_bCreatedByCreate = false;
    // The keyboard cues hidden in the container's tree (UISF_HIDEACCEL,
    // UISF_HIDEFOCUS), passed on to the strip and the pages.
    DWORD m_dwUiState = 0;
    // The virtual key whose Alt+key press selected a page; its key-up is
    // swallowed so that the press acts once.
    UINT m_nAccessKeyDown = 0;
};

// The strip the container makes: forwards its notifications to the container
// that is its parent window and deletes itself after its window is destroyed.
template <class TBase>
class CExtTWPC : public TBase
{
public:
    CExtTWPC() = default;

    CExtTabPageContainerWnd* GetContainer() const
    {
        HWND hParent = this->m_hWnd != NULL ? ::GetParent(this->m_hWnd) : NULL;
        return hParent != NULL ? dynamic_cast<CExtTabPageContainerWnd*>(CWnd::FromHandlePermanent(hParent)) : NULL;
    }
    void OnQueryItemStyle(const CExtTabWnd::TAB_ITEM_INFO* pItem, DWORD& dwStyle) const override
    {
        TBase::OnQueryItemStyle(pItem, dwStyle);
        HWND hPage = (HWND)pItem->LParamGet();
        if (hPage != NULL && ::IsWindow(hPage) && GetContainer() != NULL)
        {
            if ((::GetWindowLongA(hPage, GWL_STYLE) & WS_DISABLED) != 0)
                dwStyle |= CExtTabWnd::TIS_DISABLED;
            else
                dwStyle &= ~(DWORD)CExtTabWnd::TIS_DISABLED;
        }
    }
    void OnSyncVisibility() override
    {
        if (CExtTabPageContainerWnd* p = GetContainer())
            p->OnSyncTabWndVisibility();
    }
    bool OnSelectionChange(int nOld, int nNew, bool bBefore) override
    {
        if (!TBase::OnSelectionChange(nOld, nNew, bBefore))
            return false;
        CExtTabPageContainerWnd* p = GetContainer();
        return p == NULL || p->OnTabWndSelectionChange(nOld, nNew, bBefore);
    }
    bool OnClickedButton(int nHitTest, bool bDown, int nMouseButton, UINT nFlags) override
    {
        HWND hWnd = this->m_hWnd;
        const bool bResult = TBase::OnClickedButton(nHitTest, bDown, nMouseButton, nFlags);
        if (!::IsWindow(hWnd))
            return bResult;
        if (CExtTabPageContainerWnd* p = GetContainer())
            p->OnTabWndClickedButton(nHitTest, bDown, nMouseButton, nFlags);
        return bResult;
    }
    void OnItemCloseClicked(int nIndex) override
    {
        if (CExtTabPageContainerWnd* p = GetContainer())
            p->OnTabWndItemCloseClicked(nIndex);
    }
    void OnItemMoved(int nFrom, int nTo) override
    {
        TBase::OnItemMoved(nFrom, nTo);
        if (CExtTabPageContainerWnd* p = GetContainer())
            p->OnTabWndItemMoved();
    }
    // Where the strip's context menu would go: the parent, or the parent's
    // parent when the parent is a child window.
    virtual CWnd* GetContextMenuOwner() const
    {
        HWND hParent = ::GetParent(this->m_hWnd);
        if (hParent != NULL && (::GetWindowLongA(hParent, GWL_STYLE) & WS_CHILD) != 0 && ::GetParent(hParent) != NULL)
            hParent = ::GetParent(hParent);
        return hParent != NULL ? CWnd::FromHandle(hParent) : NULL;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_CONTEXTMENU)
        {
            CWnd* pOwner = GetContextMenuOwner();
            if (pOwner != NULL && pOwner->GetSafeHwnd() != NULL)
            {
                CExtTabPageContainerWnd::stat_TrackStripContextMenu(*this, pOwner->GetSafeHwnd(), lParam);
                return 0;
            }
        }
        return TBase::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override { delete this; }
};
