// CExtResPP and CExtResPS: property pages and property sheets whose page
// templates are found through the resource manager and prepared like the
// templates of CExtResDlg, except that every page gets the system's
// property-sheet font.
#pragma once
#include "Framework.h"
#include "theme/PmBridge.h"

// Process-wide record of a property-sheet font: the face in a global memory
// block and the size in points.
struct FAKE_PROPPAGEFONTINFO
{
    HGLOBAL m_hFaceName;
    WORD m_wFontSize;
    bool m_bQueried;
};

class CExtResPP : public CPropertyPage, public CExtPmBridge
{
    DECLARE_DYNAMIC(CExtResPP)
public:
    CExtResPP();
    explicit CExtResPP(UINT nIDTemplate, UINT nIDCaption = 0);
    explicit CExtResPP(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);
    ~CExtResPP() override;

    // The font of the common controls' property-sheet template (RT_DIALOG
    // 1006, or 1020 for wizards) in the resource manager's fallback language,
    // read once the common-controls library is loaded and kept for the
    // process. FALSE while no font is known.
    static BOOL stat_GetPropSheetFont(CString& strFaceName, WORD& wFontSize, BOOL bWizard);

    // Fills m_psp: the template found through the resource manager and
    // prepared by PrepareTemplate is handed over in memory.
    void PreparePage() override;
    // The first non-null of the resource manager's and the theme's hooks,
    // else pTemplate with the property-sheet font (a copy the page keeps)
    // whenever its face or size differ from it.
    virtual const DLGTEMPLATE* PrepareTemplate(const DLGTEMPLATE* pTemplate, bool bWizardPage);

    HWND PmBridge_GetHWND() override;
    void PmBridge_OnPaintManagerChanged(CExtPaintManager* pGlobalPM) override;

    // Set by the sheet that shows the page.
    bool m_bWizardPage;
    CString m_strHeaderTitle;
    CString m_strHeaderSubTitle;

private:
    void CommonConstruct();
    HGLOBAL m_hPreparedCopy;
};

class CExtResPS : public CPropertySheet, public CExtPmBridge
{
    DECLARE_DYNAMIC(CExtResPS)
public:
    CExtResPS();
    explicit CExtResPS(UINT nIDCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    explicit CExtResPS(LPCTSTR pszCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    ~CExtResPS() override;

    // Asks each CExtResPP page to prepare its own template (other pages the
    // framework's way) and marks pages with a header title or subtitle.
    void BuildPropPageArray() override;
    // After the framework's handling, the resource manager's replacement
    // font goes to every child window.
    BOOL OnInitDialog() override;

    bool IsWizard() const;
    HWND PmBridge_GetHWND() override;
};
