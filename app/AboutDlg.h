// CAboutDlg: the About dialog opened from the main dialog's system menu, on
// the kit's resizable dialog with a themed OK button; its placement is
// remembered next to the main dialog's.
#pragma once
#include "Kit.h"
#include "resource.h"

class CAboutDlg : public CExtNCW<CExtResizableDialog>
{
public:
    explicit CAboutDlg(CWnd* pParent = NULL);

    enum { IDD = IDD_ABOUTBOX };

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()

    CExtButton m_btnOk;
};
