/*
 * Moves values between a window's controls and the caller's variables, in the direction set by
 * m_bSaveAndValidate. Each DDX routine first prepares its control with PrepareCtrl or
 * PrepareEditCtrl, which records it as the last control, so a later Fail or DDV_MaxChars acts on
 * that control. Number exchanges share one helper that parses and range-checks in long long before
 * narrowing. Any failure ends in Fail, which throws.
 */
#include "DataExchange.h"
#include "Exceptions.h"
#include "Wnd.h"
#include <cerrno>
#include <climits>
#include <cstdlib>

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_hWndLastControl(NULL), m_bEditLastControl(FALSE)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hWndCtrl = m_pDlgWnd != NULL ? ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : NULL;
    // Cleared before the lookup; when the lookup fails, m_hWndLastControl still names the previous
    // control, and that is the one Fail focuses.
    m_bEditLastControl = FALSE;
    if (hWndCtrl == NULL)
        Fail();
    m_hWndLastControl = hWndCtrl;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWndCtrl = PrepareCtrl(nIDC);
    // Set after PrepareCtrl, because PrepareCtrl clears it.
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

void CDataExchange::Fail()
{
    if (m_bSaveAndValidate && m_hWndLastControl != NULL && ::IsWindow(m_hWndLastControl))
    {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl)
            ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // A control that already has a window is skipped, so running the exchange again does not
    // subclass it twice.
    if (rControl.m_hWnd != NULL)
        return;
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hWndCtrl))
        pDX->Fail();
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        CWnd::FromHandle(hWndCtrl)->GetWindowText(value);
    else
        ::SetWindowTextA(hWndCtrl, value);
}

namespace
{
// Whole numbers with optional sign and surrounding blanks.
BOOL stat_ParseLong(const CString& text, long long& result)
{
    CString str(text);
    str.Trim();
    if (str.IsEmpty())
        return FALSE;
    errno = 0;
    char* pEnd = NULL;
    long long value = ::strtoll(str, &pEnd, 10);
    // pEnd must reach the terminator, so "12a" fails; errno catches values beyond the long long
    // range.
    if (errno != 0 || pEnd == NULL || *pEnd != '\0')
        return FALSE;
    result = value;
    return TRUE;
}
} // namespace

namespace
{
// Exchanges a whole number in [nMin, nMax] with an edit control; a text that
// is no such number fails the exchange.
void stat_DDX_Number(CDataExchange* pDX, int nIDC, long long& n, long long nMin, long long nMax)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        CString str;
        CWnd::FromHandle(hWndCtrl)->GetWindowText(str);
        long long nParsed = 0;
        // The range test is done before narrowing, so the later casts cannot truncate:
        // "4294967296" exceeds UINT_MAX, and "-1" is below 0 for UINT.
        if (!stat_ParseLong(str, nParsed) || nParsed < nMin || nParsed > nMax)
            pDX->Fail();
        // Fail never returns, so n only ever receives a parsed, in-range value.
        n = nParsed;
    }
    else
    {
        CString str;
        str.Format("%lld", n);
        ::SetWindowTextA(hWndCtrl, str);
    }
}
} // namespace

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    long long n = value;
    stat_DDX_Number(pDX, nIDC, n, INT_MIN, INT_MAX);
    value = (int)n;
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    long long n = value;
    stat_DDX_Number(pDX, nIDC, n, 0, (long long)UINT_MAX);
    value = (UINT)n;
}

void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = (int)::SendMessageA(hWndCtrl, BM_GETCHECK, 0, 0);
    else
        ::SendMessageA(hWndCtrl, BM_SETCHECK, (WPARAM)(value < 0 || value > 2 ? 0 : value), 0);
}

void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate)
    {
        if (value.GetLength() > nChars)
            pDX->Fail();
    }
    else if (pDX->m_hWndLastControl != NULL && pDX->m_bEditLastControl)
    {
        ::SendMessageA(pDX->m_hWndLastControl, EM_LIMITTEXT, (WPARAM)nChars, 0);
    }
}
