// Drawing offered to the command receiver (track flag 0x800): the face, the
// side strip and every row go to the receiver first, with their records;
// what it says it drew the menu leaves alone, the rest is the usual picture.
#include "MenuTestSupport.h"
#include "Dib.h"
#include "Pump.h"
#include <functional>
#include <memory>

using namespace menutest;

namespace
{
const COLORREF kMagenta = RGB(255, 0, 255);
const COLORREF kGreen = RGB(0, 200, 0);
const COLORREF kBlue = RGB(0, 0, 230);

struct Offer
{
    UINT nMsg;
    INT_PTR nIndex; // rows only
    UINT nState;    // rows only
    RECT rc;        // the row, the strip or the face
    CExtPopupMenuWnd* pMenu;
};

std::vector<Offer> g_offers;
// What the receiver does with an offer; answers 0 when unset.
std::function<LRESULT(UINT nMsg, void* pData)> g_onOffer;

LRESULT CALLBACK ReceiverProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == CExtPopupMenuWnd::g_nMsgPopupDrawItem)
    {
        const auto* p = (const CExtPopupMenuWnd::DRAWITEMDATA_t*)wParam;
        g_offers.push_back({nMsg, p->m_nIndex, p->m_nState, p->m_rcItem, p->m_pPopup});
    }
    else if (nMsg == CExtPopupMenuWnd::g_nMsgPopupDrawLeftArea)
    {
        const auto* p = (const CExtPopupMenuWnd::DRAWLEFTAREADATA_t*)wParam;
        g_offers.push_back({nMsg, -1, 0, p->m_rcLeftArea, p->m_pPopup});
    }
    else if (nMsg == CExtPopupMenuWnd::g_nMsgPopupDrawBackground)
    {
        const auto* p = (const CExtPopupMenuWnd::DRAWBACKGROUNDDATA_t*)wParam;
        g_offers.push_back({nMsg, -1, 0, p->m_rcBackground, p->m_pPopup});
    }
    else
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    return g_onOffer ? g_onOffer(nMsg, (void*)wParam) : 0;
}

// A menu with a strip of its own at the leading edge.
class CLeftAreaMenu : public CExtPopupMenuWnd
{
public:
    int GetLeftAreaWidth() const override { return 20; }
};

class PopupMenuOwnerDraw : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static ATOM s_atom = 0;
        if (s_atom == 0)
        {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = ReceiverProc;
            wc.hInstance = ::GetModuleHandleA(NULL);
            wc.lpszClassName = "QuarvelOwnerDrawReceiver";
            s_atom = ::RegisterClassA(&wc);
        }
        m_hWnd = ::CreateWindowExA(0, "QuarvelOwnerDrawReceiver", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL,
                                   ::GetModuleHandleA(NULL), NULL);
        ASSERT_TRUE(m_hWnd != NULL);
        g_offers.clear();
        g_onOffer = nullptr;
    }
    void TearDown() override
    {
        g_onOffer = nullptr;
        ::DestroyWindow(m_hWnd);
    }
    // 0 &One (selected), 1 separator, 2 &Two (disabled), 3 &Sub >.
    void Fill(CExtPopupMenuWnd& menu, DWORD dwFlags)
    {
        ASSERT_TRUE(menu.CreatePopupMenu(m_hWnd));
        ASSERT_TRUE(menu.ItemInsert(101, -1, "&One"));
        ASSERT_TRUE(menu.ItemInsert(0));
        ASSERT_TRUE(menu.ItemInsert(102, -1, "&Two"));
        ASSERT_TRUE(menu.ItemInsert((UINT)-1, -1, "&Sub"));
        ASSERT_TRUE(menu.ItemGetPopup(3)->ItemInsert(103, -1, "&Inner"));
        menu.ItemGetInfo(2).m_bEnabled = false;
        menu.m_dwTrackFlags = dwFlags;
        menu.UpdateDisplayedItems();
        menu.m_nCurIndex = 0;
    }
    std::unique_ptr<CTestDib> Paint(CExtPopupMenuWnd& menu)
    {
        const CSize size = menu.CalcMenuWindowSize();
        std::unique_ptr<CTestDib> pDib(new CTestDib(size.cx, size.cy, RGB(1, 2, 3)));
        menu.PaintContent(pDib->dc(), false);
        return pDib;
    }
    // The menu's usual picture, painted without the flag.
    std::unique_ptr<CTestDib> Reference()
    {
        CExtPopupMenuWnd menu;
        Fill(menu, 0);
        return Paint(menu);
    }
    static bool SamePixels(const CTestDib& a, const CTestDib& b, const RECT& rc)
    {
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                if (a.GetPixel(x, y) != b.GetPixel(x, y))
                    return false;
        return true;
    }

    HWND m_hWnd = NULL;
};

// Each offer with its record; an answer of 0 everywhere leaves the usual
// picture to the last pixel.
TEST_F(PopupMenuOwnerDraw, EveryPartIsOfferedWithItsRecord)
{
    std::unique_ptr<CTestDib> pRef = Reference();
    CExtPopupMenuWnd menu;
    Fill(menu, CExtPopupMenuWnd::TMF_OWNER_DRAW);
    std::unique_ptr<CTestDib> pDib = Paint(menu);
    ASSERT_EQ(5u, g_offers.size());
    EXPECT_EQ(CExtPopupMenuWnd::g_nMsgPopupDrawBackground, g_offers[0].nMsg);
    const CRect rcContent = menu.GetContentRect();
    EXPECT_TRUE(::EqualRect(&g_offers[0].rc, &rcContent));
    typedef CExtPopupMenuWnd W;
    const UINT expectedState[] = {W::DIS_SELECTED | W::DIS_ENABLED, W::DIS_SEPARATOR, 0,
                                  W::DIS_POPUP | W::DIS_ENABLED};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const Offer& o = g_offers[1 + i];
        EXPECT_EQ(CExtPopupMenuWnd::g_nMsgPopupDrawItem, o.nMsg);
        EXPECT_EQ(i, o.nIndex);
        EXPECT_EQ(expectedState[i], o.nState);
        const CRect rcRow = menu.GetItemRect(i);
        EXPECT_TRUE(::EqualRect(&o.rc, &rcRow));
        EXPECT_EQ(&menu, o.pMenu);
    }
    EXPECT_TRUE(SamePixels(*pDib, *pRef, CRect(0, 0, pDib->Width(), pDib->Height())));
}

// Without the flag, and for a free-floating menu, nothing is offered.
TEST_F(PopupMenuOwnerDraw, NothingOfferedWithoutTheFlagOrWhenFreeFloating)
{
    for (DWORD dwFlags : {0ul, (DWORD)(CExtPopupMenuWnd::TMF_OWNER_DRAW | CExtPopupMenuWnd::TMF_FREE_FLOATING)})
    {
        SCOPED_TRACE(dwFlags);
        g_offers.clear();
        CExtPopupMenuWnd menu;
        Fill(menu, dwFlags);
        Paint(menu);
        EXPECT_TRUE(g_offers.empty());
    }
}

// What the receiver draws stays; what it declines gets the usual picture.
TEST_F(PopupMenuOwnerDraw, WhatTheReceiverDrewIsLeftAlone)
{
    std::unique_ptr<CTestDib> pRef = Reference();
    g_onOffer = [](UINT nMsg, void* pData) -> LRESULT {
        if (nMsg == CExtPopupMenuWnd::g_nMsgPopupDrawBackground)
        {
            auto* p = (CExtPopupMenuWnd::DRAWBACKGROUNDDATA_t*)pData;
            p->m_pDC->FillSolidRect(&p->m_rcBackground, kGreen);
            return 1;
        }
        auto* p = (CExtPopupMenuWnd::DRAWITEMDATA_t*)pData;
        if (p->m_nIndex == 0)
        {
            p->m_pDC->FillSolidRect(&p->m_rcItem, kMagenta);
            return 1;
        }
        if (p->m_nIndex == 3)
        {
            // The usual row with a mark of the receiver's in its corner.
            p->PaintDefault();
            p->m_pDC->FillSolidRect(p->m_rcItem.left, p->m_rcItem.top, 3, 3, kBlue);
            return 1;
        }
        return 0;
    };
    CExtPopupMenuWnd menu;
    Fill(menu, CExtPopupMenuWnd::TMF_OWNER_DRAW);
    std::unique_ptr<CTestDib> pDib = Paint(menu);
    const CRect rc0 = menu.GetItemRect(0), rc2 = menu.GetItemRect(2), rc3 = menu.GetItemRect(3);
    EXPECT_TRUE(pDib->IsFilled(rc0, kMagenta));
    // The face between the border and the first row is the receiver's; the
    // border is still the theme's.
    EXPECT_EQ(kGreen, pDib->GetPixel(rc0.left + 10, rc0.top - 1));
    EXPECT_EQ(pRef->GetPixel(0, 0), pDib->GetPixel(0, 0));
    EXPECT_TRUE(SamePixels(*pDib, *pRef, rc2));
    EXPECT_EQ(kBlue, pDib->GetPixel(rc3.left, rc3.top));
    EXPECT_TRUE(SamePixels(*pDib, *pRef, CRect(rc3.left + 3, rc3.top + 3, rc3.right, rc3.bottom)));
}

// The side strip of a menu that has one is offered with its rectangle.
TEST_F(PopupMenuOwnerDraw, LeftAreaOfferedWhenTheMenuHasOne)
{
    g_onOffer = [](UINT nMsg, void* pData) -> LRESULT {
        if (nMsg != CExtPopupMenuWnd::g_nMsgPopupDrawLeftArea)
            return 0;
        auto* p = (CExtPopupMenuWnd::DRAWLEFTAREADATA_t*)pData;
        p->m_pDC->FillSolidRect(&p->m_rcLeftArea, kBlue);
        return 1;
    };
    CLeftAreaMenu menu;
    Fill(menu, CExtPopupMenuWnd::TMF_OWNER_DRAW);
    std::unique_ptr<CTestDib> pDib = Paint(menu);
    const CRect rcContent = menu.GetContentRect();
    const CRect rcStrip(1, 1, 21, rcContent.bottom - 1);
    size_t nStrips = 0;
    for (const Offer& o : g_offers)
        if (o.nMsg == CExtPopupMenuWnd::g_nMsgPopupDrawLeftArea)
        {
            ++nStrips;
            EXPECT_TRUE(::EqualRect(&o.rc, &rcStrip));
        }
    EXPECT_EQ(1u, nStrips);
    EXPECT_TRUE(pDib->IsFilled(rcStrip, kBlue));
    EXPECT_EQ(21, menu.GetItemRect(0).left);
}

// A receiver that empties or deletes the menu inside an offer: painting
// stops there without touching the menu again (freed memory is poisoned).
TEST_F(PopupMenuOwnerDraw, ReceiverThatEmptiesOrDeletesTheMenu)
{
    for (bool bDelete : {false, true})
    {
        SCOPED_TRACE(bDelete ? "delete" : "empty");
        g_offers.clear();
        const INT_PTR nMenus = MenuCount();
        CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
        Fill(*pMenu, CExtPopupMenuWnd::TMF_OWNER_DRAW);
        g_onOffer = [&](UINT nMsg, void* pData) -> LRESULT {
            if (nMsg == CExtPopupMenuWnd::g_nMsgPopupDrawItem &&
                ((CExtPopupMenuWnd::DRAWITEMDATA_t*)pData)->m_nIndex == 0)
            {
                if (bDelete)
                    delete pMenu;
                else
                    pMenu->ItemRemove(-1);
            }
            return 0;
        };
        Paint(*pMenu);
        g_onOffer = nullptr;
        // Background and the first row only.
        EXPECT_EQ(2u, g_offers.size());
        if (!bDelete)
        {
            EXPECT_EQ(0, pMenu->ItemGetCount());
            delete pMenu;
        }
        EXPECT_EQ(nMenus, MenuCount());
    }
}

// The same inside a shown menu's own paint: a receiver that cancels the
// sequence, destroys the menu's window or empties the menu while a row is
// offered. The sequence ends cleanly and every menu object goes.
TEST_F(PopupMenuOwnerDraw, ReceiverActingInsideTheMenusPaint)
{
    enum Action
    {
        CANCEL,
        DESTROY_WINDOW,
        EMPTY
    };
    for (Action action : {CANCEL, DESTROY_WINDOW, EMPTY})
    {
        SCOPED_TRACE(action);
        g_offers.clear();
        const INT_PTR nMenus = MenuCount();
        CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
        Fill(*pMenu, 0);
        bool bDone = false;
        g_onOffer = [&](UINT nMsg, void* pData) -> LRESULT {
            if (bDone || nMsg != CExtPopupMenuWnd::g_nMsgPopupDrawItem)
                return 0;
            auto* p = (CExtPopupMenuWnd::DRAWITEMDATA_t*)pData;
            bDone = true;
            if (action == CANCEL)
                CExtPopupMenuWnd::CancelMenuTracking();
            else if (action == DESTROY_WINDOW)
                ::DestroyWindow(p->m_pPopup->GetSafeHwnd());
            else
                p->m_pPopup->ItemRemove(-1);
            return 0;
        };
        // Shown at once, no command-UI update.
        const UINT nFlags = CExtPopupMenuWnd::TMF_OWNER_DRAW | CExtPopupMenuWnd::TMF_NO_CMD_UI |
                            CExtPopupMenuWnd::TMF_NO_ANIMATION | 4;
        ASSERT_TRUE(pMenu->TrackPopupMenu(nFlags, 200, 200));
        EXPECT_TRUE(PumpUntil([&]() { return bDone; }, 3000));
        PumpPending();
        CExtPopupMenuWnd::CancelMenuTracking();
        PumpPending();
        g_onOffer = nullptr;
        EXPECT_TRUE(CExtPopupMenuWnd::GetSite().IsEmpty());
        EXPECT_EQ(nMenus, MenuCount());
    }
}
} // namespace
