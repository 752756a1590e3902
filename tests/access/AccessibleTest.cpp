// The accessible object of a kit window, read the way a client reads it:
// WM_GETOBJECT through AccessibleObjectFromWindow, then IAccessible calls.
// A small provider with three children stands in for a control.
#include "Kit.h"
#include "AccessTestUtil.h"
#include "access/Access.h"
#include "access/AccessApi.h"
#include "Pump.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using namespace ExtAccessApi;

// Shared between the fixture and the provider it builds, and held by the fixture so it outlives
// that provider. It counts providers made and deleted and keeps, in order, the values
// AccDoDefaultAction pushes.
struct LOG_t
{
    int m_nMade = 0;
    int m_nDeleted = 0;
    std::vector<long> m_actions;
    bool m_bInsideClientCall = false;
};

// Three children in a row, 20 pixels wide each; child 3 is hidden; child 2
// has a default action, which destroys the window when asked to.
class CRowProvider : public CExtAccessProvider
{
public:
    CRowProvider(HWND hWnd, LOG_t& log) : m_hWnd(hWnd), m_log(log) { ++m_log.m_nMade; }
    ~CRowProvider() override { ++m_log.m_nDeleted; }

    long AccGetChildCount() override { return 3; }
    // Child id 0 is the list itself; ids 1 to 3 are its items.
    long AccGetRole(long n) override { return n == 0 ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_LISTITEM; }
    CString AccGetName(long n) override
    {
        // Indexed directly by the child id, so n must be 0 to 3. Index 0 names the whole row, and
        // the mnemonic mark is stripped, so "&One" reads back as "One".
        static const char* const kNames[] = {"Row", "&One", "T&wo", "Three"};
        return stat_TextWithoutMnemonic(kNames[n]);
    }
    // Only child 2 has a shortcut: stat_MnemonicOf("T&wo") gives "w", which the first test expects
    // from get_accKeyboardShortcut.
    CString AccGetKeyboardShortcut(long n) override { return n == 2 ? stat_MnemonicOf("T&wo") : CString(); }
    DWORD AccGetState(long n) override { return n == 3 ? STATE_SYSTEM_INVISIBLE : STATE_SYSTEM_FOCUSABLE; }
    // Child n covers client x 20*(n-1) to 20*n. Child 0 covers the whole 60 by 20 client area.
    // With the window at screen (100,100), child 2 is {20,0,40,20} in client terms and
    // {120,100,140,120} on screen, which accLocation reports as x 120, y 100, cx 20, cy 20.
    bool AccGetLocation(long n, RECT& rc) override
    {
        RECT rcClient = {0, 0, 60, 20};
        if (n > 0)
            rcClient = {20 * (n - 1), 0, 20 * n, 20};
        rc = stat_ClientToScreen(m_hWnd, rcClient);
        return true;
    }
    CString AccGetDefaultAction(long n) override { return n == 2 ? CString("Press") : CString(); }
    void AccDoDefaultAction(long n) override
    {
        // The child id is logged before the window may be destroyed and the marker after it. A log
        // of {2, 77} therefore shows the whole action ran on a live provider.
        m_log.m_actions.push_back(n);
        if (m_bDestroyOnAction)
            ::DestroyWindow(m_hWnd);
        // Still readable after the window went: the object waits for this
        // frame to leave before deleting the provider.
        m_log.m_actions.push_back(m_nMarker);
    }
    // Focus is always reported on child 1, whatever the window's real focus.
    long AccGetFocus() override { return 1; }

    // Set by a test through m_pProvider before it asks for the action.
    bool m_bDestroyOnAction = false;
    long m_nMarker = 77;

private:
    HWND m_hWnd;
    LOG_t& m_log;
};

class AccessibleTest : public ::testing::Test
{
protected:
    // The fixture pointer lives in GWLP_USERDATA and is stored only after CreateWindowExA returns,
    // so messages sent during creation see NULL and go to DefWindowProcA. WM_GETOBJECT goes to
    // CExtAccess::AnswerGetObject with a factory lambda. A zero answer falls through to default
    // handling.
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
    {
        AccessibleTest* pThis = reinterpret_cast<AccessibleTest*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        if (pThis != NULL && nMsg == WM_GETOBJECT)
        {
            if (const LRESULT l = CExtAccess::AnswerGetObject(hWnd, wParam, lParam, [pThis, hWnd]() {
                    // The factory records the new provider in the fixture, so a test can reach it.
                    // m_nMade shows how often the factory was called: a second request for the
                    // same window must not call it again.
                    pThis->m_pProvider = new CRowProvider(hWnd, pThis->m_log);
                    return pThis->m_pProvider;
                }))
                return l;
        }
        // Disconnecting here makes every later call on a held IAccessible return
        // CO_E_OBJNOTCONNECTED. It also brings the connected count back to the value TearDown
        // compares against.
        if (nMsg == WM_DESTROY)
            CExtAccess::Disconnect(hWnd);
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    }

    void SetUp() override
    {
        // Taken before any window exists, so TearDown can check that this test's window gave its
        // object up.
        m_nConnectedBefore = CExtAccess::GetConnectedCount();
        WNDCLASSA wc = {};
        wc.lpfnWndProc = WndProc;
        wc.hInstance = ::GetModuleHandleA(NULL);
        // The result of RegisterClassA is not checked. After the first test the class already
        // exists, and that registration stays in use.
        wc.lpszClassName = "AccessibleTestWnd";
        ::RegisterClassA(&wc);
        // The 60 by 20 popup at (100,100) matches the provider's three 20-pixel children. Every
        // location and hit-test number below depends on this size and position.
        m_hWnd = ::CreateWindowExA(0, wc.lpszClassName, "row", WS_POPUP | WS_VISIBLE, 100, 100, 60, 20, NULL, NULL,
                                   wc.hInstance, NULL);
        ASSERT_TRUE(m_hWnd != NULL);
        ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, (LONG_PTR)this);
        ASSERT_TRUE(Load());
        // Asking as a client sends WM_GETOBJECT, which creates the provider. m_pProvider is
        // therefore set before each test body runs.
        ASSERT_TRUE(SUCCEEDED(ExtAccessApi::AccessibleObjectFromWindow(m_hWnd, (DWORD)OBJID_CLIENT, kIID_IAccessible,
                                                         (void**)&m_pAcc)));
        ASSERT_TRUE(m_pAcc != NULL);
    }
    void TearDown() override
    {
        // The client reference is released before the window is destroyed. Tests that already
        // destroyed the window skip the DestroyWindow.
        if (m_pAcc != NULL)
            m_pAcc->Release();
        if (::IsWindow(m_hWnd))
            ::DestroyWindow(m_hWnd);
        // Every window of the test gave its object up (the shared tip window
        // of another test may keep one for the process's life).
        EXPECT_EQ(m_nConnectedBefore, CExtAccess::GetConnectedCount());
    }

    // Builds a VT_I4 child id; 0 means the object itself.
    static VARIANT Child(long n)
    {
        VARIANT v;
        v.vt = VT_I4;
        v.lVal = n;
        return v;
    }
    // Calls any BSTR-returning IAccessible getter through a member pointer and hands the BSTR to
    // acctest::TakeString. phr optionally receives the call's HRESULT, so a test can check both
    // the text and the result code.
    std::string Str(HRESULT (STDMETHODCALLTYPE IAccessible::*pfn)(VARIANT, BSTR*), long n, HRESULT* phr = NULL)
    {
        BSTR bstr = NULL;
        const HRESULT hr = (m_pAcc->*pfn)(Child(n), &bstr);
        if (phr != NULL)
            *phr = hr;
        return acctest::TakeString(bstr);
    }

    HWND m_hWnd = NULL;
    int m_nConnectedBefore = 0;
    IAccessible* m_pAcc = NULL;
    // Not owned by the fixture: the accessible object deletes it, and m_log.m_nDeleted counts that
    // deletion.
    CRowProvider* m_pProvider = NULL;
    LOG_t m_log;
};

TEST_F(AccessibleTest, ReadsTheProviderThroughTheInterface)
{
    long nCount = 0;
    ASSERT_EQ(S_OK, m_pAcc->get_accChildCount(&nCount));
    EXPECT_EQ(3, nCount);
    EXPECT_EQ("Row", Str(&IAccessible::get_accName, 0));
    EXPECT_EQ("One", Str(&IAccessible::get_accName, 1));
    EXPECT_EQ("w", Str(&IAccessible::get_accKeyboardShortcut, 2));
    EXPECT_EQ("Press", Str(&IAccessible::get_accDefaultAction, 2));
    HRESULT hr = S_OK;
    // A child without an action gives an empty string and S_FALSE rather than an error.
    EXPECT_EQ("", Str(&IAccessible::get_accDefaultAction, 1, &hr));
    EXPECT_EQ(S_FALSE, hr);
    VARIANT v;
    ASSERT_EQ(S_OK, m_pAcc->get_accRole(Child(2), &v));
    EXPECT_EQ(VT_I4, v.vt);
    EXPECT_EQ(ROLE_SYSTEM_LISTITEM, v.lVal);
    ASSERT_EQ(S_OK, m_pAcc->get_accState(Child(3), &v));
    EXPECT_EQ((long)STATE_SYSTEM_INVISIBLE, v.lVal);
    long x, y, cx, cy;
    ASSERT_EQ(S_OK, m_pAcc->accLocation(&x, &y, &cx, &cy, Child(2)));
    EXPECT_EQ(120, x);
    EXPECT_EQ(100, y);
    EXPECT_EQ(20, cx);
    EXPECT_EQ(20, cy);
    // Simple children have no object of their own.
    IDispatch* pDisp = (IDispatch*)1;
    EXPECT_EQ(S_FALSE, m_pAcc->get_accChild(Child(1), &pDisp));
    EXPECT_TRUE(pDisp == NULL);
    // The parent is the system's window object of the same window.
    ASSERT_EQ(S_OK, m_pAcc->get_accParent(&pDisp));
    ASSERT_TRUE(pDisp != NULL);
    pDisp->Release();
    ASSERT_EQ(S_OK, m_pAcc->get_accFocus(&v));
    EXPECT_EQ(1, v.lVal);
}

TEST_F(AccessibleTest, BadChildIdsAndPointersAreRefused)
{
    BSTR bstr = NULL;
    VARIANT v;
    // -1 is below the range, 4 is one past the last child, and 1000 is far outside it.
    for (long n : {-1L, 4L, 1000L})
    {
        SCOPED_TRACE(n);
        EXPECT_EQ(E_INVALIDARG, m_pAcc->get_accName(Child(n), &bstr));
        EXPECT_EQ(E_INVALIDARG, m_pAcc->get_accRole(Child(n), &v));
        EXPECT_EQ(E_INVALIDARG, m_pAcc->accDoDefaultAction(Child(n)));
    }
    // A child id that is not VT_I4 is refused, even with a valid-looking value.
    VARIANT vStr;
    vStr.vt = VT_BSTR;
    vStr.bstrVal = NULL;
    EXPECT_EQ(E_INVALIDARG, m_pAcc->get_accState(vStr, &v));
    EXPECT_EQ(E_POINTER, m_pAcc->get_accName(Child(1), NULL));
    // Navigating to a first child is refused when it starts from a simple child.
    EXPECT_EQ(E_INVALIDARG, m_pAcc->accNavigate(NAVDIR_FIRSTCHILD, Child(1), &v));
    // A child without an action says so.
    EXPECT_EQ(DISP_E_MEMBERNOTFOUND, m_pAcc->accDoDefaultAction(Child(1)));
}

TEST_F(AccessibleTest, NavigationAndHitTestFollowTheChildren)
{
    struct NAV_t
    {
        long nDir, nStart;
        HRESULT hr;
        long nEnd;
    };
    // Expectations per case: from 0, FIRSTCHILD gives 1 and LASTCHILD gives 3; NEXT and PREVIOUS
    // stop at the ends with S_FALSE and VT_EMPTY; RIGHT steps like NEXT and UP like PREVIOUS in
    // this single row. NEXT from the object itself gives S_FALSE.
    const NAV_t cases[] = {
        {NAVDIR_FIRSTCHILD, 0, S_OK, 1}, {NAVDIR_LASTCHILD, 0, S_OK, 3}, {NAVDIR_NEXT, 1, S_OK, 2},
        {NAVDIR_RIGHT, 2, S_OK, 3},      {NAVDIR_NEXT, 3, S_FALSE, 0},   {NAVDIR_PREVIOUS, 1, S_FALSE, 0},
        {NAVDIR_UP, 3, S_OK, 2},         {NAVDIR_NEXT, 0, S_FALSE, 0},
    };
    for (const NAV_t& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.nDir << " from " << c.nStart);
        VARIANT v;
        EXPECT_EQ(c.hr, m_pAcc->accNavigate(c.nDir, Child(c.nStart), &v));
        if (c.hr == S_OK)
        {
            EXPECT_EQ(c.nEnd, v.lVal);
        }
        else
        {
            EXPECT_EQ(VT_EMPTY, v.vt);
        }
    }
    struct HIT_t
    {
        int x, y;
        HRESULT hr;
        long nChild;
    };
    // Child 3 is hidden: its box answers for the window itself.
    const HIT_t hits[] = {{105, 105, S_OK, 1}, {125, 119, S_OK, 2}, {145, 105, S_OK, 0}, {99, 105, S_FALSE, 0}};
    for (const HIT_t& h : hits)
    {
        SCOPED_TRACE(testing::Message() << h.x << "," << h.y);
        VARIANT v;
        EXPECT_EQ(h.hr, m_pAcc->accHitTest(h.x, h.y, &v));
        if (h.hr == S_OK)
        {
            EXPECT_EQ(h.nChild, v.lVal);
        }
    }
}

TEST_F(AccessibleTest, DefaultActionRunsFromTheLoopAfterTheCall)
{
    // The call returns S_OK before the action runs; the action waits for the message loop.
    ASSERT_EQ(S_OK, m_pAcc->accDoDefaultAction(Child(2)));
    EXPECT_TRUE(m_log.m_actions.empty()) << "the action ran inside the client's call";
    // PumpUntil processes messages for up to 2000 ms until the provider has logged something.
    ASSERT_TRUE(PumpUntil([&]() { return !m_log.m_actions.empty(); }, 2000));
    EXPECT_EQ((std::vector<long>{2, 77}), m_log.m_actions);
}

TEST_F(AccessibleTest, ActionThatDestroysTheWindowKeepsItsProviderUntilItReturns)
{
    // The provider stays alive to the end of its action although the window
    // (and with it the object's connection) went inside it; freed memory is
    // poisoned, so a use after free shows as a wrong marker or a crash.
    m_pProvider->m_bDestroyOnAction = true;
    ASSERT_EQ(S_OK, m_pAcc->accDoDefaultAction(Child(2)));
    // The window is destroyed from inside the queued action, so the test pumps until it is gone.
    ASSERT_TRUE(PumpUntil([&]() { return !::IsWindow(m_hWnd); }, 2000));
    EXPECT_EQ((std::vector<long>{2, 77}), m_log.m_actions);
    // Exactly one provider was deleted, and only after its action returned, as the logged marker
    // shows.
    EXPECT_EQ(1, m_log.m_nDeleted);
    long nCount = -1;
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, m_pAcc->get_accChildCount(&nCount));
}

TEST_F(AccessibleTest, ReferenceHeldPastTheWindowFailsCleanly)
{
    // A second request hands out the same object.
    IAccessible* pAgain = NULL;
    // A second request for the same window returns the same interface pointer without building a
    // new provider.
    ASSERT_TRUE(SUCCEEDED(ExtAccessApi::AccessibleObjectFromWindow(m_hWnd, (DWORD)OBJID_CLIENT, kIID_IAccessible, (void**)&pAgain)));
    EXPECT_EQ(static_cast<IAccessible*>(m_pAcc), pAgain);
    EXPECT_EQ(1, m_log.m_nMade);
    pAgain->Release();
    // A queued action whose window goes first never runs.
    ASSERT_EQ(S_OK, m_pAcc->accDoDefaultAction(Child(2)));
    ::DestroyWindow(m_hWnd);
    EXPECT_EQ(1, m_log.m_nDeleted);
    // Gives the queued action 200 ms to run; the log staying empty shows it was dropped.
    PumpPending(200);
    EXPECT_TRUE(m_log.m_actions.empty());
    BSTR bstr = NULL;
    VARIANT v;
    long n = 0;
    long x, y, cx, cy;
    IDispatch* pDisp = NULL;
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, m_pAcc->get_accName(Child(1), &bstr));
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, m_pAcc->get_accRole(Child(0), &v));
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, m_pAcc->get_accChildCount(&n));
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, m_pAcc->accLocation(&x, &y, &cx, &cy, Child(1)));
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, m_pAcc->accHitTest(105, 105, &v));
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, m_pAcc->accDoDefaultAction(Child(2)));
    EXPECT_EQ(CO_E_OBJNOTCONNECTED, m_pAcc->get_accParent(&pDisp));
    // The failed calls leave their out parameters untouched at NULL.
    EXPECT_TRUE(bstr == NULL && pDisp == NULL);
}

TEST(AccessProviderText, MnemonicMarks)
{
    struct CASE_t
    {
        const char* lpszText;
        const char* lpszName;
        const char* lpszKey;
    };
    // "&&" is a literal ampersand. A trailing "&" has no letter, so there is no key. In "&&&y" the
    // first pair gives "&" and the third mark makes y the key.
    const CASE_t cases[] = {{"&Open", "Open", "O"},       {"Save &As", "Save As", "A"}, {"R&&D &x", "R&D x", "x"},
                            {"plain", "plain", ""},       {"end&", "end", ""},         {"", "", ""},
                            {"&&&y", "&y", "y"}};
    for (const CASE_t& c : cases)
    {
        SCOPED_TRACE(c.lpszText);
        EXPECT_STREQ(c.lpszName, (LPCTSTR)CExtAccessProvider::stat_TextWithoutMnemonic(c.lpszText));
        EXPECT_STREQ(c.lpszKey, (LPCTSTR)CExtAccessProvider::stat_MnemonicOf(c.lpszText));
    }
}
} // namespace
