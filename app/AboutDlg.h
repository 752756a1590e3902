// CAboutDlg: the About dialog opened from the main dialog's system menu.
#pragma once
#include "Kit.h"
#include "resource.h"

class CAboutDlg : public CDialog
{
public:
    explicit CAboutDlg(CWnd* pParent = NULL);

    enum { IDD = IDD_ABOUTBOX };

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    DECLARE_MESSAGE_MAP()

    CButton m_btnOk;
};
