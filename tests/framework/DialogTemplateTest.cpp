// CDialogTemplate: reading and rewriting the font of both template forms,
// sizes, and refusing damaged templates.
#include <gtest/gtest.h>
#include "Framework.h"
#include "WndTestsRes.h"
#include <vector>

namespace
{
// This copies m_dwTemplateSize bytes of the template's global block into a vector; when the block
// cannot be locked, for example a null handle, the vector stays empty.
std::vector<BYTE> stat_TemplateBytes(const CDialogTemplate& dlgTemplate)
{
    std::vector<BYTE> bytes;
    const BYTE* p = (const BYTE*)::GlobalLock(dlgTemplate.m_hTemplate);
    if (p != NULL)
    {
        bytes.assign(p, p + dlgTemplate.m_dwTemplateSize);
        ::GlobalUnlock(dlgTemplate.m_hTemplate);
    }
    return bytes;
}

// A dialog made from the template shows the font that is asked for and
// still has its controls with their texts.
void stat_ExpectUsableTemplate(CDialogTemplate& dlgTemplate, LPCTSTR lpszFace)
{
    CDialog dlg;
    // The dialog is built straight from the template in memory, so it checks the bytes that the
    // template holds now.
    ASSERT_TRUE(dlg.CreateIndirect(dlgTemplate.m_hTemplate));
    char szText[32] = {};
    ::GetDlgItemTextA(dlg.m_hWnd, IDOK, szText, sizeof(szText));
    EXPECT_STREQ("OK", szText);
    ::GetDlgItemTextA(dlg.m_hWnd, IDC_WND_LABEL, szText, sizeof(szText));
    EXPECT_STREQ("Label", szText);
    // WM_GETFONT returns the font that the dialog manager made from the face named in the
    // template.
    HFONT hFont = (HFONT)dlg.SendMessage(WM_GETFONT);
    LOGFONTA lf = {};
    ASSERT_TRUE(hFont != NULL && ::GetObjectA(hFont, sizeof(lf), &lf) != 0);
    EXPECT_STREQ(lpszFace, lf.lfFaceName);
    dlg.DestroyWindow();
}
} // namespace

// The three cases cover the extended form, the classic form, and a classic template without a
// font.
TEST(DialogTemplate, ReadsFontAndSizeOfBothForms)
{
    struct Case
    {
        UINT nID;
        BOOL bHasFont;
        const char* pszFace;
        WORD nSize;
        LONG cx, cy;
    } cases[] = {
        { IDD_WND_TEST, TRUE, "MS Shell Dlg", 8, 200, 100 },
        { IDD_WND_CLASSIC, TRUE, "MS Shell Dlg", 8, 160, 80 },
        { IDD_WND_NOFONT, FALSE, "", 0, 160, 80 },
    };
    for (const Case& c : cases)
    {
        CDialogTemplate dlgTemplate;
        ASSERT_TRUE(dlgTemplate.Load(c.nID)) << c.nID;
        // Only IDD_WND_TEST is in the extended form.
        EXPECT_EQ(c.nID == IDD_WND_TEST, CDialogTemplate::IsDialogEx((const DLGTEMPLATE*)stat_TemplateBytes(dlgTemplate).data()));
        CString strFace;
        // 99 is a sentinel: the no-font case expects GetFont to set the size to 0 rather than
        // leave it unchanged.
        WORD nSize = 99;
        EXPECT_EQ(c.bHasFont, dlgTemplate.GetFont(strFace, nSize)) << c.nID;
        EXPECT_EQ(c.bHasFont, dlgTemplate.HasFont()) << c.nID;
        EXPECT_STREQ(c.pszFace, strFace) << c.nID;
        EXPECT_EQ(c.nSize, nSize) << c.nID;
        SIZE size;
        // This size is the template's own cx and cy in dialog units, before any mapping to pixels.
        dlgTemplate.GetSizeInDialogUnits(&size);
        EXPECT_EQ(c.cx, size.cx) << c.nID;
        EXPECT_EQ(c.cy, size.cy) << c.nID;
    }
    CDialogTemplate missing;
    // Loading a missing resource fails and leaves no template handle.
    EXPECT_FALSE(missing.Load(IDD_WND_MISSING));
    EXPECT_EQ(nullptr, missing.m_hTemplate);
}

TEST(DialogTemplate, SetFontRewritesBothForms)
{
    // Both are classic forms; the no-font template has to gain font fields and the DS_SETFONT
    // style.
    for (UINT nID : { (UINT)IDD_WND_CLASSIC, (UINT)IDD_WND_NOFONT })
    {
        CDialogTemplate dlgTemplate;
        ASSERT_TRUE(dlgTemplate.Load(nID));
        ASSERT_TRUE(dlgTemplate.SetFont("Tahoma", 11)) << nID;
        CString strFace;
        WORD nSize = 0;
        ASSERT_TRUE(dlgTemplate.GetFont(strFace, nSize)) << nID;
        EXPECT_STREQ("Tahoma", strFace);
        EXPECT_EQ(11, nSize);
        DWORD dwStyle;
        ::memcpy(&dwStyle, stat_TemplateBytes(dlgTemplate).data(), sizeof(dwStyle));
        EXPECT_TRUE(dwStyle & DS_SETFONT);
        // The controls must still read back correctly, which shows that the items after the
        // rewritten font were moved intact.
        stat_ExpectUsableTemplate(dlgTemplate, "Tahoma");
    }
}

TEST(DialogTemplate, SetFontKeepsTheExtendedFormAndItsControls)
{
    CDialogTemplate dlgTemplate;
    ASSERT_TRUE(dlgTemplate.Load(IDD_WND_TEST));
    const DWORD dwSizeBefore = dlgTemplate.m_dwTemplateSize;
    ASSERT_TRUE(dlgTemplate.SetFont("A much longer face name", 9));
    // A longer face name has to grow the template.
    EXPECT_GT(dlgTemplate.m_dwTemplateSize, dwSizeBefore);
    std::vector<BYTE> bytes = stat_TemplateBytes(dlgTemplate);
    EXPECT_TRUE(CDialogTemplate::IsDialogEx((const DLGTEMPLATE*)bytes.data()));
    // Walking the rewritten bytes must give exactly the stored size, so the header and items stay
    // consistent.
    EXPECT_EQ(dlgTemplate.m_dwTemplateSize, CDialogTemplate::GetTemplateSize((const DLGTEMPLATE*)bytes.data()));

    // Back to a short name: the items still follow at a DWORD boundary.
    ASSERT_TRUE(dlgTemplate.SetFont("Arial", 8));
    CDialog dlg;
    // The controls found below show that the items were moved back correctly when the face name
    // got shorter.
    ASSERT_TRUE(dlg.CreateIndirect(dlgTemplate.m_hTemplate));
    EXPECT_NE(nullptr, ::GetDlgItem(dlg.m_hWnd, IDC_WND_EDIT));
    EXPECT_NE(nullptr, ::GetDlgItem(dlg.m_hWnd, IDC_WND_COMBO));
    EXPECT_NE(nullptr, ::GetDlgItem(dlg.m_hWnd, IDCANCEL));
    dlg.DestroyWindow();
}

TEST(DialogTemplate, SizeInPixelsMatchesTheDialogManager)
{
    CDialogTemplate dlgTemplate;
    ASSERT_TRUE(dlgTemplate.Load(IDD_WND_TEST));
    SIZE sizePixels;
    // IDD_WND_TEST is 200x100 dialog units, the same rectangle that is mapped below.
    dlgTemplate.GetSizeInPixels(&sizePixels);

    CDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_WND_TEST));
    CRect rect(0, 0, 200, 100);
    dlg.MapDialogRect(&rect);
    EXPECT_EQ(rect.Width(), sizePixels.cx);
    EXPECT_EQ(rect.Height(), sizePixels.cy);
    CRect rcClient;
    dlg.GetClientRect(&rcClient);
    // The template's size describes the client area, so the client rectangle matches the pixel
    // size.
    EXPECT_EQ(rcClient.Size(), CSize(sizePixels));
    dlg.DestroyWindow();
}

TEST(DialogTemplate, DamagedTemplatesAreRefused)
{
    CDialogTemplate good;
    ASSERT_TRUE(good.Load(IDD_WND_TEST));
    std::vector<BYTE> bytes = stat_TemplateBytes(good);
    const DLGTEMPLATE* pTemplate = (const DLGTEMPLATE*)bytes.data();

    // Cut anywhere before the end: never a whole template.
    for (UINT cb : { 0u, 10u, 30u, (UINT)bytes.size() / 2, (UINT)bytes.size() - 1 })
    {
        CDialogTemplate cut;
        // Every length short of the full size is refused, and the size walk returns 0 for it.
        EXPECT_FALSE(cut.SetTemplate(pTemplate, cb)) << cb;
        EXPECT_EQ(0u, CDialogTemplate::GetTemplateSize(pTemplate, cb)) << cb;
    }
    // A title that never ends within the data.
    std::vector<BYTE> endless(bytes.begin(), bytes.begin() + 26);
    // The first 26 bytes are the fixed header of the extended form, followed by empty menu and
    // class words.
    endless.insert(endless.end(), { 0, 0, 0, 0 });  // no menu, no class
    for (int i = 0; i < 20; ++i)
        endless.insert(endless.end(), { 'x', 0 });
    CDialogTemplate unterminated;
    EXPECT_FALSE(unterminated.SetTemplate((const DLGTEMPLATE*)endless.data(), (UINT)endless.size()));
    // After SetTemplate has failed there is no template, so SetFont has nothing to rewrite.
    EXPECT_FALSE(unterminated.SetFont("Arial", 8));

    CDialogTemplate whole;
    EXPECT_TRUE(whole.SetTemplate(pTemplate, (UINT)bytes.size()));
    // An empty global block is no template either.
    HGLOBAL hEmpty = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4);
    CDialogTemplate fromEmpty(hEmpty);
    EXPECT_EQ(nullptr, fromEmpty.m_hTemplate);
    ::GlobalFree(hEmpty);
}

TEST(DialogTemplate, TemplateWithoutFontGetsTheSystemDialogFont)
{
    // The framework's rule when a dialog is created from such a template.
    CDialog dlg;
    // The template names no font, and the test checks that the dialog uses the face that
    // GetSystemFont reports.
    ASSERT_TRUE(dlg.Create(IDD_WND_NOFONT));
    HFONT hFont = (HFONT)dlg.SendMessage(WM_GETFONT);
    ASSERT_NE(nullptr, hFont);
    CString strFace;
    WORD nSize;
    ASSERT_TRUE(CDialogTemplate::GetSystemFont(strFace, nSize));
    LOGFONTA lf = {};
    ::GetObjectA(hFont, sizeof(lf), &lf);
    EXPECT_STREQ(strFace, lf.lfFaceName);
    dlg.DestroyWindow();
}
