// Window objects and handles: subclassing, creation through the hook,
// destruction, temporary objects, reflection to child controls and the
// pre-translation walk.
#include <gtest/gtest.h>
#include "Framework.h"
#include "WndTestUtil.h"
#include <string>
#include <vector>

namespace
{
// Only the raw procedure answers this message, with 42, so getting 42 from a subclassed window
// shows that messages the object ignores still reach the procedure it replaced.
const UINT WM_RAW_ANSWER = WM_APP + 10;   // answered by the raw window procedure
// Only CSpyWnd's map answers this one, with 7; once the object lets go, DefWindowProcA gets it and
// the answer is 0.
const UINT WM_SPY_ANSWER = WM_APP + 11;   // answered by the framework object

// This is the procedure that subclassing must save and UnsubclassWindow must put back.
// WM_RAW_ANSWER gets 42 and everything else goes to DefWindowProcA.
LRESULT CALLBACK stat_RawWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_RAW_ANSWER)
        return 42;
    return ::DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

// Registers the class on the first call only, keeping the atom in s_atom. If registration fails
// the atom stays zero and the next call tries again. Each call makes a new unowned 50x50 popup
// with no framework object, and the caller must destroy it.
HWND stat_CreateRawWindow()
{
    static ATOM s_atom = 0;
    if (s_atom == 0)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &stat_RawWndProc;
        wc.hInstance = ::GetModuleHandleA(NULL);
        // CreateWindowExA below looks the class up by this name, so the two strings must match.
        wc.lpszClassName = "QuarvelWndTestRaw";
        s_atom = ::RegisterClassA(&wc);
    }
    return ::CreateWindowExA(0, "QuarvelWndTestRaw", "raw", WS_POPUP, 0, 0, 50, 50, NULL, NULL,
                             ::GetModuleHandleA(NULL), NULL);
}

class CSpyWnd : public CWnd
{
public:
    LRESULT OnSpyAnswer(WPARAM, LPARAM) { return 7; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSpyWnd, CWnd)
    ON_MESSAGE(WM_SPY_ANSWER, OnSpyAnswer)
END_MESSAGE_MAP()
} // namespace

TEST(WndSubclass, SubclassAndUnsubclassRestoreThePreviousProcedure)
{
    HWND hWnd = stat_CreateRawWindow();
    ASSERT_NE(nullptr, hWnd);
    // Saved so the test can check that UnsubclassWindow restores exactly this procedure.
    const LONG_PTR original = ::GetWindowLongPtrA(hWnd, GWLP_WNDPROC);

    CSpyWnd spy;
    ASSERT_TRUE(spy.SubclassWindow(hWnd));
    // While subclassed, the window runs AfxWndProc and the permanent map resolves the handle to
    // spy; the two checks after this rely on both.
    EXPECT_EQ((LONG_PTR)&AfxWndProc, ::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
    EXPECT_EQ(&spy, CWnd::FromHandlePermanent(hWnd));
    EXPECT_EQ(7, ::SendMessageA(hWnd, WM_SPY_ANSWER, 0, 0));
    // What the object does not handle reaches the previous procedure.
    EXPECT_EQ(42, ::SendMessageA(hWnd, WM_RAW_ANSWER, 0, 0));

    // One object per window.
    CSpyWnd second;
    // The handle is already in the permanent map, so a second object is refused and stays
    // unattached.
    EXPECT_FALSE(second.SubclassWindow(hWnd));
    EXPECT_EQ(nullptr, second.m_hWnd);

    // UnsubclassWindow returns the handle, restores the saved procedure and removes the map entry.
    // After that WM_SPY_ANSWER falls to DefWindowProcA and gives 0, while the raw procedure still
    // answers 42.
    EXPECT_EQ(hWnd, spy.UnsubclassWindow());
    EXPECT_EQ(original, ::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
    EXPECT_EQ(nullptr, spy.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    EXPECT_EQ(0, ::SendMessageA(hWnd, WM_SPY_ANSWER, 0, 0));
    EXPECT_EQ(42, ::SendMessageA(hWnd, WM_RAW_ANSWER, 0, 0));

    // A NULL handle is refused.
    EXPECT_FALSE(spy.SubclassWindow(NULL));
    ::DestroyWindow(hWnd);
}

TEST(WndSubclass, SubclassDlgItemAttachesTheChild)
{
    CWnd parent;
    ASSERT_TRUE(CreateTestPopup(parent));
    HWND hWndButton = ::CreateWindowExA(0, "BUTTON", "b", WS_CHILD | WS_VISIBLE, 0, 0, 40, 20, parent.m_hWnd,
                                        (HMENU)(UINT_PTR)77, ::GetModuleHandleA(NULL), NULL);
    CSpyWnd button;
    // No child of parent has id 78, so this fails. The button got 77 through the HMENU argument,
    // so that lookup succeeds.
    EXPECT_FALSE(button.SubclassDlgItem(78, &parent));
    ASSERT_TRUE(button.SubclassDlgItem(77, &parent));
    EXPECT_EQ(hWndButton, button.m_hWnd);
    // GetDlgItem hands back the permanent object here, not a temporary wrapper.
    EXPECT_EQ(&button, parent.GetDlgItem(77));
    // The child goes with its parent; the object lets go of the handle.
    parent.DestroyWindow();
    // Destroying the parent destroys the child too, and m_hWnd is cleared on each attached object.
    EXPECT_EQ(nullptr, button.m_hWnd);
    EXPECT_EQ(nullptr, parent.m_hWnd);
}

TEST(WndHandleMap, TemporaryObjectsComeAndGoWithoutTouchingTheWindow)
{
    HWND hWnd = stat_CreateRawWindow();
    // FromHandle wraps an unattached handle in a temporary object, returns that same object on a
    // second call, and never enters it in the permanent map.
    CWnd* pTemp = CWnd::FromHandle(hWnd);
    ASSERT_NE(nullptr, pTemp);
    EXPECT_EQ(hWnd, pTemp->m_hWnd);
    EXPECT_EQ(pTemp, CWnd::FromHandle(hWnd));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    EXPECT_EQ(nullptr, CWnd::FromHandle(NULL));

    // Deleting the temporaries frees only the wrappers. The window and its raw procedure are
    // untouched, so it still answers 42.
    AfxDeleteTempObjects();
    EXPECT_TRUE(::IsWindow(hWnd));
    EXPECT_EQ(42, ::SendMessageA(hWnd, WM_RAW_ANSWER, 0, 0));
    ::DestroyWindow(hWnd);
}

// ---------------------------------------------------------------------------
// Creation and destruction

namespace
{
// Logs the creation and destruction messages in the order they arrive; the fields below make
// creation fail or make the object delete itself.
class CLifecycleWnd : public CWnd
{
public:
    std::vector<std::string> m_log;
    // OnCreate returns this when the base succeeds; -1 makes creation fail.
    int m_nCreateResult = 0;
    BOOL m_bThrowInCreate = FALSE;
    BOOL m_bDeleteSelf = FALSE;
    // The destructor writes through this pointer, so a test can see a self-delete without reading
    // the freed object.
    BOOL* m_pbDeleted = NULL;
    // Recorded in OnCreate to show that the object already holds the handle when WM_CREATE
    // arrives.
    HWND m_hWndAtCreate = NULL;

    ~CLifecycleWnd() override
    {
        if (m_pbDeleted != NULL)
            *m_pbDeleted = TRUE;
    }
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT lpcs)
    {
        m_log.push_back("nccreate");
        return CWnd::OnNcCreate(lpcs);
    }
    afx_msg int OnCreate(LPCREATESTRUCT lpcs)
    {
        m_log.push_back("create");
        m_hWndAtCreate = m_hWnd;
        // The test expects this exception to end in a failed Create, not to reach the caller.
        if (m_bThrowInCreate)
            AfxThrowResourceException();
        if (CWnd::OnCreate(lpcs) == -1)
            return -1;
        return m_nCreateResult;
    }
    afx_msg void OnDestroy()
    {
        m_log.push_back("destroy");
        CWnd::OnDestroy();
    }
    void PostNcDestroy() override
    {
        m_log.push_back("postncdestroy");
        // Only heap-allocated objects set this; the stack objects in the other tests leave it
        // FALSE.
        if (m_bDeleteSelf)
            delete this;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CLifecycleWnd, CWnd)
    ON_WM_NCCREATE()
    ON_WM_CREATE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()
} // namespace

TEST(WndCreate, CreationMessagesReachTheMapAndDestructionDetaches)
{
    CLifecycleWnd wnd;
    ASSERT_TRUE(CreateTestPopup(wnd));
    HWND hWnd = wnd.m_hWnd;
    EXPECT_EQ(hWnd, wnd.m_hWndAtCreate);
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(hWnd));
    // After this, CreateTestPopup is called again on the attached object and is expected to be
    // refused.
    EXPECT_EQ((LONG_PTR)&AfxWndProc, ::GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
    // A second Create on the same object is refused.
    EXPECT_FALSE(CreateTestPopup(wnd));

    EXPECT_TRUE(wnd.DestroyWindow());
    // The full order from a successful create to DestroyWindow; PostNcDestroy comes last.
    std::vector<std::string> expected = { "nccreate", "create", "destroy", "postncdestroy" };
    EXPECT_EQ(expected, wnd.m_log);
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
    EXPECT_FALSE(::IsWindow(hWnd));
}

TEST(WndCreate, FailedCreationLeavesNoAttachedWindow)
{
    CLifecycleWnd refused;
    // With -1 from OnCreate the window that was made is torn down again, so PostNcDestroy is still
    // the last entry.
    refused.m_nCreateResult = -1;
    EXPECT_FALSE(CreateTestPopup(refused));
    EXPECT_EQ(nullptr, refused.m_hWnd);
    EXPECT_EQ("postncdestroy", refused.m_log.back());

    // An exception in a handler does not cross the system's frames: creation fails.
    CLifecycleWnd throwing;
    throwing.m_bThrowInCreate = TRUE;
    EXPECT_FALSE(CreateTestPopup(throwing));
    EXPECT_EQ(nullptr, throwing.m_hWnd);

    // A class that does not exist: no window, and the object hears of it.
    CLifecycleWnd noClass;
    // No window exists at all, so neither WM_NCCREATE nor WM_CREATE is logged; PostNcDestroy is
    // still called and is the only entry.
    EXPECT_FALSE(noClass.CreateEx(0, "QuarvelNoSuchClass", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
    EXPECT_EQ(std::vector<std::string>{ "postncdestroy" }, noClass.m_log);
}

TEST(WndCreate, SelfDeletingWindowGoesInPostNcDestroy)
{
    BOOL bDeleted = FALSE;
    // This must be on the heap because PostNcDestroy deletes it. After DestroyWindow pWnd dangles,
    // so the test reads only bDeleted and the map.
    CLifecycleWnd* pWnd = new CLifecycleWnd;
    pWnd->m_bDeleteSelf = TRUE;
    pWnd->m_pbDeleted = &bDeleted;
    ASSERT_TRUE(CreateTestPopup(*pWnd));
    HWND hWnd = pWnd->m_hWnd;
    ::DestroyWindow(hWnd);
    EXPECT_TRUE(bDeleted);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
}

TEST(WndCreate, DestroyingTheObjectDestroysItsWindow)
{
    HWND hWnd = NULL;
    {
        // When wnd goes out of scope its destructor destroys the window it still holds.
        CLifecycleWnd wnd;
        ASSERT_TRUE(CreateTestPopup(wnd));
        hWnd = wnd.m_hWnd;
    }
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
}

TEST(WndCreate, AttachedWindowIsDetachedByDestroyWindow)
{
    HWND hWnd = stat_CreateRawWindow();
    CWnd wnd;
    // Attach takes a window the framework did not create. A second Attach is refused because the
    // object already holds a handle, and DestroyWindow still detaches it.
    ASSERT_TRUE(wnd.Attach(hWnd));
    EXPECT_FALSE(wnd.Attach(hWnd));
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
}

// ---------------------------------------------------------------------------
// Reflection of notifications to the child's own object

namespace
{
const UINT IDC_REFLECT_BUTTON = 600;

class CReflectingButton : public CWnd
{
public:
    int m_nClicks = 0;
    int m_nDraws = 0;
    int m_nNotifies = 0;
    UINT m_nDrawCtlType = 0;
    BOOL m_bLetParentSee = FALSE;
    HBRUSH m_hbr = NULL;

    // Returning TRUE consumes the click. Returning FALSE lets the parent's ON_BN_CLICKED handler
    // run as well.
    BOOL OnClickedReflect()
    {
        ++m_nClicks;
        return !m_bLetParentSee;
    }
    void DrawItem(LPDRAWITEMSTRUCT lpDIS)
    {
        ++m_nDraws;
        m_nDrawCtlType = lpDIS->CtlType;
    }
    HBRUSH CtlColor(CDC*, UINT nCtlColor)
    {
        // A brush is given only for CTLCOLOR_BTN. NULL for every other type leaves the parent's
        // default processing to answer.
        return nCtlColor == CTLCOLOR_BTN ? m_hbr : NULL;
    }
    void OnClickNotifyReflect(NMHDR*, LRESULT* pResult)
    {
        // The value 5 becomes the result of the parent's WM_NOTIFY.
        ++m_nNotifies;
        *pResult = 5;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingButton, CWnd)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClickedReflect)
    ON_WM_DRAWITEM_REFLECT()
    ON_WM_CTLCOLOR_REFLECT()
    ON_NOTIFY_REFLECT(NM_CLICK, OnClickNotifyReflect)
END_MESSAGE_MAP()

class CReflectParent : public CWnd
{
public:
    int m_nParentClicks = 0;
    int m_nParentNotifies = 0;
    int m_nParentCtlColors = 0;
    void OnButtonClicked() { ++m_nParentClicks; }
    void OnButtonNotify(NMHDR*, LRESULT*) { ++m_nParentNotifies; }
    HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
    {
        ++m_nParentCtlColors;
        return CWnd::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectParent, CWnd)
    ON_BN_CLICKED(IDC_REFLECT_BUTTON, OnButtonClicked)
    ON_NOTIFY(NM_CLICK, IDC_REFLECT_BUTTON, OnButtonNotify)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

class ReflectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateTestPopup(m_parent));
        // BS_OWNERDRAW makes the button send WM_DRAWITEM to its parent, and this id matches the
        // parent's map entries.
        HWND hWndButton = ::CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 80, 24,
                                            m_parent.m_hWnd, (HMENU)(UINT_PTR)IDC_REFLECT_BUTTON,
                                            ::GetModuleHandleA(NULL), NULL);
        // Reflection needs a framework object attached to the button; without it the parent has no
        // one to pass the notifications to.
        ASSERT_TRUE(m_button.SubclassWindow(hWndButton));
    }
    // m_button is detached because destroying the parent destroys the button with it.
    void TearDown() override { m_parent.DestroyWindow(); }

    CReflectParent m_parent;
    CReflectingButton m_button;
};
} // namespace

TEST_F(ReflectionTest, CommandNotificationGoesToTheControlFirst)
{
    // BM_CLICK makes the button send BN_CLICKED to the parent. The reflected handler consumes it,
    // so the parent's count stays at 0.
    m_button.SendMessage(BM_CLICK);
    EXPECT_EQ(1, m_button.m_nClicks);
    EXPECT_EQ(0, m_parent.m_nParentClicks);

    // A reflected handler that declines lets the parent see it too.
    m_button.m_bLetParentSee = TRUE;
    m_button.SendMessage(BM_CLICK);
    EXPECT_EQ(2, m_button.m_nClicks);
    EXPECT_EQ(1, m_parent.m_nParentClicks);
}

TEST_F(ReflectionTest, DrawItemIsReflected)
{
    // Invalidate and then UpdateWindow paint at once, and the owner-drawn button sends WM_DRAWITEM
    // during that paint.
    m_button.Invalidate();
    m_button.UpdateWindow();
    EXPECT_GE(m_button.m_nDraws, 1);
    EXPECT_EQ((UINT)ODT_BUTTON, m_button.m_nDrawCtlType);
}

TEST_F(ReflectionTest, ColourRequestReachesTheControlThroughTheParentsBaseHandler)
{
    HBRUSH hbr = ::CreateSolidBrush(RGB(1, 2, 3));
    m_button.m_hbr = hbr;
    HDC hDC = ::GetDC(m_button.m_hWnd);
    m_parent.m_nParentCtlColors = 0;
    // The parent's handler runs first; its base asks the control.
    EXPECT_EQ((LRESULT)hbr, m_parent.SendMessage(WM_CTLCOLORBTN, (WPARAM)hDC, (LPARAM)m_button.m_hWnd));
    EXPECT_EQ(1, m_parent.m_nParentCtlColors);
    // No brush from the control: the default processing answers.
    EXPECT_NE((LRESULT)hbr, m_parent.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)hDC, (LPARAM)m_button.m_hWnd));
    EXPECT_EQ(2, m_parent.m_nParentCtlColors);
    ::ReleaseDC(m_button.m_hWnd, hDC);
    ::DeleteObject(hbr);
}

TEST_F(ReflectionTest, NotifyIsReflectedWithItsResult)
{
    NMHDR nmhdr = {};
    nmhdr.hwndFrom = m_button.m_hWnd;
    nmhdr.idFrom = IDC_REFLECT_BUTTON;
    nmhdr.code = NM_CLICK;
    EXPECT_EQ(5, m_parent.SendMessage(WM_NOTIFY, IDC_REFLECT_BUTTON, (LPARAM)&nmhdr));
    EXPECT_EQ(1, m_button.m_nNotifies);
    EXPECT_EQ(0, m_parent.m_nParentNotifies);
    // A notification without its record is dropped.
    EXPECT_EQ(0, m_parent.SendMessage(WM_NOTIFY, IDC_REFLECT_BUTTON, 0));
}

// ---------------------------------------------------------------------------
// Pre-translation

namespace
{
class CTranslateWnd : public CWnd
{
public:
    // All four windows share one log by reference, so it records the walk order across objects;
    // the vector must outlive them.
    CTranslateWnd(std::vector<std::string>& log, const char* pszName) : m_log(log), m_pszName(pszName) {}
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        m_log.push_back(m_pszName);
        // Returns TRUE to consume. With m_nConsume at 0 it matches neither WM_KEYDOWN nor
        // WM_KEYUP, the messages sent here.
        return pMsg->message == m_nConsume;
    }
    std::vector<std::string>& m_log;
    const char* m_pszName;
    UINT m_nConsume = 0;
};
} // namespace

TEST(WndPreTranslate, WalkGoesFromTheWindowUpToItsTopLevelWindow)
{
    std::vector<std::string> log;
    CTranslateWnd owner(log, "owner");
    CTranslateWnd top(log, "top");
    CTranslateWnd child(log, "child");
    CTranslateWnd grandchild(log, "grandchild");
    ASSERT_TRUE(CreateTestPopup(owner));
    // owner is made the owner of top; the walk starts at top's descendants and stops at top, so
    // owner never logs.
    ASSERT_TRUE(CreateTestPopup(top, "top", 300, 200, owner.m_hWnd));
    ASSERT_TRUE(child.Create(NULL, "child", WS_VISIBLE, CRect(0, 0, 200, 100), &top, 1));
    // A plain window between two framework windows does not stop the walk.
    HWND hWndPlain = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 50, child.m_hWnd, NULL,
                                       ::GetModuleHandleA(NULL), NULL);
    // The plain STATIC parent is passed in through a temporary object.
    ASSERT_TRUE(grandchild.Create(NULL, "grandchild", WS_VISIBLE, CRect(0, 0, 50, 20), CWnd::FromHandle(hWndPlain), 2));

    MSG msg = {};
    msg.hwnd = grandchild.m_hWnd;
    msg.message = WM_KEYDOWN;
    // Nobody consumes the message, so the result is FALSE. Every framework window from grandchild
    // up to top logs once, and the STATIC adds no entry.
    EXPECT_FALSE(CWnd::WalkPreTranslateTree(top.m_hWnd, &msg));
    std::vector<std::string> expected = { "grandchild", "child", "top" };
    EXPECT_EQ(expected, log);

    // The first window that takes the message ends the walk.
    log.clear();
    child.m_nConsume = WM_KEYDOWN;
    // child consumes the message, so top is never asked.
    EXPECT_TRUE(CWnd::WalkPreTranslateTree(top.m_hWnd, &msg));
    expected = { "grandchild", "child" };
    EXPECT_EQ(expected, log);

    // Without an application object the pump's pre-translation walks the same way.
    log.clear();
    child.m_nConsume = 0;
    ASSERT_EQ(nullptr, AfxGetApp());
    grandchild.PostMessage(WM_KEYUP, 'A', 0);
    // The pump reads the posted WM_KEYUP and pre-translates it; only the first window asked is
    // checked.
    ASSERT_TRUE(AfxPumpMessage());
    EXPECT_EQ("grandchild", log.front());

    // top is an owned window, so destroying owner destroys top and its children as well.
    owner.DestroyWindow();
}

namespace
{
class CMessageProbe : public CWnd
{
public:
    LRESULT OnProbe(WPARAM, LPARAM)
    {
        // GetCurrentMessage returns the message now being dispatched, so its hwnd, message and
        // wParam can be compared with what SendMessage passed.
        const MSG* pMsg = GetCurrentMessage();
        m_bSeen = pMsg->hwnd == m_hWnd && pMsg->message == WM_APP + 20 && pMsg->wParam == 3;
        return Default();  // DefWindowProc answers 0
    }
    BOOL m_bSeen = FALSE;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMessageProbe, CWnd)
    ON_MESSAGE(WM_APP + 20, OnProbe)
END_MESSAGE_MAP()
} // namespace

TEST(WndPreTranslate, CurrentMessageAndDefaultDuringAHandler)
{
    CMessageProbe probe;
    ASSERT_TRUE(CreateTestPopup(probe));
    // The 0 comes from Default; the wParam of 3 is what m_bSeen checks.
    EXPECT_EQ(0, probe.SendMessage(WM_APP + 20, 3, 4));
    EXPECT_TRUE(probe.m_bSeen);
    probe.DestroyWindow();
}
