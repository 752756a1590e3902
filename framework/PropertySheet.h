// Property sheets and pages over the system's property sheet control.
//
// A CPropertyPage is a CDialog made by the property sheet from its template;
// the page object is attached to the page window as it is created. A
// CPropertySheet collects pages and shows them modelessly (Create) or in the
// framework's modal loop (DoModal).
#pragma once
#include "FrameworkBase.h"
#include "Dialog.h"
#include <vector>

class CPropertySheet;

class CPropertyPage : public CDialog
{
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage();
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    explicit CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);

    // The page description handed to the system (kept up to date by the sheet).
    PROPSHEETPAGEA m_psp;

    // Notifications of the sheet.
    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();  // FALSE keeps the page (invalid data)
    virtual BOOL OnApply();       // OK or Apply: FALSE keeps the sheet open
    virtual void OnReset();       // Cancel
    virtual BOOL OnQueryCancel();
    void OnOK() override;
    void OnCancel() override;
    void SetModified(BOOL bChanged = TRUE);

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // The sheet runs the dialog manager for its pages.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void PreInitDialog() override;
    BOOL CheckAutoCenter() override { return FALSE; }

    // Fills m_psp for the sheet that is about to show the page.
    virtual void PreparePage();

protected:
    CString m_strCaption;

private:
    void CommonConstruct(LPCTSTR lpszTemplateName, UINT nIDCaption);
};

class CPropertySheet : public CWnd
{
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = NULL, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    PROPSHEETHEADERA m_psh;
    CWnd* m_pParentWnd;

    void AddPage(CPropertyPage* pPage);
    int GetPageCount() const { return (int)m_pages.size(); }
    CPropertyPage* GetPage(int nPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    BOOL SetActivePage(int nPage);
    void SetTitle(LPCTSTR lpszText, UINT nStyle = 0);

    // IDOK or IDCANCEL; -1 when the sheet could not be shown.
    virtual INT_PTR DoModal();
    virtual BOOL Create(CWnd* pParentWnd = NULL, DWORD dwStyle = (DWORD)-1, DWORD dwExStyle = 0);
    void EndDialog(int nEndID);
    virtual BOOL OnInitDialog();

    // Builds the page descriptions handed to the system from the pages.
    virtual void BuildPropPageArray();

    BOOL ContinueModal() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    // Shows the sheet (modeless); NULL on failure.
    HWND CreateSheet(HWND hWndParent, DWORD dwStyle, DWORD dwExStyle);

    std::vector<CPropertyPage*> m_pages;
    std::vector<PROPSHEETPAGEA> m_pageDescs;
    CString m_strCaption;
    DWORD m_dwCreateStyle;
    DWORD m_dwCreateExStyle;

    DECLARE_MESSAGE_MAP()

private:
    void CommonConstruct(CWnd* pParentWnd, UINT iSelectPage);
};
