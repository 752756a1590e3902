// CZelkDlg: Zelk's main dialog, with OK and Cancel and the (empty) tab page
// container, and the "About Zelk..." item at the end of its system menu.
#pragma once
#include "Kit.h"
#include "resource.h"

class CZelkDlg : public CDialog
{
public:
    explicit CZelkDlg(CWnd* pParent = NULL);
    ~CZelkDlg() override;

    enum { IDD = IDD_ZELK_DIALOG };

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnAbout();
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    DECLARE_MESSAGE_MAP()

    CButton m_btnOk;
    CButton m_btnCancel;
    CExtTabPageContainerWnd m_wndTabPageContainer;
    HICON m_hIcon;
};
