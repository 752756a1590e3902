// CWinThread and CWinApp: the message loop, idle processing and the
// application's names.
#include "WinApp.h"
#include <cstdlib>
#include <cstring>

// Defined in AppMain.cpp next to WinMain: calling it from the application's
// constructor makes the linker take WinMain into every program that has an
// application object, and into no other.
void AFXAPI AfxLinkAppMain();

namespace
{
// The first CWinApp constructed registers itself here, and AfxGetApp and AfxGetAppName read it.
// The destructor clears it only when it is that same object.
CWinApp* g_pApp = NULL;

LPTSTR stat_Dup(LPCTSTR lpsz)
{
    // _strdup makes each name a malloc block, which the destructor frees; NULL stays NULL.
    return lpsz != NULL ? ::_strdup(lpsz) : NULL;
}
} // namespace

CWinApp* AFXAPI AfxGetApp()
{
    return g_pApp;
}

CWinThread* AFXAPI AfxGetThread()
{
    return AfxGetThreadState()->m_pCurrentWinThread;
}

CWnd* AFXAPI AfxGetMainWnd()
{
    CWinThread* pThread = AfxGetThread();
    return pThread != NULL ? pThread->GetMainWnd() : NULL;
}

LPCTSTR AFXAPI AfxGetAppName()
{
    return g_pApp != NULL ? g_pApp->m_pszAppName : NULL;
}

void AFXAPI AfxPostQuitMessage(int nExitCode)
{
    ::PostQuitMessage(nExitCode);
}

void AFXAPI AfxEnableControlContainer()
{
}

int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT)
{
    CWnd* pMainWnd = AfxGetMainWnd();
    HWND hWndOwner = pMainWnd != NULL ? pMainWnd->m_hWnd : NULL;
    if (hWndOwner != NULL)
        hWndOwner = ::GetLastActivePopup(hWndOwner);
    LPCTSTR lpszCaption = AfxGetAppName();
    return ::MessageBoxA(hWndOwner, lpszText, lpszCaption != NULL ? lpszCaption : "", nType);
}

int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString strPrompt;
    strPrompt.LoadString(nIDPrompt);
    // The default help ID (UINT)-1 is replaced by the prompt's own string ID.
    return AfxMessageBox(strPrompt, nType, nIDHelp == (UINT)-1 ? nIDPrompt : nIDHelp);
}

// ---------------------------------------------------------------------------
// CWinThread

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::CWinThread()
    : m_pMainWnd(NULL), m_pActiveWnd(NULL), m_bAutoDelete(TRUE), m_hThread(NULL),
      m_nThreadID(::GetCurrentThreadId()), m_bRunLoopActive(FALSE), m_nExitCode(0)
{
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    // Only the first CWinThread constructed on a thread becomes that thread's current thread
    // object; later ones leave it in place.
    if (pState->m_pCurrentWinThread == NULL)
        pState->m_pCurrentWinThread = this;
}

CWinThread::~CWinThread()
{
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (pState->m_pCurrentWinThread == this)
        pState->m_pCurrentWinThread = NULL;
}

CWnd* CWinThread::GetMainWnd()
{
    return m_pMainWnd;
}

BOOL CWinThread::InitInstance()
{
    return FALSE;
}

int CWinThread::ExitInstance()
{
    return m_nExitCode;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    return AfxInternalIsIdleMessage(pMsg);
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    // Messages without a target window, such as thread messages, are never pretranslated.
    if (pMsg == NULL || pMsg->hwnd == NULL)
        return FALSE;
    CWnd* pMainWnd = GetMainWnd();
    if (CWnd::WalkPreTranslateTree(AfxGetSafeHwnd(pMainWnd), pMsg))
        return TRUE;
    // A last chance for the main window at the messages of other top-level
    // windows (modeless dialogs and the like).
    if (pMainWnd != NULL && pMainWnd->m_hWnd != NULL)
    {
        // Only windows that have a framework object count here. A message whose top-level parent
        // is the main window was already offered by the walk above.
        CWnd* pWnd = CWnd::FromHandle(pMsg->hwnd);
        if (pWnd != NULL && pWnd->GetTopLevelParent() != pMainWnd)
            return pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

BOOL CWinThread::PumpMessage()
{
    MSG& msg = AfxGetThreadState()->m_msgCur;
    // 0: WM_QUIT; -1: the call failed, which must not spin either.
    BOOL bRet = ::GetMessageA(&msg, NULL, 0, 0);
    if (bRet <= 0)
    {
        // A WM_QUIT records its wParam: PostQuitMessage(3) gives an exit code of 3. A failed call
        // records -1.
        m_nExitCode = bRet == 0 ? (int)msg.wParam : -1;
        return FALSE;
    }
    // WM_KICKIDLE only wakes the loop for idle work and is never dispatched.
    if (msg.message != WM_KICKIDLE && !PreTranslateMessage(&msg))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return TRUE;
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    // After each emptying of the queue, Run calls this with 0 and then 1. Call 0 updates the
    // command UI and asks for another call. Call 1 frees the temporary objects and ends idle
    // processing, unless a message arrives first.
    if (lCount <= 0)
    {
        // Let the main window and its children bring their command UI up to date.
        CWnd* pMainWnd = GetMainWnd();
        if (pMainWnd != NULL && pMainWnd->m_hWnd != NULL && pMainWnd->IsWindowVisible())
        {
            // The main window receives the update directly through its window procedure, and its
            // descendants then receive it by sending.
            AfxCallWndProc(pMainWnd, pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, (WPARAM)TRUE, 0);
            pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, (WPARAM)TRUE, 0, TRUE, TRUE);
        }
        return TRUE;
    }
    AfxDeleteTempObjects();
    return FALSE;
}

int CWinThread::Run()
{
    MSG& msg = AfxGetThreadState()->m_msgCur;
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    m_bRunLoopActive = TRUE;
    for (;;)
    {
        // PM_NOREMOVE only looks at the queue, so PumpMessage still gets the message. Idle calls
        // run only while the queue is empty, and they stop once OnIdle answers FALSE.
        while (bIdle && !::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE))
        {
            if (!OnIdle(lIdleCount++))
                bIdle = FALSE;
        }
        do
        {
            if (!PumpMessage())
            {
                m_bRunLoopActive = FALSE;
                return ExitInstance();
            }
            // Only messages that IsIdleMessage accepts restart idle processing at count 0. Other
            // messages leave bIdle as it was, so finished idle work is not repeated.
            if (IsIdleMessage(&msg))
            {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE));
    }
}

// ---------------------------------------------------------------------------
// CWinApp

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCTSTR lpszAppName)
    : m_pszAppName(NULL), m_pszExeName(NULL), m_pszHelpFilePath(NULL), m_pszRegistryKey(NULL),
      m_pszProfileName(NULL), m_hInstance(NULL), m_lpCmdLine(NULL), m_nCmdShow(SW_SHOWNORMAL)
{
    AfxLinkAppMain();
    if (g_pApp == NULL)
        g_pApp = this;
    SetCurrentNames(lpszAppName);
}

CWinApp::~CWinApp()
{
    ::free((void*)m_pszAppName);
    ::free((void*)m_pszExeName);
    ::free((void*)m_pszHelpFilePath);
    ::free((void*)m_pszRegistryKey);
    ::free((void*)m_pszProfileName);
    if (g_pApp == this)
        g_pApp = NULL;
}

void CWinApp::SetCurrentNames(LPCTSTR lpszAppName)
{
    m_hInstance = AfxGetInstanceHandle();

    char szModule[MAX_PATH + 1] = {};
    DWORD nLen = ::GetModuleFileNameA(m_hInstance, szModule, MAX_PATH);
    // A truncated module path is not relied on to be terminated, so the end is written explicitly;
    // the buffer keeps one spare char for that.
    szModule[nLen < MAX_PATH ? nLen : MAX_PATH] = '\0';
    const char* pszFile = szModule;
    // The file name starts after the last backslash, slash or colon: C:\Tools\Editor.exe gives
    // Editor.exe.
    for (const char* p = szModule; *p != '\0'; ++p)
        if (*p == '\\' || *p == '/' || *p == ':')
            pszFile = p + 1;
    CString strExe(pszFile);
    int nDot = strExe.ReverseFind('.');
    // Requiring nDot > 0 keeps a name that begins with its only dot whole. Editor.exe becomes
    // Editor, and archive.tar.gz becomes archive.tar.
    if (nDot > 0)
        strExe = strExe.Left(nDot);
    if (strExe.IsEmpty())
        strExe = "App";

    ::free((void*)m_pszExeName);
    m_pszExeName = stat_Dup(strExe);

    CString strAppName(lpszAppName);
    if (strAppName.IsEmpty())
    {
        CString strTitle;
        // A title string that loads but is empty also falls back to the executable's name.
        if (strTitle.LoadString(m_hInstance, AFX_IDS_APP_TITLE) && !strTitle.IsEmpty())
            strAppName = strTitle;
        else
            strAppName = strExe;
    }
    ::free((void*)m_pszAppName);
    m_pszAppName = stat_Dup(strAppName);

    // Until SetRegistryKey the profile is the .INI file of the executable.
    if (m_pszProfileName == NULL)
        m_pszProfileName = stat_Dup(strExe + ".INI");
}

BOOL CWinApp::InitApplication()
{
    return TRUE;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return CWinThread::ExitInstance();
}

int CWinApp::Run()
{
    // Without a main window nothing would ever end the loop.
    if (m_pMainWnd == NULL)
        AfxPostQuitMessage(0);
    return CWinThread::Run();
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    return CWinThread::OnIdle(lCount);
}

void CWinApp::OnHelp()
{
    WinHelp(0, HELP_CONTEXT);
}

void CWinApp::WinHelp(DWORD_PTR, UINT)
{
}

HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const
{
    return ::LoadIconA(AfxGetResourceHandle(), lpszResourceName);
}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
}

HICON CWinApp::LoadStandardIcon(LPCTSTR lpszIconName) const
{
    // A NULL instance loads one of the system's predefined icons, such as IDI_APPLICATION.
    return ::LoadIconA(NULL, lpszIconName);
}

HCURSOR CWinApp::LoadCursor(LPCTSTR lpszResourceName) const
{
    return ::LoadCursorA(AfxGetResourceHandle(), lpszResourceName);
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const
{
    return ::LoadCursorA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
}

HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const
{
    return ::LoadCursorA(NULL, lpszCursorName);
}

// ---------------------------------------------------------------------------
// Start-up

BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE, LPTSTR lpCmdLine, int nCmdShow)
{
    // The module handle is recorded globally. The application object, when there is one, then
    // takes WinMain's instance, command line and show state, replacing the instance
    // SetCurrentNames stored.
    AfxSetInstanceHandle(hInstance);
    CWinApp* pApp = AfxGetApp();
    if (pApp != NULL)
    {
        pApp->m_hInstance = hInstance;
        pApp->m_lpCmdLine = lpCmdLine;
        pApp->m_nCmdShow = nCmdShow;
    }
    return TRUE;
}

void AFXAPI AfxWinTerm()
{
    AfxDeleteTempObjects();
}

int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow)
{
    int nReturnCode = -1;
    CWinThread* pThread = AfxGetThread();
    CWinApp* pApp = AfxGetApp();
    // Without a thread object on this thread, the program ends with -1 before any initialisation.
    if (pThread == NULL || !AfxWinInit(hInstance, hPrevInstance, lpCmdLine, nCmdShow))
        return nReturnCode;
    if (pApp != NULL && !pApp->InitApplication())
    {
        AfxWinTerm();
        return nReturnCode;
    }
    // A FALSE from InitInstance skips Run, but ExitInstance still supplies the return code. With
    // the default ExitInstance, that code is m_nExitCode, which is 0 unless set.
    if (!pThread->InitInstance())
    {
        // No message loop: the program ends here.
        if (pThread->m_pMainWnd != NULL && pThread->m_pMainWnd->m_hWnd != NULL)
            pThread->m_pMainWnd->DestroyWindow();
        nReturnCode = pThread->ExitInstance();
    }
    else
    {
        nReturnCode = pThread->Run();
    }
    // AfxWinTerm runs on both paths, so the temporary objects are freed however the program ends.
    AfxWinTerm();
    return nReturnCode;
}
