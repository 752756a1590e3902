// CExtPopupMenuSite: the process-wide owner of the open menu sequence, and
// the rule that no menu is deleted while menu code is on the stack.
#include "PopupMenuWnd.h"
#include "PopupMenuTipWnd.h"

namespace
{
// Depth of menu code on the stack (CMenuCodeScope).
int g_nMenuCodeDepth = 0;

// Menus closed while menu code ran, deleted when it has left the stack.
CTypedPtrList<CPtrList, CExtPopupMenuWnd*>& stat_PendingMenus()
{
    static CTypedPtrList<CPtrList, CExtPopupMenuWnd*> s_list;
    return s_list;
}

// The status-bar prompt of an idle frame (the framework's string 0xE001).
const UINT kMsgSetMessageString = 0x0362;
const WPARAM kIdsIdleMessage = 0xE001;
} // namespace

// --- the scope of menu code ---------------------------------------------------------

CExtPopupMenuWnd::CMenuCodeScope::CMenuCodeScope()
{
    ++g_nMenuCodeDepth;
}

CExtPopupMenuWnd::CMenuCodeScope::~CMenuCodeScope()
{
    if (--g_nMenuCodeDepth == 0)
        CExtPopupMenuSite::stat_FlushPending();
}

bool CExtPopupMenuWnd::CMenuCodeScope::IsActive()
{
    return g_nMenuCodeDepth > 0;
}

// --- process-wide access ----------------------------------------------------------------

CExtPopupMenuSite& CExtPopupMenuWnd::GetSite()
{
    // The lists are made first so that they outlive the site, whose
    // destruction may still delete a menu.
    GetAllMenus();
    stat_PendingMenus();
    static CExtPopupMenuSite s_site;
    return s_site;
}

bool CExtPopupMenuWnd::IsMenuTracking()
{
    return !GetSite().IsEmpty();
}

void CExtPopupMenuWnd::CancelMenuTracking()
{
    CExtPopupMenuSite& site = GetSite();
    if (!site.IsEmpty() && !site.IsShutdownMode())
        site.Close();
}

// --- the site --------------------------------------------------------------------------

CExtPopupMenuSite::~CExtPopupMenuSite()
{
    Close();
    m_bEatAltUp = false;
    RemoveHooks();
    stat_FlushPending();
}

bool CExtPopupMenuSite::SetTopMenu(CExtPopupMenuWnd* pMenu)
{
    if (pMenu == NULL || pMenu->m_pWndParentMenu != NULL)
        return false;
    if (pMenu == m_pTopMenu)
        return true;
    if (!IsEmpty())
        Close();
    m_pTopMenu = pMenu;
    m_bEatAltUp = false;
    // No control's tip stays over an open menu.
    CExtPopupMenuTipWnd::HideShared();
    InstallHooks();
    return true;
}

void CExtPopupMenuSite::Close()
{
    if (m_bShuttingDown)
        return;
    m_bShuttingDown = true;
    m_pResultCmd = NULL;
    m_pAnimatingMenu = NULL;
    RemoveHooks();
    // The menu leaves the site before anything else is called, so that a
    // handler reached from here (the owner's prompt) may open a new
    // sequence without losing it.
    CExtPopupMenuWnd* pMenu = m_pTopMenu;
    m_pTopMenu = NULL;
    if (pMenu != NULL)
    {
        pMenu->m_dwTrackFlags |= CExtPopupMenuWnd::TMF_CLOSING;
        if (pMenu == m_pMenuInShowing)
        {
            // Its tracking has not answered yet: it will answer false, take
            // down what it has shown, and leave the menu to its caller.
            m_pMenuInShowing = NULL;
        }
        else
        {
            // No frame windows here: the prompt goes to the owner itself.
            HWND hWndOwner = pMenu->m_hWndCmdReceiver;
            if (CExtPopupMenuWnd::CMenuCodeScope::IsActive())
            {
                // Deleted once menu code has left the stack; its windows go
                // now, so that nothing of the ended sequence stays on screen
                // or gets input meanwhile.
                stat_PendingMenus().AddTail(pMenu);
                pMenu->CloseSubMenu();
                pMenu->DestroyWindow();
            }
            else
                stat_DestroyMenu(pMenu);
            if (hWndOwner != NULL && ::IsWindow(hWndOwner))
                ::SendMessageA(hWndOwner, kMsgSetMessageString, kIdsIdleMessage, 0);
        }
    }
    m_bShuttingDown = false;
}

void CExtPopupMenuSite::OnMenuDeleted(CExtPopupMenuWnd* pMenu)
{
    if (m_pAnimatingMenu == pMenu)
        m_pAnimatingMenu = NULL;
    if (m_pMenuInShowing == pMenu)
        m_pMenuInShowing = NULL;
    if (m_pTopMenu == pMenu)
    {
        m_pTopMenu = NULL;
        m_pResultCmd = NULL;
        RemoveHooks();
    }
    // A menu waiting for deletion that someone else deleted first.
    CTypedPtrList<CPtrList, CExtPopupMenuWnd*>& list = stat_PendingMenus();
    POSITION pos = list.Find(pMenu);
    if (pos != NULL)
        list.RemoveAt(pos);
}

void CExtPopupMenuSite::OnWindowDestroying(HWND hWnd)
{
    if (IsEmpty() || IsShutdownMode() || hWnd == NULL || m_pTopMenu->IsClosing())
        return;
    // The receiver, or a window above it (parent or owner, at any level);
    // the bound guards against chains that loop.
    bool bEnds = false;
    HWND h = m_pTopMenu->m_hWndCmdReceiver;
    for (int nStep = 0; h != NULL && nStep < 256 && !bEnds; ++nStep)
    {
        bEnds = h == hWnd;
        h = (::GetWindowLongPtrA(h, GWL_STYLE) & WS_CHILD) != 0 ? ::GetParent(h) : ::GetWindow(h, GW_OWNER);
    }
    // The system ends its own menus the same way when their owner goes: the
    // sequence ends before the window does, so no message reaches it dead.
    if (bEnds)
        Close();
}

void CExtPopupMenuSite::stat_DestroyMenu(CExtPopupMenuWnd* pMenu)
{
    pMenu->ItemRemove(-1);
    if (pMenu->GetSafeHwnd() != NULL && ::IsWindow(pMenu->GetSafeHwnd()))
        pMenu->DestroyWindow();
    delete pMenu;
}

void CExtPopupMenuSite::stat_FlushPending()
{
    CTypedPtrList<CPtrList, CExtPopupMenuWnd*>& list = stat_PendingMenus();
    while (!list.IsEmpty())
    {
        CExtPopupMenuWnd* pMenu = list.RemoveHead();
        // Deleting runs menu code (destructors): it must not defer again.
        stat_DestroyMenu(pMenu);
    }
}

// --- hooks ------------------------------------------------------------------------

void CExtPopupMenuSite::InstallHooks()
{
    const DWORD dwThreadId = ::GetCurrentThreadId();
    if (m_hHookMouse == NULL)
        m_hHookMouse = ::SetWindowsHookExA(WH_MOUSE, stat_HookMouseProc, NULL, dwThreadId);
    if (m_hHookKeyboard == NULL)
        m_hHookKeyboard = ::SetWindowsHookExA(WH_KEYBOARD, stat_HookKeyboardProc, NULL, dwThreadId);
    // Tells the site when the receiver or the menu window is destroyed.
    if (m_hHookCbt == NULL)
        m_hHookCbt = ::SetWindowsHookExA(WH_CBT, stat_HookCbtProc, NULL, dwThreadId);
}

void CExtPopupMenuSite::RemoveHooks()
{
    if (m_hHookMouse != NULL)
    {
        ::UnhookWindowsHookEx(m_hHookMouse);
        m_hHookMouse = NULL;
    }
    if (m_hHookCbt != NULL)
    {
        ::UnhookWindowsHookEx(m_hHookCbt);
        m_hHookCbt = NULL;
    }
    // The keyboard hook waits for the release of the Alt that ended the
    // sequence.
    if (m_bEatAltUp && (::GetAsyncKeyState(VK_MENU) & 0x8000) != 0)
        return;
    m_bEatAltUp = false;
    if (m_hHookKeyboard != NULL)
    {
        ::UnhookWindowsHookEx(m_hHookKeyboard);
        m_hHookKeyboard = NULL;
    }
}

LRESULT CALLBACK CExtPopupMenuSite::stat_HookMouseProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode >= 0)
    {
        CExtPopupMenuWnd::CMenuCodeScope scope;
        if (CExtPopupMenuWnd::GetSite().OnHookMouse(nCode, wParam, lParam))
            return 1;
    }
    return ::CallNextHookEx(NULL, nCode, wParam, lParam);
}

LRESULT CALLBACK CExtPopupMenuSite::stat_HookKeyboardProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode >= 0)
    {
        CExtPopupMenuWnd::CMenuCodeScope scope;
        if (CExtPopupMenuWnd::GetSite().OnHookKeyboard(nCode, wParam, lParam))
            return 1;
    }
    return ::CallNextHookEx(NULL, nCode, wParam, lParam);
}

LRESULT CALLBACK CExtPopupMenuSite::stat_HookCbtProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_DESTROYWND)
    {
        CExtPopupMenuWnd::CMenuCodeScope scope;
        CExtPopupMenuWnd::GetSite().OnWindowDestroying((HWND)wParam);
    }
    return ::CallNextHookEx(NULL, nCode, wParam, lParam);
}
