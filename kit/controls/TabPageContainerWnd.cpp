// The tab page container: its window class, the strip it makes, its pages,
// switching between them, its background and its keyboard shortcuts.
#include "controls/TabPageContainerWnd.h"
#include "cues/UiState.h"
#include "controls/TabPageContainerAccess.h"
#include "controls/ControlClass.h"
#include "text/Mnemonic.h"
#include "menus/PopupMenuWnd.h"
#include <algorithm>

const char* const CExtTabPageContainerWnd::g_pszClassName = "Quarvel-TabPageContainer";
bool CExtTabPageContainerWnd::g_bDefaultCtrlPageUpDown = true;
bool CExtTabPageContainerWnd::g_bDefaultCtrlTab = false;
bool CExtTabPageContainerWnd::g_bDefaultAltAccessKeys = true;

CExtTabPageContainerWnd::CExtTabPageContainerWnd()
    : m_bCtrlPageUpDown(g_bDefaultCtrlPageUpDown), m_bCtrlTab(g_bDefaultCtrlTab),
      m_bAltAccessKeys(g_bDefaultAltAccessKeys)
{
    RegisterTabPageContainerClass();
    PmBridge_Install(true);
}

CExtTabPageContainerWnd::~CExtTabPageContainerWnd()
{
    UnregisterSpy();
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
        DestroyWindow();
    // A strip object whose window never came to be is still ours; one that
    // had a window deletes itself when the window goes.
    if (m_pWndTab != NULL && m_hWndTab == NULL)
        delete m_pWndTab;
    m_pWndTab = NULL;
    PmBridge_Uninstall();
}

bool CExtTabPageContainerWnd::RegisterTabPageContainerClass()
{
    static bool g_bRegistered = false;
    return stat_RegisterControlClass(g_pszClassName, CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_GLOBALCLASS, g_bRegistered);
}

bool CExtTabPageContainerWnd::Create(CWnd* pParent, const RECT& rc, UINT nID, DWORD dwStyle, CCreateContext* pContext)
{
    if (!RegisterTabPageContainerClass())
        return false;
    m_bCreatedByCreate = true;
    if (!CWnd::Create(g_pszClassName, "", dwStyle, rc, pParent, nID, pContext))
        return false;
    if (!EnsureTabWnd())
        AfxThrowResourceException();
    return true;
}

void CExtTabPageContainerWnd::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    m_dwUiState = CExtUiState::FromParent(m_hWnd);
    if (!m_bCreatedByCreate)
        ::PostMessageA(m_hWnd, WM_PRIVATE_ENSURE_TAB_WND, 0, 0);
}

CExtTabWnd* CExtTabPageContainerWnd::OnCreateTabWndObject()
{
    CExtTabWnd* pWnd = new CExtTWPC<CExtTabWnd>;
    pWnd->m_bReflectParentSizing = true;
    return pWnd;
}

bool CExtTabPageContainerWnd::EnsureTabWnd()
{
    if (m_hWnd == NULL || !::IsWindow(m_hWnd))
        return false;
    // Once made, the strip holds the page list: a strip destroyed on its own
    // took the pages' tabs with it, and no new strip stands in for it.
    if (m_hWndTab != NULL)
        return GetTabWnd() != NULL;
    if (m_pWndTab == NULL)
        m_pWndTab = OnCreateTabWndObject();
    if (m_pWndTab == NULL)
        return false;
    const RECT rcEmpty = {0, 0, 0, 0};
    CExtTabWnd::CLifeWatch watch(*m_pWndTab);
    const bool bCreated =
        m_pWndTab->Create(this, rcEmpty, TAB_WND_ID, WS_CHILD | WS_VISIBLE, CExtTabWnd::TWS_ORIENT_BOTTOM);
    if (watch.IsGone())
    {
        // Its window came and went, and the object deleted itself with it.
        m_pWndTab = NULL;
        return false;
    }
    if (!bCreated || m_pWndTab->GetSafeHwnd() == NULL)
    {
        // The object never got a window, so nothing else will delete it.
        if (m_pWndTab->GetSafeHwnd() == NULL)
            delete m_pWndTab;
        m_pWndTab = NULL;
        return false;
    }
    m_hWndTab = m_pWndTab->GetSafeHwnd();
    RepositionPages();
    RegisterSpy(SPYF_KEYBOARD, true);
    return GetTabWnd() != NULL;
}

CExtTabWnd* CExtTabPageContainerWnd::GetTabWnd() const
{
    // The strip deletes itself with its window, so the pointer is used only
    // while the window it was made with still exists and still belongs to it.
    if (m_pWndTab == NULL || m_hWndTab == NULL || !::IsWindow(m_hWndTab) ||
        CWnd::FromHandlePermanent(m_hWndTab) != m_pWndTab)
        return NULL;
    return m_pWndTab;
}

int CExtTabPageContainerWnd::PageGetCount() const
{
    CExtTabWnd* pTab = GetTabWnd();
    return pTab != NULL ? pTab->ItemGetCount() : 0;
}

HWND CExtTabPageContainerWnd::PageGetHwnd(int nIndex) const
{
    CExtTabWnd* pTab = GetTabWnd();
    if (pTab == NULL || pTab->ItemGet(nIndex) == NULL)
        return NULL;
    HWND hWnd = (HWND)pTab->ItemLParamGet(nIndex);
    return ::IsWindow(hWnd) ? hWnd : NULL;
}

int CExtTabPageContainerWnd::PageSelectionGet() const
{
    CExtTabWnd* pTab = GetTabWnd();
    return pTab != NULL ? pTab->SelectionGet() : -1;
}

void CExtTabPageContainerWnd::PageSelectionSet(int nIndex)
{
    if (CExtTabWnd* pTab = GetTabWnd())
        pTab->SelectionSet(nIndex, true, true);
}

bool CExtTabPageContainerWnd::PageInsert(CWnd* pWndPage, LPCTSTR sText, const CExtCmdIcon* pIcon, int nIndex,
                                         bool bSelect)
{
    return PageInsert(AfxGetSafeHwnd(pWndPage), sText, pIcon, nIndex, bSelect);
}

bool CExtTabPageContainerWnd::PageInsert(HWND hWndPage, LPCTSTR sText, const CExtCmdIcon* pIcon, int nIndex,
                                         bool bSelect)
{
    if (hWndPage == NULL || !::IsWindow(hWndPage) || m_hWnd == NULL || !::IsWindow(m_hWnd) || hWndPage == m_hWnd)
        return false;
    if (!EnsureTabWnd())
        return false;
    CExtTabWnd* pTab = GetTabWnd();
    // A window that is a page already is not inserted twice.
    if (pTab->ItemFindByLParam((LPARAM)hWndPage) >= 0)
        return false;
    const int nCount = pTab->ItemGetCount();
    if (nIndex < 0 || nIndex > nCount)
        nIndex = nCount;
    if (::GetParent(hWndPage) != m_hWnd)
        ::SetParent(hWndPage, m_hWnd);
    // The first page is always the selected one: a shown page is selected.
    if (nCount == 0)
        bSelect = true;
    if (bSelect)
    {
        if (HWND hOld = PageGetHwnd(pTab->SelectionGet()))
            ::ShowWindow(hOld, SW_HIDE);
        ::ShowWindow(hWndPage, SW_SHOW);
    }
    else
        ::ShowWindow(hWndPage, SW_HIDE);
    // The strip's notifications run foreign code, which may destroy the
    // strip or this container: each step starts from what is left.
    const HWND hWndSelf = m_hWnd;
    pTab->ItemInsert(sText, pIcon, 0, nIndex, (LPARAM)hWndPage, false);
    if (!::IsWindow(hWndSelf) || (pTab = GetTabWnd()) == NULL)
        return false;
    SyncPageIds();
    nIndex = pTab->ItemFindByLParam((LPARAM)hWndPage);
    if (nIndex < 0)
        return false;
    if (!bSelect)
        pTab->UpdateTabWnd(true);
    else
        pTab->SelectionSet(nIndex, true, true);
    if (!::IsWindow(hWndSelf))
        return false;
    RepositionPages();
    return GetTabWnd() != NULL;
}

int CExtTabPageContainerWnd::PageRemove(int nIndex, int nCount, bool bDestroyPages)
{
    if (!EnsureTabWnd())
        return 0;
    CExtTabWnd* pTab = GetTabWnd();
    const int nPages = pTab->ItemGetCount();
    // Negative or past-the-end indices name no page.
    if (nIndex < 0 || nIndex >= nPages || nCount <= 0)
        return 0;
    nCount = std::min(nCount, nPages - nIndex);
    HWND hWndSelf = m_hWnd;
    int nRemoved = 0;
    for (int i = 0; i < nCount; ++i)
    {
        // The strip and its items are read again for every page: the
        // previous removal ran foreign code.
        if (!::IsWindow(hWndSelf) || (pTab = GetTabWnd()) == NULL || nIndex >= pTab->ItemGetCount())
            return nRemoved;
        // The strip's owner hears of the removal first and may reorder the
        // tabs: the pages whose tabs are gone afterwards are the removed ones.
        CArray<HWND, HWND> pagesBefore;
        for (int k = 0; k < pTab->ItemGetCount(); ++k)
            pagesBefore.Add((HWND)pTab->ItemLParamGet(k));
        const HWND hTab = pTab->GetSafeHwnd();
        if (pTab->ItemRemove(nIndex, 1, false) == 0)
            return nRemoved;
        ++nRemoved;
        // Without a strip left, only the page asked for goes.
        CExtTabWnd* pTabNow = ::IsWindow(hTab) ? GetTabWnd() : NULL;
        for (int k = 0; k < pagesBefore.GetSize(); ++k)
        {
            const HWND hPage = pagesBefore[k];
            if (hPage == NULL || !::IsWindow(hPage))
                continue;
            if (pTabNow != NULL ? pTabNow->ItemFindByLParam((LPARAM)hPage) >= 0 : k != nIndex)
                continue;
            ::ShowWindow(hPage, SW_HIDE);
            if (bDestroyPages)
                ::DestroyWindow(hPage);
            else
                ::SetWindowLongPtrA(hPage, GWLP_ID, PAGE_ID_DETACHED);
        }
    }
    if (!::IsWindow(hWndSelf) || (pTab = GetTabWnd()) == NULL)
        return nRemoved;
    if (pTab->ItemGetCount() > 0)
    {
        SyncPageIds();
        pTab->SelectionSet(nIndex > 0 ? std::min(nIndex - 1, pTab->ItemGetCount() - 1) : 0, true, true);
    }
    if (!::IsWindow(hWndSelf))
        return nRemoved;
    RepositionPages();
    if ((pTab = GetTabWnd()) != NULL)
        pTab->UpdateTabWnd(true);
    return nRemoved;
}

void CExtTabPageContainerWnd::SyncPageIds()
{
    CExtTabWnd* pTab = GetTabWnd();
    if (pTab == NULL)
        return;
    for (int i = 0; i < pTab->ItemGetCount(); ++i)
        if (HWND hPage = PageGetHwnd(i))
            ::SetWindowLongPtrA(hPage, GWLP_ID, PAGE_ID_FIRST + i);
}

void CExtTabPageContainerWnd::RepositionPages()
{
    CExtTabWnd* pTab = GetTabWnd();
    if (pTab == NULL || m_hWnd == NULL)
        return;
    const int nSel = pTab->SelectionGet();
    RepositionBars(0, 0xFFFF, PAGE_ID_FIRST + std::max(nSel, 0));
    if (HWND hPage = PageGetHwnd(nSel))
        if (!::IsWindowVisible(hPage))
            ::ShowWindow(hPage, SW_SHOW);
}

void CExtTabPageContainerWnd::SyncPageRects()
{
    CExtTabWnd* pTab = GetTabWnd();
    if (pTab == NULL || pTab->ItemGetCount() == 0 || pTab->SelectionGet() < 0)
        return;
    RepositionPages();
    HWND hSel = ::GetDlgItem(m_hWnd, PAGE_ID_FIRST + pTab->SelectionGet());
    if (hSel == NULL)
        return;
    RECT rcSel;
    ::GetWindowRect(hSel, &rcSel);
    ::MapWindowPoints(NULL, m_hWnd, (POINT*)&rcSel, 2);
    for (int i = 0; i < pTab->ItemGetCount(); ++i)
    {
        HWND hPage = ::GetDlgItem(m_hWnd, PAGE_ID_FIRST + i);
        if (hPage == NULL || hPage == hSel)
            continue;
        RECT rc;
        ::GetWindowRect(hPage, &rc);
        ::MapWindowPoints(NULL, m_hWnd, (POINT*)&rc, 2);
        if (!::EqualRect(&rc, &rcSel))
            ::MoveWindow(hPage, rcSel.left, rcSel.top, rcSel.right - rcSel.left, rcSel.bottom - rcSel.top, TRUE);
    }
}

void CExtTabPageContainerWnd::OnSyncTabWndVisibility()
{
    CExtTabWnd* pTab = GetTabWnd();
    if (pTab == NULL)
        return;
    const bool bShow = pTab->ItemGetCount() > 0 && pTab->ItemGetVisibleCount() > 0 && m_bShowTabWnd;
    const bool bShown = (pTab->GetStyle() & WS_VISIBLE) != 0;
    if (bShow && !bShown)
    {
        ::ShowWindow(pTab->m_hWnd, SW_SHOWNA);
        ::SetWindowPos(pTab->m_hWnd, NULL, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    else if (!bShow && bShown)
        ::ShowWindow(pTab->m_hWnd, SW_HIDE);
}

bool CExtTabPageContainerWnd::OnTabWndSelectionChange(int nOld, int nNew, bool bBefore)
{
    if (bBefore)
        return true;
    CExtTabWnd* pTab = GetTabWnd();
    if (pTab == NULL || pTab->ItemGet(nNew) == NULL)
        return true;
    RepositionBars(0, 0xFFFF, PAGE_ID_FIRST + nNew);
    HWND hNew = PageGetHwnd(nNew);
    HWND hOld = nOld != nNew ? PageGetHwnd(nOld) : NULL;
    if (hNew != NULL)
        ::ShowWindow(hNew, SW_SHOW);
    if (hOld != NULL)
        ::ShowWindow(hOld, SW_HIDE);
    const HWND hWndSelf = m_hWnd;
    if (::GetFocus() != NULL && hNew != NULL)
        ::SetFocus(hNew);
    // The page's focus handling is foreign code.
    if (::IsWindow(hWndSelf))
        SyncPageRects();
    return true;
}

// Frame windows own the close button and closing of pages; this system has
// none, so in every placement these do nothing.
bool CExtTabPageContainerWnd::OnTabWndClickedButton(int nHitTest, bool bDown, int nMouseButton, UINT nFlags)
{
    (void)nHitTest, (void)bDown, (void)nMouseButton, (void)nFlags;
    return false;
}

void CExtTabPageContainerWnd::OnTabWndItemCloseClicked(int nIndex)
{
    (void)nIndex;
}

void CExtTabPageContainerWnd::OnTabWndItemMoved()
{
    SyncPageIds();
}

bool CExtTabPageContainerWnd::SwitchPage(bool bForward)
{
    CExtTabWnd* pTab = GetTabWnd();
    if (pTab == NULL || pTab->ItemGetCount() < 2 || !IsFocusInside())
        return false;
    const int nCount = pTab->ItemGetCount();
    const int nStart = std::max(pTab->SelectionGet(), 0);
    int i = nStart;
    for (;;)
    {
        i = bForward ? (i + 1) % nCount : (i + nCount - 1) % nCount;
        if (i == nStart)
            return true;
        const CExtTabWnd::TAB_ITEM_INFO* pItem = pTab->ItemGet(i);
        if (pItem->IsVisible() && pItem->IsEnabled())
            break;
    }
    pTab->SelectionSet(i, true, true);
    return true;
}

void CExtTabPageContainerWnd::ModifyTabStyle(DWORD dwStyle, bool bSet)
{
    CExtTabWnd* pTab = GetTabWnd();
    if (pTab == NULL)
        return;
    pTab->ModifyTabWndStyle(bSet ? 0 : dwStyle, bSet ? dwStyle : 0, true);
    RepositionPages();
}

bool CExtTabPageContainerWnd::IsCloseButtonShown() const
{
    CExtTabWnd* pTab = GetTabWnd();
    return pTab != NULL && (pTab->GetTabWndStyle() & CExtTabWnd::TWS_SHOW_CLOSE) != 0;
}

int CExtTabPageContainerWnd::OrientationGet() const
{
    CExtTabWnd* pTab = GetTabWnd();
    return pTab != NULL ? pTab->OrientationGet() : CExtTabWnd::TWS_ORIENT_BOTTOM;
}

HFONT CExtTabPageContainerWnd::GetPageFont() const
{
    HFONT hFont = m_hWnd != NULL ? (HFONT)::SendMessageA(m_hWnd, WM_GETFONT, 0, 0) : NULL;
    if (hFont == NULL && m_hWnd != NULL && ::GetParent(m_hWnd) != NULL)
        hFont = (HFONT)::SendMessageA(::GetParent(m_hWnd), WM_GETFONT, 0, 0);
    if (hFont == NULL)
        hFont = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    if (hFont == NULL)
        hFont = (HFONT)::GetStockObject(SYSTEM_FONT);
    return hFont;
}

void CExtTabPageContainerWnd::OnPaintBackground(CDC& dc)
{
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    CExtPaintManager* pPM = PmBridge_GetPM();
    if (pPM->IsInheritedBackgroundEnabledFor(this) && pPM->PaintInheritedBackground(true, dc, this))
        return;
    dc.FillSolidRect(&rcClient, pPM->GetColor(CExtPaintManager::CLR_FACE_NORMAL, this));
}

LRESULT CExtTabPageContainerWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
        if (!EnsureTabWnd())
            return -1;
        break;
    case WM_GETOBJECT:
        if (const LRESULT lResult = TabPageContainerAccess::OnGetObject(this, wParam, lParam))
            return lResult;
        break;
    case WM_UPDATEUISTATE:
    case WM_QUERYUISTATE:
    case WM_CHANGEUISTATE:
    {
        // The container draws no cue itself; it keeps the state so that the
        // strip and the pages get it.
        LRESULT lResult = 0;
        if (CExtUiState::OnControlMessage(m_hWnd, m_dwUiState, message, wParam, lResult))
            return lResult;
        break;
    }
    case WM_DESTROY:
        TabPageContainerAccess::OnDestroy(this);
        UnregisterSpy();
        m_pWndTab = NULL;
        break;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
        RepositionPages();
        break;
    case WM_PAINT:
    {
        CPaintDC dc(this);
        OnPaintBackground(dc);
        return 0;
    }
    case WM_ERASEBKGND:
        return 0;
    case WM_CLOSE:
        if ((GetStyle() & WS_CHILD) != 0)
            return 0;
        break;
    case WM_PRINT:
    case WM_PRINTCLIENT:
        OnPrint(message, (HDC)wParam, (DWORD)lParam);
        return 1;
    case WM_PRIVATE_ENSURE_TAB_WND:
        EnsureTabWnd();
        return 0;
    case WM_SETFOCUS:
    {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        if (HWND hPage = PageGetHwnd(PageSelectionGet()))
            ::SetFocus(hPage);
        return lResult;
    }
    case WM_SETFONT:
        m_hFont = (HFONT)wParam;
        RepositionPages();
        if (LOWORD(lParam) != 0)
            ::InvalidateRect(m_hWnd, NULL, TRUE);
        return 0;
    case WM_GETFONT:
        return (LRESULT)m_hFont;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// Printing draws relative to the DC's viewport origin as the caller left it
// (a parent printing this container has moved it to the container's place),
// so every move here is an offset, undone afterwards.
void CExtTabPageContainerWnd::OnPrint(UINT message, HDC hDC, DWORD dwFlags)
{
    if (hDC == NULL || ::GetObjectType(hDC) == 0 || m_hWnd == NULL)
        return;
    if ((dwFlags & PRF_CHECKVISIBLE) != 0 && !::IsWindowVisible(m_hWnd))
        return;
    if (message == WM_PRINTCLIENT)
        dwFlags = (dwFlags & ~(DWORD)PRF_NONCLIENT) | PRF_CLIENT;
    const HWND hWndSelf = m_hWnd;
    RECT rcWnd, rcClient;
    ::GetWindowRect(hWndSelf, &rcWnd);
    ::GetClientRect(hWndSelf, &rcClient);
    POINT ptClient = {0, 0};
    ::ClientToScreen(hWndSelf, &ptClient);
    // The DC's origin is the window's corner with the frame printed, else
    // the client area's corner.
    const bool bNonClient = (dwFlags & PRF_NONCLIENT) != 0;
    const POINT ptOrigin = bNonClient ? POINT{rcWnd.left, rcWnd.top} : ptClient;
    const int dxClient = ptClient.x - ptOrigin.x, dyClient = ptClient.y - ptOrigin.y;
    CDC* pDC = CDC::FromHandle(hDC);
    const int nSaved = ::SaveDC(hDC);
    if (bNonClient && (dxClient != 0 || dyClient != 0 || rcClient.right != rcWnd.right - rcWnd.left ||
                       rcClient.bottom != rcWnd.bottom - rcWnd.top))
    {
        // The frame: the theme's outline, the rest of the band in the face
        // colour, the client area left alone.
        const int nFrameSaved = ::SaveDC(hDC);
        ::ExcludeClipRect(hDC, dxClient, dyClient, dxClient + rcClient.right, dyClient + rcClient.bottom);
        RECT rcFrame = {0, 0, rcWnd.right - rcWnd.left, rcWnd.bottom - rcWnd.top};
        CExtPaintManager* pPM = PmBridge_GetPM();
        pDC->FillSolidRect(&rcFrame, pPM->GetColor(CExtPaintManager::CLR_FACE_NORMAL, this));
        pPM->PaintControlFrame(*pDC, rcFrame, this);
        ::RestoreDC(hDC, nFrameSaved);
    }
    if ((dwFlags & (PRF_ERASEBKGND | PRF_CLIENT)) != 0)
    {
        ::OffsetViewportOrgEx(hDC, dxClient, dyClient, NULL);
        OnPaintBackground(*pDC);
        ::OffsetViewportOrgEx(hDC, -dxClient, -dyClient, NULL);
    }
    if ((dwFlags & PRF_CHILDREN) != 0)
    {
        // Each child prints itself whole, frame included, at its place.
        const LPARAM lChildFlags = PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN | (dwFlags & PRF_OWNED);
        for (HWND hChild = ::GetWindow(hWndSelf, GW_CHILD); hChild != NULL && ::IsWindow(hWndSelf);
             hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        {
            if (!::IsWindowVisible(hChild))
                continue;
            RECT rc;
            ::GetWindowRect(hChild, &rc);
            const int dx = rc.left - ptOrigin.x, dy = rc.top - ptOrigin.y;
            const int nChildSaved = ::SaveDC(hDC);
            ::OffsetViewportOrgEx(hDC, dx, dy, NULL);
            ::SendMessageA(hChild, WM_PRINT, (WPARAM)hDC, lChildFlags);
            ::RestoreDC(hDC, nChildSaved);
        }
    }
    ::RestoreDC(hDC, nSaved);
}

bool CExtTabPageContainerWnd::IsFocusInside() const
{
    HWND hFocus = ::GetFocus();
    return hFocus != NULL && m_hWnd != NULL && (hFocus == m_hWnd || ::IsChild(m_hWnd, hFocus));
}

bool CExtTabPageContainerWnd::HandleSwitchKey(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN)
        return false;
    const bool bCtrl = ::GetKeyState(VK_CONTROL) < 0, bShift = ::GetKeyState(VK_SHIFT) < 0,
               bAlt = ::GetKeyState(VK_MENU) < 0;
    if (m_bCtrlPageUpDown && (msg.wParam == VK_PRIOR || msg.wParam == VK_NEXT) && bCtrl && !bShift && !bAlt)
    {
        SwitchPage(msg.wParam == VK_NEXT);
        return true;
    }
    if (m_bCtrlTab && msg.wParam == VK_TAB && bCtrl && !bAlt)
    {
        SwitchPage(!bShift);
        return true;
    }
    return false;
}

BOOL CExtTabPageContainerWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg != NULL && pMsg->hwnd == m_hWnd && HandleSwitchKey(*pMsg))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

bool CExtTabPageContainerWnd::SpyKey(MSG& msg)
{
    if (m_hWnd == NULL || !::IsWindowVisible(m_hWnd) || !IsFocusInside())
        return false;
    const bool bDown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    const bool bUp = msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
    // The key-up of an access key that already selected its page.
    if (bUp && m_nAccessKeyDown != 0 && msg.wParam == m_nAccessKeyDown)
    {
        m_nAccessKeyDown = 0;
        return true;
    }
    if (HandleSwitchKey(msg))
        return true;
    if (!bDown || !m_bAltAccessKeys)
        return false;
    const bool bCtrl = ::GetKeyState(VK_CONTROL) < 0, bShift = ::GetKeyState(VK_SHIFT) < 0,
               bAlt = ::GetKeyState(VK_MENU) < 0;
    CExtTabWnd* pTab = GetTabWnd();
    if (!bAlt || bShift || bCtrl || pTab == NULL)
        return false;
    // The key's plain character (Alt left out), in any script; a VK_PACKET
    // key carries it in the message.
    const UINT nChar = CExtMnemonic::CharFromKey(m_hWnd, (UINT)msg.wParam, msg.lParam);
    if (nChar == 0)
        return false;
    const int nSel = pTab->SelectionGet();
    const int nFound = pTab->ItemFindByAccessChar(nChar, nSel, true);
    if (nFound < 0 || nFound == nSel)
        return false;
    m_nAccessKeyDown = (UINT)msg.wParam;
    pTab->SelectionSet(nFound, true, true);
    return true;
}

bool CExtTabPageContainerWnd::stat_TrackStripContextMenu(CExtTabWnd& wndTab, HWND hWndOwner, LPARAM lParam)
{
    static const UINT g_nMsgConstructPopupMenu = ::RegisterWindowMessageA("CExtControlBar::g_nMsgConstructPopupMenu");
    const HWND hWndTab = wndTab.GetSafeHwnd();
    if (hWndTab == NULL || !::IsWindow(hWndTab) || hWndOwner == NULL || !::IsWindow(hWndOwner))
        return false;
    POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
    if (pt.x == -1 && pt.y == -1)
    {
        // From the keyboard: below the selected tab, else at the strip's corner.
        RECT rc = wndTab.ItemGetClientRect(wndTab.SelectionGet());
        if (wndTab.SelectionGet() < 0)
            ::SetRectEmpty(&rc);
        pt.x = rc.left;
        pt.y = rc.bottom;
        ::ClientToScreen(hWndTab, &pt);
    }
    else
    {
        POINT ptClient = pt;
        ::ScreenToClient(hWndTab, &ptClient);
        const int nHit = wndTab.ItemHitTest(ptClient);
        if (nHit >= 0)
            wndTab.SelectionSet(nHit, true, true);
        if (!::IsWindow(hWndTab) || !::IsWindow(hWndOwner))
            return false;
    }
    CExtPopupMenuWnd* pPopup = DYNAMIC_DOWNCAST(
        CExtPopupMenuWnd, CExtPopupMenuWnd::InstantiatePopupMenu(hWndOwner, RUNTIME_CLASS(CExtPopupMenuWnd), &wndTab));
    if (pPopup == NULL)
        return false;
    // Until tracking accepts the menu it is ours: every way out below that
    // does not hand it over deletes it here, once.
    if (!pPopup->CreatePopupMenu(hWndOwner))
    {
        delete pPopup;
        return false;
    }
    // No frame windows here: the strip's parent is asked to fill the menu.
    const HWND hWndAsk = ::GetParent(hWndTab);
    POPUP_MENU_EVENT_DATA data = {POPUP_MENU_EVENT_DATA::EVENT_TAB_WND_CONTEXT_MENU, pPopup, &wndTab, pt,
                                  WM_CONTEXTMENU, true};
    LRESULT lFirst = 0;
    if (hWndAsk != NULL)
        lFirst = ::SendMessageA(hWndAsk, g_nMsgConstructPopupMenu, (WPARAM)&data, 0);
    if (lFirst != 0 && ::IsWindow(hWndAsk))
    {
        data.m_bFirstPass = false;
        ::SendMessageA(hWndAsk, g_nMsgConstructPopupMenu, (WPARAM)&data, 0);
    }
    // The menu names the strip as its creator: a strip destroyed while the
    // menu was filled gets no menu.
    if (lFirst == 0 || pPopup->ItemGetCount() == 0 || !::IsWindow(hWndOwner) || !::IsWindow(hWndTab))
    {
        delete pPopup;
        return false;
    }
    ::SetFocus(hWndOwner);
    bool bShown = false;
    if (::IsWindow(hWndOwner) && ::IsWindow(hWndTab))
        bShown = pPopup->TrackPopupMenu(0, pt.x, pt.y);
    if (!bShown)
        delete pPopup;
    if (::IsWindow(hWndTab))
        ::InvalidateRect(hWndTab, NULL, FALSE);
    return bShown;
}
