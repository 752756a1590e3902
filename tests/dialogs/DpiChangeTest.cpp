// A kit dialog moved to a screen of another scale: WM_DPICHANGED from 96 to
// 144 DPI and back, held against the same dialog created at each scale. The
// test display has one scale, so the window's DPI comes from a replaced
// query (ExtDpi_SetWindowDpiQuery) that answers per top-level window.
#include "DialogsTestSupport.h"
#include "Pump.h"
#include "controls/TabWnd.h"
#include "dpi/Dpi.h"
#include "menus/PopupMenuWnd.h"

#include <map>
#include <string>
#include <vector>

namespace
{
using dlgtest::CTestDialogTemplate;
using dlgtest::RectInParent;
using dlgtest::RectText;

// The DPI each top-level window is "shown at"; others: g_nNewWindowDpi.
std::map<HWND, UINT> g_mapWindowDpi;
UINT g_nNewWindowDpi = 96;

UINT WINAPI TestDpiForWindow(HWND hWnd)
{
    HWND hWndRoot = ::GetAncestor(hWnd, GA_ROOT);
    auto it = g_mapWindowDpi.find(hWndRoot != NULL ? hWndRoot : hWnd);
    return it != g_mapWindowDpi.end() ? it->second : g_nNewWindowDpi;
}

class DpiChange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pfnSaved = ExtDpi_SetWindowDpiQuery(TestDpiForWindow);
        g_mapWindowDpi.clear();
        g_nNewWindowDpi = 96;
    }
    void TearDown() override
    {
        ExtDpi_SetWindowDpiQuery(m_pfnSaved);
        g_mapWindowDpi.clear();
    }
    PFN_EXT_GET_DPI_FOR_WINDOW m_pfnSaved = NULL;
};

enum
{
    ID_LABEL = 501,  // not anchored
    ID_EDIT,         // stretched horizontally
    ID_TABS,         // stretched horizontally
    ID_LIST,         // stretched both ways
    ID_OK            // kept at the bottom-right corner
};
const int kChildIds[] = {ID_LABEL, ID_EDIT, ID_TABS, ID_LIST, ID_OK};

// A resizable dialog laid out in its initialisation at 96 DPI pixels, as a
// dialog template would be on a 96-DPI system.
class CAnchoredDlg : public CExtResizableDialog
{
public:
    CExtTabWnd* m_pTabs = NULL;

    BOOL OnInitDialog() override
    {
        BOOL bResult = CExtResizableDialog::OnInitDialog();
        HWND hDlg = GetSafeHwnd();
        dlgtest::SetClientSize(hDlg, 300, 190);
        const WPARAM hFont = (WPARAM)::SendMessageA(hDlg, WM_GETFONT, 0, 0);
        auto child = [&](const char* pszClass, const char* pszText, int x, int y, int cx, int cy, int nID,
                         DWORD dwStyle = 0) {
            HWND hChild = dlgtest::MakeChild(hDlg, pszClass, pszText, dwStyle, x, y, cx, cy, nID);
            ::SendMessageA(hChild, WM_SETFONT, hFont, FALSE);
            return hChild;
        };
        child("Static", "Name", 10, 10, 50, 14, ID_LABEL);
        child("Edit", "text", 70, 8, 220, 20, ID_EDIT);
        m_pTabs = new CExtTabWnd;
        const RECT rcTabs = {10, 36, 290, 60};
        m_pTabs->Create(this, rcTabs, ID_TABS, WS_CHILD | WS_VISIBLE, CExtTabWnd::TWS_ORIENT_TOP);
        for (const char* s : {"General", "Fonts", "Colours"})
            m_pTabs->ItemInsert(s);
        m_pTabs->SelectionSet(1);
        // Without LBS_NOINTEGRALHEIGHT the system trims a list to whole rows.
        child("ListBox", "", 10, 66, 280, 80, ID_LIST, LBS_NOINTEGRALHEIGHT);
        child("Button", "OK", 210, 156, 80, 24, ID_OK);
        SetAnchor(ID_EDIT, __RDA_LT(), __RDA_RT());
        SetAnchor(ID_TABS, __RDA_LT(), __RDA_RT());
        SetAnchor(ID_LIST, __RDA_LT(), __RDA_RB());
        SetAnchor(ID_OK, __RDA_RB());
        return bResult;
    }
};

// What is compared between two dialogs.
struct LAYOUT_t
{
    SIZE sizeClient = {0, 0};
    std::vector<std::string> arrChildRects;
    std::vector<LONG> arrFontHeights;  // of each child's font, the tab strip's not
    std::string strTabItem0;           // the first tab item's box
    LONG nDialogFontHeight = 0;
};

LONG FontHeight(HWND hWnd)
{
    LOGFONTA lf = {};
    HFONT hFont = (HFONT)::SendMessageA(hWnd, WM_GETFONT, 0, 0);
    if (hFont == NULL || ::GetObjectA(hFont, sizeof(lf), &lf) == 0)
        return 0;
    return lf.lfHeight;
}

LAYOUT_t LayoutOf(CAnchoredDlg& dlg)
{
    HWND hDlg = dlg.GetSafeHwnd();
    ::UpdateWindow(hDlg);
    ::RedrawWindow(hDlg, NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN);
    PumpPending();
    LAYOUT_t layout;
    RECT rc;
    ::GetClientRect(hDlg, &rc);
    layout.sizeClient = {rc.right, rc.bottom};
    for (int nID : kChildIds)
    {
        HWND hChild = ::GetDlgItem(hDlg, nID);
        layout.arrChildRects.push_back(hChild != NULL ? RectText(RectInParent(hChild)) : std::string("missing"));
        if (nID != ID_TABS)
            layout.arrFontHeights.push_back(FontHeight(hChild));
    }
    layout.nDialogFontHeight = FontHeight(hDlg);
    const CExtTabWnd::TAB_ITEM_INFO* pItem = dlg.m_pTabs != NULL ? dlg.m_pTabs->ItemGet(0) : NULL;
    layout.strTabItem0 = pItem != NULL ? RectText(pItem->ItemRectGet()) : std::string("none");
    return layout;
}

void ExpectSameLayout(const LAYOUT_t& expected, const LAYOUT_t& actual)
{
    EXPECT_EQ(expected.sizeClient.cx, actual.sizeClient.cx);
    EXPECT_EQ(expected.sizeClient.cy, actual.sizeClient.cy);
    EXPECT_EQ(expected.arrChildRects, actual.arrChildRects);
    EXPECT_EQ(expected.arrFontHeights, actual.arrFontHeights);
    EXPECT_EQ(expected.nDialogFontHeight, actual.nDialogFontHeight);
    EXPECT_EQ(expected.strTabItem0, actual.strTabItem0);
}

bool CreateAt(CAnchoredDlg& dlg, UINT nDpi)
{
    g_nNewWindowDpi = nDpi;
    CTestDialogTemplate tmpl(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT | WS_VISIBLE, 20, 20,
                             60, 40);
    const bool bCreated = dlg.CreateIndirect(tmpl.Get(), NULL) && dlg.GetSafeHwnd() != NULL;
    if (bCreated)
        g_mapWindowDpi[dlg.GetSafeHwnd()] = nDpi;
    g_nNewWindowDpi = 96;
    PumpPending();
    return bCreated;
}

RECT WindowRectOf(HWND hWnd)
{
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    return rc;
}

void SendDpiChanged(CAnchoredDlg& dlg, UINT nDpi, const RECT& rcSuggested)
{
    g_mapWindowDpi[dlg.GetSafeHwnd()] = nDpi;
    RECT rc = rcSuggested;
    ::SendMessageA(dlg.GetSafeHwnd(), WM_DPICHANGED, MAKEWPARAM(nDpi, nDpi), (LPARAM)&rc);
}
} // namespace

TEST_F(DpiChange, ThereAndBackMatchesTheDialogCreatedAtEachScale)
{
    if (ExtDpi_GetSystem() != 96)
        GTEST_SKIP() << "the layout in pixels is written for a 96-DPI system";
    CAnchoredDlg dlg96, dlg144, dlgMoved;
    ASSERT_TRUE(CreateAt(dlg96, 96));
    ASSERT_TRUE(CreateAt(dlg144, 144));
    ASSERT_TRUE(CreateAt(dlgMoved, 96));
    const LAYOUT_t at96 = LayoutOf(dlg96), at144 = LayoutOf(dlg144);
    ExpectSameLayout(at96, LayoutOf(dlgMoved));

    // Created at 144 DPI, the dialog is its 96-DPI self scaled by 1.5: the
    // client area, the child that has no anchors and every font.
    EXPECT_EQ(450, at144.sizeClient.cx);
    EXPECT_EQ(285, at144.sizeClient.cy);
    EXPECT_EQ(RectText(RECT{15, 15, 90, 36}), at144.arrChildRects[0]);
    ASSERT_EQ(at96.arrFontHeights.size(), at144.arrFontHeights.size());
    for (size_t i = 0; i < at96.arrFontHeights.size(); i++)
        EXPECT_EQ(::MulDiv(at96.arrFontHeights[i], 144, 96), at144.arrFontHeights[i]) << "child " << i;
    // The anchored OK button keeps its distance to the corner, scaled.
    EXPECT_EQ(RectText(RECT{450 - 15 - 120, 285 - 15 - 36, 450 - 15, 285 - 15}), at144.arrChildRects[4]);
    EXPECT_NE(at96.strTabItem0, at144.strTabItem0);

    SCOPED_TRACE("96 -> 144");
    SendDpiChanged(dlgMoved, 144, WindowRectOf(dlg144.GetSafeHwnd()));
    ExpectSameLayout(at144, LayoutOf(dlgMoved));
    EXPECT_EQ(144, dlgMoved.GetDialogDpi());

    SCOPED_TRACE("144 -> 96");
    SendDpiChanged(dlgMoved, 96, WindowRectOf(dlg96.GetSafeHwnd()));
    ExpectSameLayout(at96, LayoutOf(dlgMoved));

    dlg96.DestroyWindow();
    dlg144.DestroyWindow();
    dlgMoved.DestroyWindow();
}

TEST_F(DpiChange, AnOpenKitMenuClosesAndBadValuesAreRefused)
{
    CAnchoredDlg dlg;
    ASSERT_TRUE(CreateAt(dlg, 96));
    CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->CreatePopupMenu(dlg.GetSafeHwnd()));
    pMenu->ItemInsert(1001, -1, "First");
    pMenu->ItemInsert(1002, -1, "Second");
    if (!pMenu->TrackPopupMenu(CExtPopupMenuWnd::TMF_NO_ANIMATION, 100, 100))
        delete pMenu;
    ASSERT_TRUE(PumpUntil([] { return CExtPopupMenuWnd::IsMenuTracking(); }));
    const RECT rcBefore = WindowRectOf(dlg.GetSafeHwnd());
    RECT rcSuggested = rcBefore;
    rcSuggested.right += 40;
    SendDpiChanged(dlg, 120, rcSuggested);
    EXPECT_TRUE(PumpUntil([] { return !CExtPopupMenuWnd::IsMenuTracking(); }));
    EXPECT_EQ(RectText(rcSuggested), RectText(WindowRectOf(dlg.GetSafeHwnd())));
    EXPECT_EQ(120, dlg.GetDialogDpi());

    // A DPI no screen has, or no rectangle: the dialog stays as it is.
    for (UINT nDpi : {0u, 3u, 60000u})
    {
        SendDpiChanged(dlg, nDpi, rcBefore);
        EXPECT_EQ(120, dlg.GetDialogDpi()) << nDpi;
        EXPECT_EQ(RectText(rcSuggested), RectText(WindowRectOf(dlg.GetSafeHwnd()))) << nDpi;
    }
    ::SendMessageA(dlg.GetSafeHwnd(), WM_DPICHANGED, MAKEWPARAM(144, 144), 0);
    EXPECT_EQ(144, dlg.GetDialogDpi());
    dlg.DestroyWindow();
}

// A placement is stored in pixels with the DPI it was saved at beside it;
// restored for a window at another scale it keeps its place and its size
// grows in proportion; at the same scale it comes back exactly.
TEST_F(DpiChange, APlacementStoredAtOneScaleRestoresAtAnother)
{
    if (ExtDpi_GetSystem() != 96)
        GTEST_SKIP() << "the layout in pixels is written for a 96-DPI system";
    const char* pszSection = "DpiPlacement";
    CAnchoredDlg dlg96;
    ASSERT_TRUE(CreateAt(dlg96, 96));
    const RECT rc96 = WindowRectOf(dlg96.GetSafeHwnd());
    ASSERT_TRUE(stat_ProfileSaveWindowPlacement(dlg96.GetSafeHwnd(), pszSection, "Wnd"));

    CAnchoredDlg dlgSame, dlg144;
    ASSERT_TRUE(CreateAt(dlgSame, 96));
    ASSERT_TRUE(CreateAt(dlg144, 144));
    const RECT rc144Created = WindowRectOf(dlg144.GetSafeHwnd());
    bool bApplied = false;
    ASSERT_TRUE(stat_ProfileLoadWindowPlacement(dlgSame.GetSafeHwnd(), pszSection, "Wnd", false, &bApplied));
    EXPECT_TRUE(bApplied);
    EXPECT_EQ(RectText(rc96), RectText(WindowRectOf(dlgSame.GetSafeHwnd())));

    ASSERT_TRUE(stat_ProfileLoadWindowPlacement(dlg144.GetSafeHwnd(), pszSection, "Wnd", false, &bApplied));
    EXPECT_TRUE(bApplied);
    const RECT rcRestored = WindowRectOf(dlg144.GetSafeHwnd());
    EXPECT_EQ(rc96.left, rcRestored.left);
    EXPECT_EQ(rc96.top, rcRestored.top);
    EXPECT_EQ(::MulDiv(rc96.right - rc96.left, 144, 96), rcRestored.right - rcRestored.left);
    EXPECT_EQ(::MulDiv(rc96.bottom - rc96.top, 144, 96), rcRestored.bottom - rcRestored.top);
    EXPECT_GE(rcRestored.right - rcRestored.left, rc144Created.right - rc144Created.left - 8);
    // The text stays in the pixels of the scale it was saved at.
    const std::string strExpected = std::to_string(rc96.left) + "," + std::to_string(rc96.top) + "," +
                                    std::to_string(rc96.right) + "," + std::to_string(rc96.bottom) + ",";
    EXPECT_EQ(0u, dlgtest::QueryRaw(pszSection, "Wnd").strText.find(strExpected));

    // A DPI beside it that is no number (or none): the pixels as they are.
    ASSERT_TRUE(dlgtest::SetRawText(pszSection, "WndDpi", "junk"));
    ASSERT_TRUE(stat_ProfileLoadWindowPlacement(dlg144.GetSafeHwnd(), pszSection, "Wnd", false, &bApplied));
    EXPECT_TRUE(bApplied);
    EXPECT_EQ(RectText(rc96), RectText(WindowRectOf(dlg144.GetSafeHwnd())));

    ::RegDeleteTreeA(HKEY_CURRENT_USER, dlgtest::SectionPath(pszSection).c_str());
    ::RegDeleteKeyA(HKEY_CURRENT_USER, dlgtest::SectionPath(pszSection).c_str());
    dlg96.DestroyWindow();
    dlgSame.DestroyWindow();
    dlg144.DestroyWindow();
}
