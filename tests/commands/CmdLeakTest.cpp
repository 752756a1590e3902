// Leak checks of the command icons and the toolbar imports: icons made from
// icon handles, bitmaps and the made-up check mark, radio bullet and blank
// pictures, the icon and bitmap handles extracted from icons, and both
// toolbar imports, including an import that an exception interrupts. The
// toolbar resource import fills the handle table (GdiLeak.h); the paths
// that go through the window server are too slow for that and count the
// live GDI objects instead.
#include "CmdManagerTestsRes.h"
#include "CmdTestSupport.h"
#include "GdiLeak.h"
#include "commands/CmdProfile.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
// A profile whose command factory runs out of memory after a number of
// commands, as a derived profile's may.
class CFailingProfile : public CExtCmdProfile
{
public:
    explicit CFailingProfile(int nGood) : m_nGood(nGood) {}
    CExtCmdItem* CloneCommand(const CExtCmdItem& templ) override
    {
        if (m_nGood-- <= 0)
            AfxThrowMemoryException();
        return CExtCmdProfile::CloneCommand(templ);
    }

private:
    int m_nGood;
};

// The counting check sees one object left behind per cycle.
TEST(CmdLeaks, CountingCheckCatchesOneObjectPerCycle)
{
    std::vector<HBRUSH> leaked;
    EXPECT_FALSE(RunsWithoutGdiObjectGrowth([&] {
        leaked.push_back(::CreateSolidBrush(RGB(1, 2, 3)));
        return leaked.back() != NULL;
    }, 50));
    for (HBRUSH hBrush : leaked)
        ::DeleteObject(hBrush);
}

// Reading an icon handle (both ways) and extracting one.
TEST(CmdLeaks, IconsFromAndToIconHandles)
{
    // The icon's own bitmaps are made once; each cycle makes an icon of them.
    HBITMAP hColor = MakeBitmap32(4, 4, [](int x, int) { return Bgra{0, 0, 255, (BYTE)(x == 0 ? 0 : 255)}; });
    HBITMAP hMask = ::CreateBitmap(4, 4, 1, 1, NULL);
    ASSERT_TRUE(hColor != NULL && hMask != NULL);
    EXPECT_TRUE(RunsWithoutGdiObjectGrowth([&] {
            bool bOk = true;
            for (bool bPlain : {false, true})
            {
                ICONINFO ii = {TRUE, 0, 0, hMask, hColor};
                HICON hIcon = ::CreateIconIndirect(&ii);
                CExtCmdIcon icon;
                icon.AssignFromHICON(hIcon, false, bPlain); // destroys the handle
                bOk = bOk && hIcon != NULL && !icon.IsEmpty();
                HICON hExtracted = icon.ExtractHICON();
                bOk = bOk && hExtracted != NULL;
                if (hExtracted != NULL)
                    ::DestroyIcon(hExtracted);
            }
            return bOk;
        }));
    ::DeleteObject(hColor);
    ::DeleteObject(hMask);
}

// Reading bitmaps, the made-up pictures, and extracting a bitmap.
TEST(CmdLeaks, IconsFromBitmapsAndMadeUpPictures)
{
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrent();
    EXPECT_TRUE(RunsWithoutGdiObjectGrowth([&] {
            CExtCmdIcon fromBitmap;
            const RECT rcPart = {1, 1, 3, 3};
            bool bOk = fromBitmap.AssignFromHBITMAP(MakeBitmap24(4, 4, [](int, int) { return RGB(255, 0, 255); }),
                                                    RGB(255, 0, 255), &rcPart, false);
            CExtCmdIcon check, radio, blank;
            bOk = bOk && check.CreateCheckMarkIcon(pPM, (COLORREF)-1, (COLORREF)-1, 8, 8) &&
                  radio.CreateRadioBulletIcon(pPM, (COLORREF)-1, (COLORREF)-1, 8, 8) &&
                  blank.CreateBlank(pPM, (COLORREF)-1, 8, 8);
            HBITMAP hExtracted = NULL;
            COLORREF clrBack = 0;
            bOk = bOk && check.ExtractHBITMAP(hExtracted, clrBack);
            if (hExtracted != NULL)
                ::DeleteObject(hExtracted);
            return bOk;
        }));
}

// The toolbar resource import, also interrupted by an exception: the
// exception goes on, the toolbar bitmap does not stay behind.
TEST(CmdLeaks, ToolbarResourceImport)
{
    EXPECT_TRUE(RunsWithoutGdiLeak(
        [&] {
            CExtCmdProfile profile;
            bool bOk = profile.ImportToolbarResource(IDR_CMDMGRTEST_TOOLBAR, false, false) &&
                       profile.GetCommandIcon(ID_CMDMGRTEST_TB_BLUE) != NULL;
            CFailingProfile failing(1);
            try
            {
                failing.ImportToolbarResource(IDR_CMDMGRTEST_TOOLBAR, false, false);
                bOk = false;
            }
            catch (CMemoryException* pException)
            {
                pException->Delete();
            }
            return bOk;
        }));
}

TEST(CmdLeaks, ToolbarControlImport)
{
    ::InitCommonControls();
    HWND hParent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, NULL, NULL, NULL, NULL);
    HWND hToolbar = ::CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD | TBSTYLE_FLAT, 0, 0, 100, 30, hParent,
                                      (HMENU)1, ::GetModuleHandleA(NULL), NULL);
    ASSERT_NE(nullptr, hToolbar);
    ::SendMessageA(hToolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    HIMAGELIST hImages = ::ImageList_Create(8, 8, ILC_COLOR24 | ILC_MASK, 1, 0);
    HBITMAP hImage = MakeBitmap24(8, 8, [](int, int) { return RGB(0, 255, 0); });
    ::ImageList_Add(hImages, hImage, NULL);
    ::DeleteObject(hImage);
    ::SendMessageA(hToolbar, TB_SETIMAGELIST, 0, (LPARAM)hImages);
    TBBUTTON button = {};
    button.idCommand = 600;
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = BTNS_BUTTON;
    button.iString = -1;
    ASSERT_TRUE(::SendMessageA(hToolbar, TB_ADDBUTTONSA, 1, (LPARAM)&button));
    EXPECT_TRUE(RunsWithoutGdiObjectGrowth([&] {
        CExtCmdProfile profile;
        return profile.ImportToolbarControl(hToolbar, false, false) && profile.GetCommandIcon(600) != NULL;
    }));
    ::DestroyWindow(hParent);
    ::ImageList_Destroy(hImages);
}
} // namespace
