// The thread and application objects.
//
// A program has exactly one global object of a class derived from CWinApp.
// The framework's WinMain (AppMain.cpp, linked into every program that has
// an application object) initialises it and calls InitInstance; when that
// returns TRUE, Run pumps messages until WM_QUIT, otherwise the program ends
// at once. Either way ExitInstance gives the exit code.
//
// The application profile stores settings under
// HKEY_CURRENT_USER\Software\<m_pszRegistryKey>\<m_pszProfileName>\<section>
// once SetRegistryKey was called, and in an .INI file before that.
#pragma once
#include "FrameworkBase.h"
#include "CString.h"
#include "CmdTarget.h"
#include "Wnd.h"

class CWinThread : public CCmdTarget
{
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    ~CWinThread() override;

    CWnd* m_pMainWnd;    // the main window; its destruction ends Run
    CWnd* m_pActiveWnd;
    BOOL m_bAutoDelete;
    HANDLE m_hThread;
    DWORD m_nThreadID;

    virtual CWnd* GetMainWnd();
    virtual BOOL InitInstance();
    // The message loop: pumps until WM_QUIT, with idle processing whenever
    // the queue is empty; returns ExitInstance's result.
    virtual int Run();
    // Offers the message to the window objects from its window up to the
    // main window (WalkPreTranslateTree), then to the main window for
    // messages of other top-level windows.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Takes one message and dispatches it; FALSE on WM_QUIT.
    virtual BOOL PumpMessage();
    // Idle processing. lCount counts the calls since the queue emptied:
    // 0 updates the command UI of the main window, 1 frees the temporary
    // objects. TRUE asks for another call.
    virtual BOOL OnIdle(LONG lCount);
    // Whether a message is a reason to run idle processing again.
    virtual BOOL IsIdleMessage(MSG* pMsg);
    virtual int ExitInstance();

    // TRUE while Run's loop is running (the main window's destruction then
    // posts WM_QUIT).
    BOOL IsRunLoopActive() const { return m_bRunLoopActive; }

protected:
    BOOL m_bRunLoopActive;
    int m_nExitCode;  // wParam of the WM_QUIT that ended Run
};

class CWinApp : public CWinThread
{
    DECLARE_DYNAMIC(CWinApp)
public:
    // The name defaults to the AFX_IDS_APP_TITLE string, else the executable's name.
    explicit CWinApp(LPCTSTR lpszAppName = NULL);
    ~CWinApp() override;

    // Heap strings (malloc/free); a program may replace them with its own copies.
    LPCTSTR m_pszAppName;
    LPCTSTR m_pszExeName;       // executable's file name without extension
    LPCTSTR m_pszHelpFilePath;
    LPCTSTR m_pszRegistryKey;   // NULL: the profile is an .INI file
    LPCTSTR m_pszProfileName;   // registry: the key below the registry key; else the .INI file
    HINSTANCE m_hInstance;
    LPTSTR m_lpCmdLine;
    int m_nCmdShow;

    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    int ExitInstance() override;
    int Run() override;
    BOOL OnIdle(LONG lCount) override;

    // Registry profile. SetRegistryKey sets the key and makes the profile
    // name a copy of the application's name.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);
    // Opened (created when missing) keys; the caller closes them. NULL when
    // no registry key is set or the key cannot be opened.
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(LPCTSTR lpszSection);

    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
    CString GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = NULL);
    // A NULL entry removes the whole section, a NULL value removes the entry.
    BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue);
    // *ppData is allocated with new[]; the caller deletes it. FALSE (and
    // *ppData NULL) when the entry is missing or not binary.
    BOOL GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);
    BOOL WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes);

    HICON LoadIcon(LPCTSTR lpszResourceName) const;
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadStandardIcon(LPCTSTR lpszIconName) const;
    HCURSOR LoadCursor(LPCTSTR lpszResourceName) const;
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const;

    // Help: there is no help system behind it; the handler exists so that
    // ID_HELP can be routed to the application.
    afx_msg void OnHelp();
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);

    DECLARE_MESSAGE_MAP()

private:
    void SetCurrentNames(LPCTSTR lpszAppName);
};

CWinApp* AFXAPI AfxGetApp();
CWinThread* AFXAPI AfxGetThread();
CWnd* AFXAPI AfxGetMainWnd();
LPCTSTR AFXAPI AfxGetAppName();
void AFXAPI AfxPostQuitMessage(int nExitCode);
// OLE control containment is not supported; dialogs work without it.
void AFXAPI AfxEnableControlContainer();
int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);

// The start-up of a program with an application object (WinMain calls it).
BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
void AFXAPI AfxWinTerm();
