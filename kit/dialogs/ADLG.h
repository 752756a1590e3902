// CExtADLG: the adaptor that puts a dialog class under the kit's window
// layers. It adds nothing: its constructors hand the template identifier and
// the parent window on to the dialog base, so that layers written against a
// dialog constructor (CExtWS<CExtADLG<CExtResDlg>, ...>) work over any dialog
// class with the same constructors.
#pragma once
#include "Framework.h"

template <class TDialogBase>
class CExtADLG : public TDialogBase
{
public:
    CExtADLG() {}
    explicit CExtADLG(UINT nIDTemplate, CWnd* pParentWnd = NULL) : TDialogBase(nIDTemplate, pParentWnd) {}
    explicit CExtADLG(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL) : TDialogBase(lpszTemplateName, pParentWnd)
    {
    }
    ~CExtADLG() override {}
};
