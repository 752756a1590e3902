// CPropertySheet and CPropertyPage over the system's property sheet.
#include <gtest/gtest.h>
#include "Framework.h"
#include "WndTestUtil.h"
#include "WndTestsRes.h"

namespace
{
// The page counts the sheet's calls into it, so a test can check which callbacks ran and how
// often.
class CTestPage : public CPropertyPage
{
public:
    CTestPage() : CPropertyPage(IDD_WND_PAGE) {}
    BOOL OnInitDialog() override
    {
        ++m_nInits;
        return CPropertyPage::OnInitDialog();
    }
    BOOL OnSetActive() override
    {
        ++m_nSetActive;
        return CPropertyPage::OnSetActive();
    }
    BOOL OnApply() override
    {
        ++m_nApply;
        return CPropertyPage::OnApply();
    }
    // OnReset only counts the call and does not call the base class.
    void OnReset() override { ++m_nReset; }
    int m_nInits = 0;
    int m_nSetActive = 0;
    int m_nApply = 0;
    int m_nReset = 0;
};
} // namespace

TEST(PropertySheets, DoModalEndsWithOkOrCancel)
{
    struct Case
    {
        int nButton;
        INT_PTR nExpected;
    } cases[] = { { PSBTN_OK, IDOK }, { PSBTN_CANCEL, IDCANCEL } };
    for (const Case& c : cases)
    {
        CTestPage page;
        CPropertySheet sheet("Sheet");
        sheet.AddPage(&page);
        EXPECT_EQ(1, sheet.GetPageCount());
        HWND hWndPageSeen = NULL;
        // The call records the page handle while the sheet and its page exist, then presses the
        // button that closes the sheet.
        CDeferredCall press([&] {
            hWndPageSeen = page.m_hWnd;
            sheet.SendMessage(PSM_PRESSBUTTON, (WPARAM)c.nButton);
        });
        EXPECT_EQ(c.nExpected, sheet.DoModal()) << c.nButton;
        // The page object was attached to the page window the sheet made.
        EXPECT_NE(nullptr, hWndPageSeen);
        EXPECT_EQ(1, page.m_nInits);
        EXPECT_GE(page.m_nSetActive, 1);
        // Only OK applies the page, and only Cancel resets it, each exactly once.
        EXPECT_EQ(c.nButton == PSBTN_OK ? 1 : 0, page.m_nApply);
        EXPECT_EQ(c.nButton == PSBTN_CANCEL ? 1 : 0, page.m_nReset);
        // After DoModal both the sheet and the page are detached from their destroyed windows.
        EXPECT_EQ(nullptr, sheet.m_hWnd);
        EXPECT_EQ(nullptr, page.m_hWnd);
    }
}

TEST(PropertySheets, ModelessSheetAndItsActivePage)
{
    CTestPage first;
    CTestPage second;
    CPropertySheet sheet("Modeless");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    ASSERT_TRUE(sheet.Create());
    // A modeless sheet is kept in the permanent handle map as the object itself, not as a
    // temporary.
    EXPECT_EQ(&sheet, CWnd::FromHandlePermanent(sheet.m_hWnd));
    EXPECT_EQ(&first, sheet.GetActivePage());
    EXPECT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(1, sheet.GetActiveIndex());
    EXPECT_EQ(&second, CWnd::FromHandlePermanent(second.m_hWnd));
    // With two pages, index 2 is out of range and is refused.
    EXPECT_FALSE(sheet.SetActivePage(2));
    sheet.DestroyWindow();

    CPropertySheet empty("Empty");
    // A sheet with no pages fails DoModal with -1.
    EXPECT_EQ(-1, empty.DoModal());
}
