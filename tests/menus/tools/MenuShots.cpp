// Shows the kit's popup menu in the states the screenshots of the menus
// record: mid-fade, open with its shadow (collapsed, personalised),
// expanded, drawn partly by its receiver (colour swatches beside the texts),
// and taller than the screen (scrolled to the middle, then with the pointer
// resting on the lower scroll area). For each state the program writes DIR\readyN and waits, without
// pumping messages (so a fade stays where it is), until DIR\takenN exists;
// a script takes the shot in between. DIR is the first argument
// (default C:\shots).
#include "Kit.h"
#include <string>

namespace
{
const char kProfile[] = "quarvel-menu-shots";

LRESULT CALLBACK ReceiverProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_PAINT)
    {
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(hWnd, &ps);
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        ::FillRect(hDC, &rc, (HBRUSH)(COLOR_WINDOW + 1));
        // A few stripes, so that the fade and the shadow show against them.
        for (int y = 0; y < rc.bottom; y += 40)
        {
            RECT rcStripe = {0, y, rc.right, y + 20};
            HBRUSH hBrush = ::CreateSolidBrush(RGB(70, 130, 200));
            ::FillRect(hDC, &rcStripe, hBrush);
            ::DeleteObject(hBrush);
        }
        ::EndPaint(hWnd, &ps);
        return 0;
    }
    if (nMsg == WM_COMMAND || nMsg == WM_SYSCOMMAND)
        return 0;
    if (nMsg == CExtPopupMenuWnd::g_nMsgPopupDrawItem)
    {
        // The colour rows: the usual row with a swatch in the icon column;
        // the last one wholly the receiver's.
        const auto* p = (const CExtPopupMenuWnd::DRAWITEMDATA_t*)wParam;
        const COLORREF colors[] = {RGB(220, 40, 40), RGB(40, 170, 60), RGB(40, 80, 220)};
        if (p->m_nIndex < 0 || p->m_nIndex > 3)
            return 0;
        if (p->m_nIndex == 3)
        {
            CRect rc(p->m_rcItem);
            p->m_pDC->FillSolidRect(&rc, RGB(250, 240, 200));
            rc.DeflateRect(6, 3);
            p->m_pDC->SetBkMode(TRANSPARENT);
            p->m_pDC->SetTextColor((p->m_nState & CExtPopupMenuWnd::DIS_SELECTED) ? RGB(200, 0, 0) : RGB(90, 60, 0));
            p->m_pDC->DrawText("Own row", -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
            return 1;
        }
        p->PaintDefault();
        const CRect rc(p->m_rcItem);
        const int y = (rc.top + rc.bottom) / 2 - 6;
        p->m_pDC->FillSolidRect(rc.left + 5, y, 12, 12, colors[p->m_nIndex]);
        return 1;
    }
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

void PumpFor(DWORD ms)
{
    const DWORD dwEnd = ::GetTickCount() + ms;
    while ((LONG)(::GetTickCount() - dwEnd) < 0)
    {
        MSG msg;
        while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(5);
    }
}

void Handshake(const std::string& sDir, int n)
{
    const std::string sReady = sDir + "\\ready" + std::to_string(n);
    const std::string sTaken = sDir + "\\taken" + std::to_string(n);
    HANDLE hFile = ::CreateFileA(sReady.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (hFile != INVALID_HANDLE_VALUE)
        ::CloseHandle(hFile);
    for (int i = 0; i < 600 && ::GetFileAttributesA(sTaken.c_str()) == INVALID_FILE_ATTRIBUTES; ++i)
        ::Sleep(50);
}

CExtPopupMenuWnd* BuildMenu(HWND hWnd)
{
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, 101, "&Restore");
    ::AppendMenuA(hMenu, MF_STRING, 102, "&Move");
    ::AppendMenuA(hMenu, MF_STRING, 103, "&Size");
    ::AppendMenuA(hMenu, MF_SEPARATOR, 0, NULL);
    ::AppendMenuA(hMenu, MF_STRING, 104, "&About Zelk...");
    ::AppendMenuA(hMenu, MF_STRING, 105, "&Close\tAlt+F4");
    CMenu menu;
    menu.Attach(hMenu);
    CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
    pMenu->CreatePopupMenu(hWnd);
    pMenu->UpdateFromMenu(hWnd, &menu, false);
    // Every command but "About" is in use: it is the hidden one.
    g_CommandManagerHolder->FindProfile(kProfile)->m_nRarelyUsedPercent = 5;
    g_CommandManagerHolder->ResetUsageStatistics(kProfile);
    for (UINT nID : {101u, 102u, 103u, 105u})
        for (int i = 0; i < 5; ++i)
            g_CommandManagerHolder->GetCommand(kProfile, nID)->IncrementUsage();
    pMenu->UpdateDisplayedItems();
    return pMenu;
}
} // namespace

int main(int argc, char** argv)
{
    const std::string sDir = argc > 1 ? argv[1] : "C:\\shots";
    ::InitCommonControls();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ReceiverProc;
    wc.hInstance = ::GetModuleHandleA(NULL);
    wc.lpszClassName = "QuarvelMenuShots";
    wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
    ::RegisterClassA(&wc);
    HWND hWnd = ::CreateWindowExA(0, wc.lpszClassName, "Menu shots", WS_POPUP | WS_VISIBLE, 40, 40, 360, 300, NULL,
                                  NULL, wc.hInstance, NULL);
    if (hWnd == NULL)
        return 1;
    ::SetForegroundWindow(hWnd);
    g_PaintManagerHolder.InstallByClass(RUNTIME_CLASS(CExtPaintManagerXP));
    g_CommandManagerHolder->AddProfile(kProfile, hWnd);
    PumpFor(300);
    const UINT kFlags = 0x400 | 0x40; // no command-UI update, first item selected
    POINT pt = {60, 50};
    ::ClientToScreen(hWnd, &pt);
    CExtPopupMenuSite& site = CExtPopupMenuWnd::GetSite();

    // 1: mid-fade.
    CExtPopupMenuWnd::g_nMenuAnimationType = 4;
    CExtPopupMenuWnd* pMenu = BuildMenu(hWnd);
    if (!pMenu->TrackPopupMenu(kFlags, pt.x, pt.y))
        delete pMenu;
    else
    {
        const DWORD dwStart = ::GetTickCount();
        while (pMenu->m_nAnimPercent < 40 && !pMenu->m_bAnimFinished && ::GetTickCount() - dwStart < 3000)
            PumpFor(5);
        Handshake(sDir, 1);
        CExtPopupMenuWnd::CancelMenuTracking();
    }
    PumpFor(300);

    // 2: open, collapsed, with its shadow; 3: the same menu expanded.
    CExtPopupMenuWnd::g_nMenuAnimationType = 0;
    pMenu = BuildMenu(hWnd);
    if (!pMenu->TrackPopupMenu(kFlags, pt.x, pt.y))
        delete pMenu;
    else
    {
        PumpFor(400);
        Handshake(sDir, 2);
        if (site.GetTopMenu() == pMenu)
            pMenu->ExpandInPlace(false);
        PumpFor(400);
        Handshake(sDir, 3);
        CExtPopupMenuWnd::CancelMenuTracking();
    }
    PumpFor(300);

    // 4: rows drawn by the receiver.
    pMenu = new CExtPopupMenuWnd;
    pMenu->CreatePopupMenu(hWnd);
    pMenu->ItemInsert(201, -1, "&Red");
    pMenu->ItemInsert(202, -1, "&Green");
    pMenu->ItemInsert(203, -1, "&Blue");
    pMenu->ItemInsert(204, -1, "&Custom");
    pMenu->ItemInsert(0);
    pMenu->ItemInsert(205, -1, "&Plain item");
    if (!pMenu->TrackPopupMenu(kFlags | 0x800, pt.x, pt.y))
        delete pMenu;
    else
    {
        PumpFor(400);
        Handshake(sDir, 4);
        CExtPopupMenuWnd::CancelMenuTracking();
    }
    PumpFor(300);

    // 5: taller than the screen, scrolled to the middle; 6: the pointer on
    // the lower scroll area.
    pMenu = new CExtPopupMenuWnd;
    pMenu->CreatePopupMenu(hWnd);
    for (int i = 0; i < 80; ++i)
    {
        char sz[32];
        ::wsprintfA(sz, "Item number %d", i + 1);
        pMenu->ItemInsert(300 + i, -1, sz);
    }
    if (!pMenu->TrackPopupMenu(kFlags, pt.x, pt.y))
        delete pMenu;
    else
    {
        PumpFor(400);
        pMenu->ScrollBy(pMenu->GetMinScrollOffset() / 2);
        PumpFor(200);
        Handshake(sDir, 5);
        CRect rcDown = pMenu->GetScrollAreaRect(CExtPopupMenuWnd::IDX_SCROLL_DOWN);
        ::MapWindowPoints(pMenu->GetSafeHwnd(), NULL, (POINT*)&rcDown, 2);
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dx = (rcDown.CenterPoint().x * 65535) / (::GetSystemMetrics(SM_CXSCREEN) - 1);
        in.mi.dy = (rcDown.CenterPoint().y * 65535) / (::GetSystemMetrics(SM_CYSCREEN) - 1);
        in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        ::SendInput(1, &in, sizeof(in));
        PumpFor(300);
        Handshake(sDir, 6);
        CExtPopupMenuWnd::CancelMenuTracking();
    }
    PumpFor(100);
    g_CommandManagerHolder->DeleteProfile(kProfile, true);
    ::DestroyWindow(hWnd);
    return 0;
}
