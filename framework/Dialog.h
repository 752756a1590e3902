// CDialog: modal and modeless dialog boxes made from dialog templates.
//
// DoModal does not use the system's DialogBox: it creates the dialog as a
// modeless window with its owner disabled and runs the framework's own modal
// loop (CWnd::RunModalLoop), so that messages pass through the framework's
// pre-translation and idle processing like everywhere else.
//
// Where the template comes from is a virtual step (LoadDialogTemplate): the
// default finds the named RT_DIALOG resource in the resource module, or uses
// the template handle or memory given to InitModalIndirect. A derived class
// may find it elsewhere; Create, DoModal and CreateIndirect all go through
// CreateDlgIndirect with the template memory.
#pragma once
#include "FrameworkBase.h"
#include "Wnd.h"

class CDialog : public CWnd
{
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    ~CDialog() override;

    // Modeless creation.
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = NULL, void* lpDialogInit = NULL);
    virtual BOOL CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd = NULL);
    // A NULL parent means the application's main window; hInst is the module
    // whose resources the dialog's controls use (NULL: the instance).
    virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit,
                                HINSTANCE hInst);

    // Modal dialogs from a template in memory or a handle (instead of a resource name).
    BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = NULL, void* lpDialogInit = NULL);
    BOOL InitModalIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd = NULL);

    // Runs the dialog modally: IDOK, IDCANCEL or the EndDialog value; -1 when
    // the dialog could not be created (no template, no window).
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    // Called before OnInitDialog, after the window exists.
    virtual void PreInitDialog();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL CheckAutoCenter() override;

    DWORD GetDefID() const;  // MAKELONG(id, DC_HASDEFID), or 0
    void SetDefID(UINT nID);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void MapDialogRect(LPRECT lpRect) const;
    void SetHelpID(UINT nIDR) { m_nIDHelp = nIDR; }

    // OK validates and saves the controls' data (UpdateData) and ends the
    // dialog with IDOK; Cancel ends it with IDCANCEL.
    virtual void OnOK();
    virtual void OnCancel();

    // Runs the dialog initialisation data (RT_DLGINIT): list and combo box
    // strings. FALSE when a record failed.
    BOOL ExecuteDlgInit(LPCTSTR lpszResourceName);
    BOOL ExecuteDlgInit(LPVOID lpResource);

    UINT m_nIDHelp;
    LPCTSTR m_lpszTemplateName;      // resource name or MAKEINTRESOURCE id
    HGLOBAL m_hDialogTemplate;       // template handle (InitModalIndirect / CreateIndirect)
    LPCDLGTEMPLATE m_lpDialogTemplate;
    void* m_lpDialogInit;            // initialisation data in memory
    CWnd* m_pParentWnd;
    HWND m_hWndTop;                  // top-level window disabled while the dialog runs

protected:
    // The template to create the dialog from, and the module its controls
    // belong to; NULL when there is none. Release is called with the same
    // pointer once the dialog no longer needs it.
    virtual LPCDLGTEMPLATE LoadDialogTemplate(HINSTANCE& hInst);
    virtual void ReleaseDialogTemplate(LPCDLGTEMPLATE lpTemplate);
    // Creates the window from the template (font rule of the framework,
    // creation hook, the dialog procedure). When the dialog was ended during
    // creation the window is destroyed again. FALSE only when no window was
    // made while the dialog was still meant to run.
    BOOL CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst);
    // Before and after the modal loop: the owner to use, and clean-up.
    HWND PreModal();
    void PostModal();

    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void CommonConstruct();
    HWND m_hWndOwnerDisabled;  // owner DoModal disabled; enabled again when the dialog ends
    CString m_strTemplateName;  // keeps a string template name alive
};

// The dialog procedure of framework dialogs: every message is handled by the
// window procedure, so it leaves everything to the default dialog procedure.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
