// The dialog tests run with an application object, because placement
// persistence goes through the application's profile. Its registry key is
// the tests' own and is removed before and after the run.
#include "DialogsTestSupport.h"

namespace
{
class CDialogsTestApp : public CWinApp
{
public:
    CDialogsTestApp() : CWinApp(dlgtest::kAppName) {}
};

CDialogsTestApp g_testApp;
} // namespace

int main(int argc, char** argv)
{
    AfxWinInit(::GetModuleHandleA(NULL), NULL, ::GetCommandLineA(), SW_SHOWNORMAL);
    dlgtest::DeleteTestKey();
    g_testApp.SetRegistryKey(dlgtest::kRegistryKey);
    ::testing::InitGoogleTest(&argc, argv);
    const int nResult = RUN_ALL_TESTS();
    dlgtest::DeleteTestKey();
    return nResult;
}
