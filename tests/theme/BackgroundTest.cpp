// Window backgrounds: the face fills, and the inherited background, in which
// a window asks itself and its ancestors to paint their background into its
// device context. Receivers are plain windows whose behaviour each test sets.
#include "ThemeTestSupport.h"
#include "Dib.h"
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{
typedef CExtPaintManager PM;

const COLORREF kPaper = RGB(1, 2, 3);
const COLORREF kInherited = RGB(200, 10, 100);

// What a receiver does with the inherited-background message.
enum class Answer
{
    Ignore,        // leaves the record alone
    Paint,         // fills the target DC and sets bPainted
    PaintAndStop,  // sets bPainted and bStopWalk
    Stop,          // sets bStopWalk only
};

struct Receiver
{
    std::string strName;
    Answer answer = Answer::Ignore;
};

std::map<HWND, Receiver> g_receivers;
std::vector<std::string> g_asked;
// The record as the last receiver saw it.
PM::PAINTPARENTBACKGROUNDDATA g_seen;

LRESULT CALLBACK ReceiverProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == PM::g_nMsgPaintInheritedBackground && g_receivers.count(hWnd) != 0)
    {
        const Receiver& receiver = g_receivers[hWnd];
        g_asked.push_back(receiver.strName);
        PM::PAINTPARENTBACKGROUNDDATA* pData = reinterpret_cast<PM::PAINTPARENTBACKGROUNDDATA*>(wParam);
        g_seen = *pData;
        switch (receiver.answer)
        {
        case Answer::Ignore:
            break;
        case Answer::Paint:
            pData->pTargetDC->FillSolidRect(0, 0, 1000, 1000, kInherited);
            pData->bPainted = true;
            break;
        case Answer::PaintAndStop:
            pData->bPainted = true;
            pData->bStopWalk = true;
            pData->hWndPainter = hWnd;
            break;
        case Answer::Stop:
            pData->bStopWalk = true;
            break;
        }
        return 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

const char* ReceiverClass()
{
    static ATOM atom = 0;
    if (atom == 0)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ReceiverProc;
        wc.hInstance = ::GetModuleHandleA(NULL);
        wc.lpszClassName = "QuarvelTests-BackgroundReceiver";
        atom = ::RegisterClassA(&wc);
    }
    return "QuarvelTests-BackgroundReceiver";
}

class BackgroundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SynchronizePaintManager(m_pm);
        m_hWndTop = Make("top", WS_POPUP | WS_CAPTION | WS_THICKFRAME, NULL, 40, 40, 300, 200);
        m_hWndMiddle = Make("middle", WS_CHILD | WS_VISIBLE, m_hWndTop, 10, 10, 200, 120);
        m_hWndTarget = Make("target", WS_CHILD | WS_VISIBLE, m_hWndMiddle, 5, 5, 60, 40);
        g_asked.clear();
    }

    void TearDown() override
    {
        ::DestroyWindow(m_hWndTop);
        g_receivers.clear();
    }

    HWND Make(const char* pszName, DWORD dwStyle, HWND hWndParent, int x, int y, int cx, int cy)
    {
        HWND hWnd = ::CreateWindowExA(0, ReceiverClass(), pszName, dwStyle, x, y, cx, cy, hWndParent, NULL,
                                      ::GetModuleHandleA(NULL), NULL);
        EXPECT_TRUE(hWnd != NULL);
        g_receivers[hWnd].strName = pszName;
        return hWnd;
    }

    void SetAnswer(HWND hWnd, Answer answer) { g_receivers[hWnd].answer = answer; }

    CExtPaintManagerXP m_pm;
    HWND m_hWndTop = NULL, m_hWndMiddle = NULL, m_hWndTarget = NULL;
};

typedef std::vector<std::string> Names;

// Office XP keeps the switch off: no window's background is the theme's and
// nobody is asked to paint it.
TEST_F(BackgroundTest, OfficeXpNeverAsksForInheritedBackground)
{
    SetAnswer(m_hWndMiddle, Answer::Paint);
    CTestDib dib(80, 60, kPaper);
    CWnd* pTarget = CWnd::FromHandle(m_hWndTarget);
    EXPECT_FALSE(m_pm.IsInheritedBackgroundEnabled());
    EXPECT_FALSE(m_pm.IsWindowBackgroundPainted(pTarget));
    EXPECT_FALSE(m_pm.PaintInheritedBackground(true, dib.dc(), pTarget));
    EXPECT_TRUE(g_asked.empty());
    EXPECT_TRUE(dib.IsFilled(CRect(0, 0, 80, 60), kPaper));
}

// With the switch on, the walk asks the window itself and then each parent
// until one paints, one stops it, or a window that is not a child was asked.
TEST_F(BackgroundTest, InheritedBackgroundWalk)
{
    m_pm.m_bInheritedBackground = true;
    struct Case
    {
        const char* pszName;
        Answer target, middle, top;
        bool bResult;
        Names asked;
    };
    const Case cases[] = {
        {"nobody paints", Answer::Ignore, Answer::Ignore, Answer::Ignore, false, {"target", "middle", "top"}},
        {"the window itself paints", Answer::Paint, Answer::Paint, Answer::Paint, true, {"target"}},
        {"the parent paints", Answer::Ignore, Answer::Paint, Answer::Paint, true, {"target", "middle"}},
        {"the top-level window paints", Answer::Ignore, Answer::Ignore, Answer::Paint, true,
         {"target", "middle", "top"}},
        {"painted and stopped", Answer::Ignore, Answer::PaintAndStop, Answer::Paint, false, {"target", "middle"}},
        {"stopped", Answer::Stop, Answer::Paint, Answer::Paint, false, {"target"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        SetAnswer(m_hWndTarget, c.target);
        SetAnswer(m_hWndMiddle, c.middle);
        SetAnswer(m_hWndTop, c.top);
        g_asked.clear();
        CTestDib dib(80, 60, kPaper);
        EXPECT_EQ(c.bResult, m_pm.PaintInheritedBackground(true, dib.dc(), CWnd::FromHandle(m_hWndTarget), 77));
        EXPECT_EQ(c.asked, g_asked);
    }
}

TEST_F(BackgroundTest, InheritedBackgroundRecord)
{
    m_pm.m_bInheritedBackground = true;
    SetAnswer(m_hWndMiddle, Answer::Paint);
    CTestDib dib(80, 60, kPaper);
    CWnd* pTarget = CWnd::FromHandle(m_hWndTarget);
    for (bool bClientCoords : {true, false})
    {
        SCOPED_TRACE(bClientCoords ? "client" : "window");
        ASSERT_TRUE(m_pm.PaintInheritedBackground(bClientCoords, dib.dc(), pTarget, 1234));
        EXPECT_EQ(bClientCoords, g_seen.bClientCoords);
        EXPECT_FALSE(g_seen.bPainted);
        EXPECT_FALSE(g_seen.bStopWalk);
        EXPECT_TRUE(g_seen.hWndPainter == NULL);
        EXPECT_EQ(&dib.dc(), g_seen.pTargetDC);
        EXPECT_EQ(pTarget, g_seen.pTargetWnd);
        EXPECT_EQ(0, g_seen.nUserValue);
        EXPECT_EQ(1234, g_seen.lParam);
    }
    EXPECT_TRUE(dib.IsFilled(CRect(0, 0, 80, 60), kInherited));
}

// A window that is not a child is the only one asked.
TEST_F(BackgroundTest, TopLevelWindowAsksOnlyItself)
{
    m_pm.m_bInheritedBackground = true;
    HWND hWndOwned = Make("owned", WS_POPUP, m_hWndTop, 0, 0, 50, 50);
    CTestDib dib(50, 50, kPaper);
    EXPECT_FALSE(m_pm.PaintInheritedBackground(true, dib.dc(), CWnd::FromHandle(hWndOwned)));
    EXPECT_EQ(Names({"owned"}), g_asked);
    ::DestroyWindow(hWndOwned);
}

// Requests the walk cannot serve fail at once: no source, a source that is
// not a window, a window object without a window, a DC without a handle.
TEST_F(BackgroundTest, InheritedBackgroundWithoutWindowOrDc)
{
    m_pm.m_bInheritedBackground = true;
    SetAnswer(m_hWndTarget, Answer::Paint);
    CTestDib dib(10, 10, kPaper);
    CWnd wndEmpty;
    CBrush brush;
    CDC dcEmpty;
    EXPECT_FALSE(m_pm.PaintInheritedBackground(true, dib.dc(), NULL));
    EXPECT_FALSE(m_pm.PaintInheritedBackground(true, dib.dc(), &brush));
    EXPECT_FALSE(m_pm.PaintInheritedBackground(true, dib.dc(), &wndEmpty));
    EXPECT_FALSE(m_pm.PaintInheritedBackground(true, dcEmpty, CWnd::FromHandle(m_hWndTarget)));
    EXPECT_TRUE(g_asked.empty());
}

// Without an inherited background the window's client rectangle, or its
// whole window rectangle moved to the origin, gets the face colour.
TEST_F(BackgroundTest, PaintWindowBackgroundFillsWithFaceColour)
{
    const COLORREF clrFace = m_pm.GetColor(PM::CLR_FACE_NORMAL);
    CWnd* pTop = CWnd::FromHandle(m_hWndTop);
    CRect rcClient, rcWindow;
    ::GetClientRect(m_hWndTop, &rcClient);
    ::GetWindowRect(m_hWndTop, &rcWindow);
    ASSERT_LT(rcClient.Width(), rcWindow.Width());
    for (bool bClientCoords : {true, false})
    {
        SCOPED_TRACE(bClientCoords ? "client" : "window");
        CTestDib dib(400, 300, kPaper);
        EXPECT_TRUE(m_pm.PaintWindowBackground(bClientCoords, dib.dc(), pTop));
        const int cx = bClientCoords ? rcClient.Width() : rcWindow.Width();
        const int cy = bClientCoords ? rcClient.Height() : rcWindow.Height();
        EXPECT_TRUE(dib.IsFilled(CRect(0, 0, cx, cy), clrFace));
        EXPECT_EQ(400 * 300 - cx * cy, dib.CountPixels(CRect(0, 0, 400, 300), kPaper));
    }

    // An inherited background that paints takes the place of the fill.
    m_pm.m_bInheritedBackground = true;
    SetAnswer(m_hWndTop, Answer::Paint);
    CTestDib dib(400, 300, kPaper);
    EXPECT_TRUE(m_pm.PaintWindowBackground(true, dib.dc(), pTop));
    EXPECT_TRUE(dib.IsFilled(CRect(0, 0, 400, 300), kInherited));
    EXPECT_TRUE(m_pm.IsWindowBackgroundPainted(pTop));
}

TEST_F(BackgroundTest, AreaAndBarBackgrounds)
{
    const COLORREF clrFace = m_pm.GetColor(PM::CLR_FACE_NORMAL);
    CWnd* pTarget = CWnd::FromHandle(m_hWndTarget);
    const CRect rcArea(5, 6, 25, 16);
    for (int nWhich = 0; nWhich < 2; nWhich++)
    {
        SCOPED_TRACE(nWhich == 0 ? "area" : "tool bar");
        CTestDib dib(40, 30, kPaper);
        auto paint = [&](const RECT& rc) {
            if (nWhich == 0)
                m_pm.PaintAreaBackground(dib.dc(), rc, pTarget);
            else
                m_pm.PaintToolBarBackground(dib.dc(), rc, pTarget);
        };
        paint(CRect(5, 6, 5, 16));   // empty
        paint(CRect(25, 6, 5, 16));  // inverted
        EXPECT_TRUE(dib.IsFilled(CRect(0, 0, 40, 30), kPaper));
        paint(rcArea);
        EXPECT_TRUE(dib.IsFilled(rcArea, clrFace));
        EXPECT_EQ(40 * 30 - rcArea.Width() * rcArea.Height(), dib.CountPixels(CRect(0, 0, 40, 30), kPaper));
    }

    // The area takes the inherited background when an ancestor paints it;
    // bars outside the kit's toolbars do not ask for one.
    m_pm.m_bInheritedBackground = true;
    SetAnswer(m_hWndMiddle, Answer::Paint);
    CTestDib dibArea(40, 30, kPaper), dibBar(40, 30, kPaper);
    m_pm.PaintAreaBackground(dibArea.dc(), rcArea, pTarget);
    EXPECT_TRUE(dibArea.IsFilled(CRect(0, 0, 40, 30), kInherited));
    g_asked.clear();
    m_pm.PaintToolBarBackground(dibBar.dc(), rcArea, pTarget);
    EXPECT_TRUE(g_asked.empty());
    EXPECT_TRUE(dibBar.IsFilled(rcArea, clrFace));
}

TEST_F(BackgroundTest, FaceFills)
{
    CSysColorsScope colors({{COLOR_3DFACE, RGB(90, 91, 92)}});
    SynchronizePaintManager(m_pm);
    const COLORREF clrFace = m_pm.GetColor(PM::CLR_FACE_NORMAL);
    ASSERT_NE(RGB(90, 91, 92), clrFace);

    CTestDib dib(40, 30, kPaper);
    EXPECT_TRUE(m_pm.FillFaceBackground(dib.dc(), CRect(2, 3, 12, 13)));
    EXPECT_TRUE(dib.IsFilled(CRect(2, 3, 12, 13), clrFace));
    EXPECT_EQ(40 * 30 - 100, dib.CountPixels(CRect(0, 0, 40, 30), kPaper));

    // The client face is the plain 3D face colour over the client rectangle.
    CTestDib dibClient(100, 80, kPaper);
    EXPECT_TRUE(m_pm.FillClientFace(dibClient.dc(), CWnd::FromHandle(m_hWndTarget)));
    EXPECT_TRUE(dibClient.IsFilled(CRect(0, 0, 60, 40), RGB(90, 91, 92)));
    EXPECT_EQ(100 * 80 - 60 * 40, dibClient.CountPixels(CRect(0, 0, 100, 80), kPaper));
}
} // namespace
