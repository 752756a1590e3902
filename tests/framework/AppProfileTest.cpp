// The application object: its profile in the registry, its message loop and
// idle processing, and the absence of one.
#include <gtest/gtest.h>
#include "Framework.h"
#include "WndTestUtil.h"
#include <cstring>
#include <string>

namespace
{
// Registry key name passed to SetRegistryKey. With the profile name "Profile" from SetUp, values
// for "Section" land under kSectionPath, which the tests open directly.
const char kRegistryKey[] = "QuarvelFrameworkTests";
const char kSectionPath[] = "Software\\QuarvelFrameworkTests\\Profile\\Section";

class AppProfileTest : public ::testing::Test
{
protected:
    // Starts each test from an empty key tree, so values left by an earlier run cannot satisfy a
    // read. SetRegistryKey sets the profile name to a heap copy of the application name, which is
    // then freed and replaced by a _strdup copy of "Profile".
    void SetUp() override
    {
        ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\QuarvelFrameworkTests");
        m_app.SetRegistryKey(kRegistryKey);
        // As the application does: its own copy of the profile name.
        ::free((void*)m_app.m_pszProfileName);
        m_app.m_pszProfileName = ::_strdup("Profile");
    }
    // Removes the whole tree again, so nothing the tests wrote stays under HKEY_CURRENT_USER.
    void TearDown() override { ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\QuarvelFrameworkTests"); }

    // Writes a raw value where the profile keeps Section/lpszEntry.
    void WriteRaw(LPCSTR lpszEntry, DWORD dwType, const void* pData, DWORD cb)
    {
        HKEY hKey = NULL;
        // ASSERT_EQ inside this void helper only leaves WriteRaw; the calling test goes on, and
        // its next read then sees the default.
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, kSectionPath, 0, NULL, 0, KEY_WRITE, NULL,
                                                   &hKey, NULL));
        ::RegSetValueExA(hKey, lpszEntry, 0, dwType, (const BYTE*)pData, cb);
        ::RegCloseKey(hKey);
    }
    // TRUE when the section's key can be opened; this checks the deletion of a whole section
    // without going through the profile calls.
    BOOL SectionExists()
    {
        HKEY hKey = NULL;
        if (::RegOpenKeyExA(HKEY_CURRENT_USER, kSectionPath, 0, KEY_READ, &hKey) != ERROR_SUCCESS)
            return FALSE;
        ::RegCloseKey(hKey);
        return TRUE;
    }

    CWndTestApp m_app;
};
} // namespace

// Constructing an application object makes it what AfxGetApp and AfxGetThread return, and
// destroying it clears that again, so there is none before or after the inner block.
TEST(AppObject, NoApplicationObjectMeansNull)
{
    EXPECT_EQ(nullptr, AfxGetApp());
    EXPECT_EQ(nullptr, AfxGetThread());
    EXPECT_EQ(nullptr, AfxGetMainWnd());
    {
        CWndTestApp app;
        EXPECT_EQ(&app, AfxGetApp());
        EXPECT_EQ(&app, AfxGetThread());
        EXPECT_STREQ("QuarvelWndTests", app.m_pszAppName);
        EXPECT_STREQ("framework_tests", app.m_pszExeName);
    }
    EXPECT_EQ(nullptr, AfxGetApp());
}

// The profile name is a separate copy equal to the application name (the pointers differ), which
// is what lets SetUp free it without touching m_pszAppName.
TEST(AppObject, SetRegistryKeyCopiesTheApplicationName)
{
    CWndTestApp app;
    app.SetRegistryKey("SomeCompany");
    EXPECT_STREQ("SomeCompany", app.m_pszRegistryKey);
    ASSERT_NE(nullptr, app.m_pszProfileName);
    EXPECT_STREQ(app.m_pszAppName, app.m_pszProfileName);
    EXPECT_NE(app.m_pszAppName, app.m_pszProfileName);
}

TEST_F(AppProfileTest, ValuesAreWrittenToTheRegistryAndReadBack)
{
    EXPECT_TRUE(m_app.WriteProfileString("Section", "Text", "100,80,580,406,1,0"));
    EXPECT_TRUE(m_app.WriteProfileInt("Section", "Number", -17));
    BYTE data[] = { 0, 1, 2, 0xFE, 0xFF };
    EXPECT_TRUE(m_app.WriteProfileBinary("Section", "Bytes", data, sizeof(data)));

    EXPECT_STREQ("100,80,580,406,1,0", m_app.GetProfileString("Section", "Text"));
    // -17 comes back through GetProfileInt's UINT result as its bit pattern, not as the default 5.
    EXPECT_EQ((UINT)-17, m_app.GetProfileInt("Section", "Number", 5));
    LPBYTE pRead = NULL;
    UINT nRead = 0;
    // GetProfileBinary allocates the buffer it returns; the test releases it with delete[].
    ASSERT_TRUE(m_app.GetProfileBinary("Section", "Bytes", &pRead, &nRead));
    ASSERT_EQ(sizeof(data), nRead);
    EXPECT_EQ(0, ::memcmp(data, pRead, nRead));
    delete[] pRead;

    // The value is where the profile says: Software\<key>\<profile>\<section>.
    HKEY hKey = NULL;
    // Opening kSectionPath directly checks where the value was stored rather than trusting the
    // read-back.
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_USER, kSectionPath, 0, KEY_READ, &hKey));
    char szValue[64] = {};
    DWORD cb = sizeof(szValue);
    DWORD dwType = 0;
    EXPECT_EQ(ERROR_SUCCESS, ::RegQueryValueExA(hKey, "Text", NULL, &dwType, (BYTE*)szValue, &cb));
    EXPECT_EQ((DWORD)REG_SZ, dwType);
    EXPECT_STREQ("100,80,580,406,1,0", szValue);
    ::RegCloseKey(hKey);
}

TEST_F(AppProfileTest, MissingOrMistypedValuesGiveTheDefault)
{
    EXPECT_STREQ("", m_app.GetProfileString("Section", "Missing"));
    EXPECT_STREQ("fallback", m_app.GetProfileString("Section", "Missing", "fallback"));
    EXPECT_EQ(5u, m_app.GetProfileInt("Section", "Missing", 5));

    m_app.WriteProfileString("Section", "Text", "12");
    m_app.WriteProfileInt("Section", "Number", 12);
    // Each getter checks the stored type: the string "12" is not parsed as an int, a DWORD is not
    // turned into text, and reading binary from a string fails.
    EXPECT_EQ(5u, m_app.GetProfileInt("Section", "Text", 5));
    EXPECT_STREQ("dflt", m_app.GetProfileString("Section", "Number", "dflt"));
    // The out-parameters are primed with junk, so the test shows that a failed GetProfileBinary
    // resets them to NULL and 0.
    LPBYTE pRead = (LPBYTE)1;
    UINT nRead = 9;
    EXPECT_FALSE(m_app.GetProfileBinary("Section", "Text", &pRead, &nRead));
    EXPECT_EQ(nullptr, pRead);
    EXPECT_EQ(0u, nRead);

    // A DWORD stored with the wrong length and text without its terminator.
    BYTE shortDword[2] = { 1, 2 };
    WriteRaw("ShortNumber", REG_DWORD, shortDword, sizeof(shortDword));
    // A 2-byte REG_DWORD is rejected by its length and gives the default.
    EXPECT_EQ(5u, m_app.GetProfileInt("Section", "ShortNumber", 5));
    // Three bytes without a terminator still read as "abc"; six bytes with a zero inside read only
    // up to that zero.
    WriteRaw("Unterminated", REG_SZ, "abc", 3);
    EXPECT_STREQ("abc", m_app.GetProfileString("Section", "Unterminated"));
    WriteRaw("Embedded", REG_SZ, "ab\0cd", 6);
    EXPECT_STREQ("ab", m_app.GetProfileString("Section", "Embedded"));
}

TEST_F(AppProfileTest, NullValueRemovesTheEntryAndNullEntryTheSection)
{
    m_app.WriteProfileString("Section", "A", "1");
    m_app.WriteProfileString("Section", "B", "2");
    // A NULL value deletes just that entry and leaves "B" in place.
    EXPECT_TRUE(m_app.WriteProfileString("Section", "A", NULL));
    EXPECT_STREQ("gone", m_app.GetProfileString("Section", "A", "gone"));
    EXPECT_STREQ("2", m_app.GetProfileString("Section", "B"));

    // A NULL entry deletes the whole section key; doing it again on the missing key still reports
    // success.
    EXPECT_TRUE(m_app.WriteProfileString("Section", NULL, NULL));
    EXPECT_FALSE(SectionExists());
    // Removing what is not there is no failure.
    EXPECT_TRUE(m_app.WriteProfileString("Section", NULL, NULL));
}

TEST_F(AppProfileTest, ProfileNeedsARegistryKeyAndASection)
{
    // Empty or NULL section names fail on write and give the default on read; GetSectionKey
    // refuses an empty name.
    EXPECT_FALSE(m_app.WriteProfileString("", "Entry", "x"));
    EXPECT_FALSE(m_app.WriteProfileString(NULL, "Entry", "x"));
    EXPECT_STREQ("d", m_app.GetProfileString(NULL, "Entry", "d"));
    EXPECT_EQ(nullptr, m_app.GetSectionKey(""));
    // GetAppRegistryKey hands out an open key that the caller must close.
    HKEY hKey = m_app.GetAppRegistryKey();
    ASSERT_NE(nullptr, hKey);
    ::RegCloseKey(hKey);

    // With an empty registry key there is no application key, so any profile write fails.
    CWndTestApp noKey;
    ::free((void*)noKey.m_pszRegistryKey);
    noKey.m_pszRegistryKey = ::_strdup("");
    EXPECT_EQ(nullptr, noKey.GetAppRegistryKey());
    EXPECT_FALSE(noKey.WriteProfileInt("Section", "Entry", 1));
}

// ---------------------------------------------------------------------------
// The message loop

namespace
{
// Counts WM_APP + 30 both in pre-translation and in the message map. Returning TRUE from
// PreTranslateMessage keeps the message from ever reaching OnApp30.
class CMainWnd : public CWnd
{
public:
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        if (pMsg->message == WM_APP + 30)
        {
            ++m_nTranslated;
            return TRUE;  // consumed: never dispatched
        }
        return FALSE;
    }
    LRESULT OnApp30(WPARAM, LPARAM)
    {
        ++m_nDispatched;
        return 0;
    }
    int m_nTranslated = 0;
    int m_nDispatched = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMainWnd, CWnd)
    ON_MESSAGE(WM_APP + 30, OnApp30)
END_MESSAGE_MAP()
} // namespace

// The deferred WM_CLOSE destroys the main window, which ends Run with 0, clears m_hWnd and
// m_pMainWnd, and leaves no WM_QUIT queued. m_nMaxIdleCount of at least 1 is the test's sign that
// idle processing ran.
TEST(AppRun, RunPreTranslatesIdlesAndEndsWhenTheMainWindowGoes)
{
    CWndTestApp app;
    CMainWnd main;
    ASSERT_TRUE(CreateTestPopup(main));
    CWnd child;
    ASSERT_TRUE(child.Create(NULL, "", WS_VISIBLE, CRect(0, 0, 20, 20), &main, 1));
    app.m_pMainWnd = &main;

    // A message for the child reaches the main window's pre-translation.
    child.PostMessage(WM_APP + 30);
    CDeferredCall close([&main] { main.PostMessage(WM_CLOSE); }, 50);
    EXPECT_EQ(0, app.Run());

    EXPECT_EQ(1, main.m_nTranslated);
    EXPECT_EQ(0, main.m_nDispatched);
    EXPECT_EQ(nullptr, main.m_hWnd);
    EXPECT_EQ(nullptr, app.m_pMainWnd);
    EXPECT_GE(app.m_nMaxIdleCount, 1);
    EXPECT_FALSE(app.IsRunLoopActive());
    // The loop took its WM_QUIT: nothing is left to end another loop.
    MSG msg;
    EXPECT_FALSE(::PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

// A WM_QUIT already queued ends Run at once with its code 3. The window is then unhooked from the
// app and destroyed by the test itself.
TEST(AppRun, QuitCodeBecomesTheExitCode)
{
    CWndTestApp app;
    CWnd main;
    ASSERT_TRUE(CreateTestPopup(main));
    app.m_pMainWnd = &main;
    ::PostQuitMessage(3);
    EXPECT_EQ(3, app.Run());
    app.m_pMainWnd = NULL;
    main.DestroyWindow();
}
