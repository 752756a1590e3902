#include "GalleryDlg.h"
#include "GalleryShot.h"
#include "resource.h"

#include <cstdio>

// The command profile of the gallery: its menu's commands, their icons and
// how often each was used (the rarely used ones are hidden in the collapsed
// menu).
const char* const g_pszGalleryProfile = "Gallery";

namespace
{
const UINT_PTR kFreezeTimer = 1;
const UINT kFreezeStepMs = 250;
// How many steps the picture waits at most for a tip (it shows half a
// second after the pointer came).
const int kTipWaitSteps = 20;

HICON stat_SmallSystemIcon(LPCSTR pszIcon)
{
    return (HICON)::LoadImageA(NULL, pszIcon, IMAGE_ICON, 16, 16, LR_SHARED);
}

// A page of the container: the dialog face with its caption in the middle.
LRESULT CALLBACK stat_PageProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg)
    {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
    {
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(hWnd, &ps);
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        const COLORREF clrFace = g_PaintManagerHolder->GetColor(CExtPaintManager::CLR_FACE_NORMAL);
        HBRUSH hBrush = ::CreateSolidBrush(clrFace);
        ::FillRect(hDC, &rc, hBrush);
        ::DeleteObject(hBrush);
        char szText[128] = "";
        ::GetWindowTextA(hWnd, szText, (int)sizeof(szText));
        HFONT hFont = (HFONT)::SendMessageA(::GetAncestor(hWnd, GA_ROOT), WM_GETFONT, 0, 0);
        HGDIOBJ hOldFont = hFont != NULL ? ::SelectObject(hDC, hFont) : NULL;
        ::SetBkMode(hDC, TRANSPARENT);
        ::SetTextColor(hDC, ::GetSysColor(COLOR_BTNTEXT));
        // The caption is in the program's code page (UTF-8): the framework
        // draws it as UTF-16, whatever character set the dialog's font has.
        ::AfxDrawTextA(hDC, szText, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (hOldFont != NULL)
            ::SelectObject(hDC, hOldFont);
        ::EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_SETTEXT:
    {
        const LRESULT lr = ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
        ::InvalidateRect(hWnd, NULL, FALSE);
        return lr;
    }
    }
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

const char* stat_PageClass()
{
    static const char szClass[] = "QuarvelGalleryPage";
    WNDCLASSA wc = {};
    if (!::GetClassInfoA(::GetModuleHandleA(NULL), szClass, &wc))
    {
        wc.lpfnWndProc = stat_PageProc;
        wc.hInstance = ::GetModuleHandleA(NULL);
        wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
        wc.lpszClassName = szClass;
        ::RegisterClassA(&wc);
    }
    return szClass;
}
} // namespace

BEGIN_MESSAGE_MAP(CGalleryDlg, CExtResizableDialog)
    ON_WM_TIMER()
    ON_COMMAND_RANGE(ID_GALLERY_OPEN, ID_GALLERY_HELP, OnMenuCommand)
    ON_UPDATE_COMMAND_UI(ID_GALLERY_WRAP, OnUpdateWrap)
    ON_UPDATE_COMMAND_UI_RANGE(ID_GALLERY_LEFT, ID_GALLERY_CENTRE, OnUpdateAlign)
    ON_UPDATE_COMMAND_UI(ID_GALLERY_PRINT, OnUpdatePrint)
END_MESSAGE_MAP()

CGalleryDlg::CGalleryDlg(const GALLERY_OPTIONS_t& options)
    : CExtResizableDialog(IDD_GALLERY), m_options(options), m_nAlignCmd(ID_GALLERY_CENTRE)
{
}

void CGalleryDlg::DoDataExchange(CDataExchange* pDX)
{
    CExtResizableDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BTN_NORMAL, m_btnNormal);
    DDX_Control(pDX, IDC_BTN_HOVER, m_btnHover);
    DDX_Control(pDX, IDC_BTN_PRESSED, m_btnPressed);
    DDX_Control(pDX, IDC_BTN_DEFAULT, m_btnDefault);
    DDX_Control(pDX, IDC_BTN_FOCUSED, m_btnFocused);
    DDX_Control(pDX, IDC_BTN_DISABLED, m_btnDisabled);
    DDX_Control(pDX, IDC_BTN_ICON, m_btnIcon);
    DDX_Control(pDX, IDC_BTN_MENU, m_btnMenu);
    DDX_Control(pDX, IDC_BTN_SPLIT, m_btnSplit);
    DDX_Control(pDX, IDC_BTN_CHECK, m_btnCheck);
    DDX_Control(pDX, IDC_BTN_RADIO1, m_btnRadio1);
    DDX_Control(pDX, IDC_BTN_RADIO2, m_btnRadio2);
    DDX_Control(pDX, IDC_BTN_UNCHECKED, m_btnUnchecked);
    DDX_Control(pDX, IDC_BTN_PUSHLIKE, m_btnPushLike);
    DDX_Control(pDX, IDC_BTN_FLAT, m_btnFlat);
    DDX_Control(pDX, IDC_BTN_ICON_ONLY, m_btnIconOnly);
    DDX_Control(pDX, IDC_CONTAINER, m_wndContainer);
}

CString CGalleryDlg::LoadText(UINT nID) const
{
    CString s;
    if (!g_ResourceManagerHolder->LoadString(s, nID))
        s.Empty();
    return s;
}

bool CGalleryDlg::LoadPopupMenu(CMenu& menu) const
{
    CMenu menuBar;
    if (!g_ResourceManagerHolder->LoadMenu(&menuBar, IDR_GALLERY_MENU))
        return false;
    // The drop-down menu is the resource's first pop-up, taken out of it so
    // that it outlives the bar.
    HMENU hPopup = ::GetSubMenu(menuBar.GetSafeHmenu(), 0);
    if (hPopup == NULL || !::RemoveMenu(menuBar.GetSafeHmenu(), 0, MF_BYPOSITION))
        return false;
    return menu.Attach(hPopup) != FALSE;
}

CRect CGalleryDlg::DialogUnitsRect(int l, int t, int r, int b)
{
    CRect rc(l, t, r, b);
    MapDialogRect(&rc);
    return rc;
}

void CGalleryDlg::SetCaptionsFromStrings()
{
    const CString sTitle = LoadText(IDS_GALLERY_TITLE);
    if (!sTitle.IsEmpty())
        SetWindowText(sTitle);
    for (UINT nID = IDC_BTN_NORMAL; nID <= IDC_BTN_ICON_ONLY; ++nID)
    {
        const CString s = LoadText(nID);
        if (!s.IsEmpty())
            ::SetDlgItemTextA(m_hWnd, (int)nID, s);
    }
}

void CGalleryDlg::SetUpMenuCommands()
{
    g_CommandManagerHolder->BindWindow(g_pszGalleryProfile, GetSafeHwnd());
    CMenu menu;
    if (!LoadPopupMenu(menu))
        return;
    g_CommandManagerHolder->ImportMenuHandle(g_pszGalleryProfile, menu.GetSafeHmenu(), true, true, true);
    struct
    {
        UINT m_nCmdID;
        LPCSTR m_pszIcon;
    } const icons[] = {
        {ID_GALLERY_OPEN, IDI_APPLICATION},
        {ID_GALLERY_SAVE, IDI_INFORMATION},
        {ID_GALLERY_PRINT, IDI_WARNING},
        {ID_GALLERY_HELP, IDI_QUESTION},
    };
    for (const auto& entry : icons)
    {
        HICON hIcon = stat_SmallSystemIcon(entry.m_pszIcon);
        if (hIcon == NULL)
            continue;
        CExtCmdIcon icon;
        icon.AssignFromHICON(hIcon, false);
        g_CommandManagerHolder->SetCommandIcon(g_pszGalleryProfile, entry.m_nCmdID, icon);
    }
    // Every command has been used but the last two, which a collapsed menu
    // therefore hides behind its expand button.
    if (CExtCmdProfile* pProfile = g_CommandManagerHolder->FindProfile(g_pszGalleryProfile))
        pProfile->m_nRarelyUsedPercent = 5;
    g_CommandManagerHolder->ResetUsageStatistics(g_pszGalleryProfile);
    for (UINT nID = ID_GALLERY_OPEN; nID < ID_GALLERY_PROPERTIES; ++nID)
        if (CExtCmdItem* pCmd = g_CommandManagerHolder->GetCommand(g_pszGalleryProfile, nID))
            for (int i = 0; i < 5; ++i)
                pCmd->IncrementUsage();
}

void CGalleryDlg::SetUpButtons()
{
    // A button destroys the icons it is given: copies of the shared ones.
    const struct
    {
        CExtButton* m_pButton;
        LPCSTR m_pszIcon;
    } icons[] = {{&m_btnIcon, IDI_INFORMATION}, {&m_btnIconOnly, IDI_QUESTION}};
    for (const auto& entry : icons)
    {
        HICON hIcon = stat_SmallSystemIcon(entry.m_pszIcon);
        HICON hCopy = hIcon != NULL ? (HICON)::CopyImage(hIcon, IMAGE_ICON, 16, 16, 0) : NULL;
        if (hCopy != NULL)
            entry.m_pButton->SetIcon(hCopy);
    }
    LoadPopupMenu(m_btnMenu.m_menu);
    if (LoadPopupMenu(m_btnSplit.m_menu))
        m_btnSplit.ModifyButtonState(0, CExtButton::BS_STATE_SPLIT);
    m_btnCheck.SetCheck(BST_CHECKED);
    m_btnRadio1.SetCheck(BST_CHECKED);
    m_btnPushLike.SetCheck(BST_CHECKED);
}

void CGalleryDlg::SetUpTabStrips()
{
    const DWORD dwWindowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    struct
    {
        CExtTabWnd* m_pTabs;
        UINT m_nID;
        RECT m_rcDlu;
        DWORD m_dwStyle;
        DWORD m_dwStyleEx;
        int m_nItems;
        int m_nSelect;
        int m_nDisabled;
    } const strips[] = {
        // Scrolled, with every item's close glyph and the strip's buttons.
        {&m_tabsScrolled, IDC_TABS_SCROLLED, {7, 68, 365, 84},
         CExtTabWnd::TWS_ORIENT_TOP | CExtTabWnd::TWS_SHOW_CLOSE | CExtTabWnd::TWS_ENABLE_CLOSE |
             CExtTabWnd::TWS_SHOW_HOME | CExtTabWnd::TWS_SHOW_END | CExtTabWnd::TWS_BOLD_SELECTION,
         CExtTabWnd::TWS_EX_ITEM_CLOSE, 8, 4, -1},
        // Several rows.
        {&m_tabsMultiRow, IDC_TABS_MULTIROW, {7, 90, 180, 130}, CExtTabWnd::TWS_ORIENT_TOP | CExtTabWnd::TWS_MULTI_ROW,
         0, 7, 1, -1},
        // Along the bottom, one item disabled, with the tab list and help.
        {&m_tabsBottom, IDC_TABS_BOTTOM, {186, 90, 365, 106},
         CExtTabWnd::TWS_ORIENT_BOTTOM | CExtTabWnd::TWS_SHOW_HELP | CExtTabWnd::TWS_ENABLE_HELP |
             CExtTabWnd::TWS_SHOW_TAB_LIST | CExtTabWnd::TWS_ENABLE_TAB_LIST,
         0, 4, 0, 2},
        {&m_tabsLeft, IDC_TABS_LEFT, {7, 136, 27, 259}, CExtTabWnd::TWS_ORIENT_LEFT, 0, 3, 0, 1},
        {&m_tabsRight, IDC_TABS_RIGHT, {345, 136, 365, 259}, CExtTabWnd::TWS_ORIENT_RIGHT, 0, 2, 1, -1},
    };
    const LPCSTR icons[] = {IDI_APPLICATION, IDI_INFORMATION, NULL, IDI_WARNING, NULL, NULL, IDI_QUESTION, NULL};
    for (size_t nStrip = 0; nStrip < sizeof(strips) / sizeof(strips[0]); ++nStrip)
    {
        const auto& s = strips[nStrip];
        const CRect rc = DialogUnitsRect(s.m_rcDlu.left, s.m_rcDlu.top, s.m_rcDlu.right, s.m_rcDlu.bottom);
        if (!s.m_pTabs->Create(this, rc, s.m_nID, dwWindowStyle, s.m_dwStyle))
            continue;
        if (s.m_dwStyleEx != 0)
            s.m_pTabs->ModifyTabWndStyleEx(0, s.m_dwStyleEx);
        for (int i = 0; i < s.m_nItems; ++i)
        {
            CExtCmdIcon icon;
            // The first strip carries icons on some items, the side strips
            // on all of theirs.
            LPCSTR pszIcon = nStrip == 0 ? icons[i] : (nStrip >= 3 ? (i % 2 == 0 ? IDI_APPLICATION : IDI_INFORMATION) : NULL);
            if (pszIcon != NULL)
                if (HICON hIcon = stat_SmallSystemIcon(pszIcon))
                    icon.AssignFromHICON(hIcon, false);
            const DWORD dwItemStyle = i == s.m_nDisabled ? (DWORD)CExtTabWnd::TIS_DISABLED : 0;
            s.m_pTabs->ItemInsert(LoadText(IDS_TAB_FIRST + 10 * (UINT)nStrip + (UINT)i),
                                  icon.IsEmpty() ? NULL : &icon, dwItemStyle);
        }
        s.m_pTabs->SelectionSet(s.m_nSelect, true, true);
    }
}

void CGalleryDlg::SetUpContainer()
{
    if (m_wndContainer.GetSafeHwnd() == NULL)
        return;
    const char* pszClass = stat_PageClass();
    for (int i = 0; i < 3; ++i)
    {
        const CString sText = LoadText(IDS_PAGE_FIRST + (UINT)i);
        HWND hPage = ::CreateWindowExA(0, pszClass, sText, WS_CHILD, 0, 0, 10, 10, m_wndContainer.GetSafeHwnd(),
                                       NULL, ::GetModuleHandleA(NULL), NULL);
        if (hPage != NULL && !m_wndContainer.PageInsert(hPage, sText, NULL, -1, false))
            ::DestroyWindow(hPage);
    }
    m_wndContainer.PageSelectionSet(1);
}

BOOL CGalleryDlg::OnInitDialog()
{
    CExtResizableDialog::OnInitDialog();
    SetCaptionsFromStrings();
    SetUpMenuCommands();
    SetUpButtons();
    SetUpTabStrips();
    SetUpContainer();
    // A fixed place with room below and to the right for the menu.
    ::SetWindowPos(m_hWnd, NULL, 24, 24, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_options.m_bHover || m_options.m_bPressed || m_options.m_bMenuOpen || m_options.m_bGripper ||
        m_options.m_bTip || m_options.IsShot())
        SetTimer(kFreezeTimer, kFreezeStepMs, NULL);
    // The "Focused" button shows the focus.
    GotoDlgCtrl(&m_btnFocused);
    return FALSE;
}

void CGalleryDlg::FreezeButtonStates()
{
    // The bits the button sets itself when the pointer is over it or
    // presses it; painted as long as no real pointer movement reaches the
    // button, and the pointer is parked away from the window.
    if (m_options.m_bHover)
        m_btnHover.ModifyButtonState(0, CExtButton::BS_STATE_HOVER);
    if (m_options.m_bPressed)
    {
        m_btnPressed.ModifyButtonState(0, CExtButton::BS_STATE_HOVER | CExtButton::BS_STATE_PUSHED);
        m_btnSplit.m_nPressedPart = CExtButton::PART_DROPDOWN;
        m_btnSplit.ModifyButtonState(0, CExtButton::BS_STATE_HOVER | CExtButton::BS_STATE_PUSHED);
    }
    for (CExtButton* pButton : {&m_btnHover, &m_btnPressed, &m_btnSplit})
        pButton->Invalidate(FALSE);
}

void CGalleryDlg::HoverTabItem()
{
    // The pointer itself rests on the second item of the scrolled strip, so
    // the strip tracks that hover as it would for a person.
    const int nItem = m_tabsScrolled.VisibleFirstGet() + 1;
    const RECT rcItem = m_tabsScrolled.ItemGetClientRect(nItem);
    if (::IsRectEmpty(&rcItem))
        return;
    POINT pt = {(rcItem.left + rcItem.right) / 2 - 8, (rcItem.top + rcItem.bottom) / 2};
    m_tabsScrolled.ClientToScreen(&pt);
    ::SetCursorPos(pt.x, pt.y);
}

void CGalleryDlg::PointAtTabButton()
{
    // The pointer rests on the help button of the bottom strip, which shows
    // the kit's own text for it as a tip, as it does for a person.
    RECT rc = m_tabsBottom.GetButtonRect(CExtTabWnd::__ETWH_BUTTON_HELP);
    if (::IsRectEmpty(&rc))
        return;
    POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    m_tabsBottom.ClientToScreen(&pt);
    ::SetCursorPos(pt.x, pt.y);
}

void CGalleryDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kFreezeTimer)
    {
        CExtResizableDialog::OnTimer(nIDEvent);
        return;
    }
    const int nStep = m_nStep;
    // The next step is the next one that has something to do.
    m_nStep = nStep + 1;
    if (m_nStep == STEP_MENU && !m_options.m_bMenuOpen)
        m_nStep = STEP_SHOT;
    else if (m_nStep == STEP_EXPAND && !m_options.m_bMenuExpanded)
        m_nStep = STEP_SHOT;
    switch (nStep)
    {
    case STEP_POINTER:
        ::SetForegroundWindow(m_hWnd);
        ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        FreezeButtonStates();
        // The gripper made at WM_INITDIALOG is hidden on this fixed-size
        // dialog; a request after it shows it.
        if (m_options.m_bGripper)
            ShowResizingGripper(true);
        if (m_options.m_bHover)
            HoverTabItem();
        if (m_options.m_bTip)
            PointAtTabButton();
        break;
    case STEP_MENU:
        // A keyboard click, as the space bar on the focused button gives:
        // the menu opens with its first item selected.
        if (m_options.m_bMenuOpen)
            m_btnMenu.OnButtonClick(true, false);
        break;
    case STEP_EXPAND:
        if (m_options.m_bMenuExpanded)
        {
            CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetSite().GetTopMenu();
            if (pMenu != NULL && !pMenu->IsExpanded())
                pMenu->ExpandInPlace(false);
        }
        break;
    case STEP_SHOT:
        if (m_options.m_bTip && !CExtPopupMenuTipWnd::GetShared().IsTipShown() && ++m_nTipWaits < kTipWaitSteps)
        {
            m_nStep = STEP_SHOT;
            break;
        }
        if (m_options.IsShot())
        {
            // Ends the dialog, and with it the program.
            TakeShotAndEnd();
            return;
        }
        KillTimer(kFreezeTimer);
        break;
    default:
        KillTimer(kFreezeTimer);
        break;
    }
}

void CGalleryDlg::TakeShotAndEnd()
{
    KillTimer(kFreezeTimer);
    // Everything still waiting to be painted is painted now.
    ::RedrawWindow(m_hWnd, NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (CExtPopupMenuWnd* pOpen = CExtPopupMenuWnd::GetSite().GetTopMenu())
        if (pOpen->GetSafeHwnd() != NULL)
            ::RedrawWindow(pOpen->GetSafeHwnd(), NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN);
    ::GdiFlush();
    // A picture of a state that could not be reached would pass for it.
    CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetSite().GetTopMenu();
    const char* pszMissing = NULL;
    if (m_options.m_bMenuOpen && (pMenu == NULL || pMenu->GetSafeHwnd() == NULL))
        pszMissing = "the menu did not open";
    else if (m_options.m_bMenuExpanded && !pMenu->IsExpanded())
        pszMissing = "the menu did not expand";
    else if (m_options.m_bTip && !CExtPopupMenuTipWnd::GetShared().IsTipShown())
        pszMissing = "the tip did not show";
    const RECT rc = stat_GetThreadWindowsRect();
    if (pszMissing != NULL)
    {
        std::fprintf(stderr, "gallery: no picture: %s\n", pszMissing);
        m_nResult = 1;
    }
    else if (!stat_WriteScreenBmp(rc, m_options.m_sShotFile.c_str()))
    {
        std::fprintf(stderr, "gallery: could not write %s (error %lu)\n", m_options.m_sShotFile.c_str(),
                     ::GetLastError());
        m_nResult = 1;
    }
    CExtPopupMenuWnd::CancelMenuTracking();
    EndDialog(IDOK);
}

void CGalleryDlg::OnMenuCommand(UINT nID)
{
    switch (nID)
    {
    case ID_GALLERY_WRAP:
        m_bWrap = !m_bWrap;
        break;
    case ID_GALLERY_LEFT:
    case ID_GALLERY_CENTRE:
        m_nAlignCmd = nID;
        break;
    default:
        break;
    }
}

void CGalleryDlg::OnUpdateWrap(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bWrap ? 1 : 0);
}

void CGalleryDlg::OnUpdateAlign(CCmdUI* pCmdUI, UINT nID)
{
    pCmdUI->SetRadio(nID == m_nAlignCmd);
}

void CGalleryDlg::OnUpdatePrint(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(FALSE);
}
