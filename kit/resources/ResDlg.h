// CExtResDlg: the dialog base class of the kit.
//
// It behaves like CDialog except that its template and its dialog
// initialisation data are found through the resource manager (so they come
// in the manager's language), that the template passes through a
// preparation chain before the window is made (the resource manager's hook,
// the theme's hook, then the property-sheet font substitution), and that it
// hears of theme changes through its paint-manager bridge and repaints.
#pragma once
#include "Framework.h"
#include "theme/PmBridge.h"

class CExtResDlg : public CDialog, public CExtPmBridge
{
    DECLARE_DYNAMIC(CExtResDlg)
public:
    CExtResDlg();
    explicit CExtResDlg(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    explicit CExtResDlg(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    ~CExtResDlg() override;

    // Modeless creation from a template found through the resource manager;
    // FALSE when there is no such template or its bytes are malformed.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = NULL) override;
    BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL) override;
    // Modeless creation from a template in memory (prepared the same way).
    BOOL CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd = NULL) override;
    BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = NULL, void* lpDialogInit = NULL) override;
    BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit,
                        HINSTANCE hInst) override;
    // Remembers the template name and runs RunModal: the modal result, or -1
    // when the template cannot be found or no window was made.
    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    // The template to create the dialog from: the first non-null answer of
    // the resource manager's PrepareDialogTemplate, the theme's
    // AdjustDialogTemplate and the property-sheet font substitution (which
    // always answers, with pTemplate itself or a rewritten copy the dialog
    // keeps until the window exists).
    virtual const DLGTEMPLATE* PrepareTemplate(const DLGTEMPLATE* pTemplate);
    virtual INT_PTR RunModal();
    // Whether a right-to-left user interface mirrors this dialog.
    virtual bool IsLayoutMirroringAllowed();

    // Pixels of n dialog units of this dialog (0 before the window exists).
    int DluToPixelsX(int n);
    int DluToPixelsY(int n);

    // Dialog bridges have no separate window to refresh.
    HWND PmBridge_GetHWND() override;
    // Refreshes PmBridge_GetHWND() and, for an owned popup dialog, the
    // dialog window itself, when pGlobalPM is this dialog's paint manager.
    void PmBridge_OnPaintManagerChanged(CExtPaintManager* pGlobalPM) override;

    // The property-sheet font substitution: when the template's font is not
    // the property-sheet font but is "MS Sans Serif" or "MS Shell Dlg" in the
    // property-sheet font's size, a copy with the property-sheet face is made
    // in *phCopy (freed by the caller) and returned; otherwise pTemplate.
    static const DLGTEMPLATE* stat_SubstitutePropSheetFont(const DLGTEMPLATE* pTemplate, HGLOBAL* phCopy);
    // The template of an RT_DIALOG resource, when its bytes hold a whole one.
    static const DLGTEMPLATE* stat_LockTemplate(HINSTANCE hModule, HRSRC hResource);
    // A copy of pTemplate with WS_EX_LAYOUTRTL added to its extended style,
    // in either template form; NULL when the template is malformed.
    static HGLOBAL stat_CopyWithLayoutRTL(const DLGTEMPLATE* pTemplate);
    // Runs dialog initialisation data (control id, message, length, data
    // records ending with a zero id) within nSize bytes. FALSE when a record
    // is malformed or a control refused a string.
    static BOOL stat_ExecuteDlgInit(HWND hWnd, const BYTE* pData, size_t nSize);

    int m_nDluPixelsX;
    int m_nDluPixelsY;
    LPCTSTR m_lpszResTemplate;

protected:
    // The template for the modal loop, prepared for creation.
    LPCDLGTEMPLATE LoadDialogTemplate(HINSTANCE& hInst) override;
    void ReleaseDialogTemplate(LPCDLGTEMPLATE lpTemplate) override;

private:
    void CommonConstruct();
    void RememberTemplateName(LPCTSTR lpszTemplateName);
    // PrepareTemplate, then the mirroring copy when it applies.
    const DLGTEMPLATE* PrepareForCreation(const DLGTEMPLATE* pTemplate);
    BOOL CreateFromTemplate(const DLGTEMPLATE* pTemplate, CWnd* pParentWnd, void* lpDialogInit, HINSTANCE hInst);
    void FreeTemplateCopies();
    bool ComputeDluExtents();

    CString m_strResTemplate;      // keeps a string template name alive
    HGLOBAL m_hPreparedCopy;       // made by the font substitution
    HGLOBAL m_hMirroredCopy;       // made for a right-to-left layout
    bool m_bLockedTemplateHandle;  // LoadDialogTemplate locked m_hDialogTemplate
};
