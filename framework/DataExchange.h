// Dialog data exchange: moving values between a window's controls and
// member variables (DoDataExchange, called by UpdateData).
//
//     void CMyDlg::DoDataExchange(CDataExchange* pDX)
//     {
//         CDialog::DoDataExchange(pDX);
//         DDX_Control(pDX, IDOK, m_btnOk);      // attach the template's control
//         DDX_Text(pDX, IDC_NAME, m_strName);   // copy its text
//     }
//
// A failed exchange calls Fail, which puts the focus on the control at fault
// and throws CUserException; UpdateData then returns FALSE.
#pragma once
#include "FrameworkBase.h"
#include "CString.h"

class CWnd;

class CDataExchange
{
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;  // TRUE: controls to members; FALSE: members to controls
    CWnd* m_pDlgWnd;          // the window whose controls are exchanged
    HWND m_hWndLastControl;   // the control last prepared
    BOOL m_bEditLastControl;  // it is an edit control

    // The control nIDC of the window; Fail when there is none.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Focus on the last control (its text selected for an edit control) and
    // throw CUserException.
    [[noreturn]] void Fail();
};

// Attaches the window's control nIDC to rControl by subclassing it, unless
// rControl has a window already.
void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// Saving fails when the text is not a whole number.
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
// Check box state: 0, 1 or 2 (indeterminate).
void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// Saving fails when the text is longer than nChars; loading limits the edit control.
void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
