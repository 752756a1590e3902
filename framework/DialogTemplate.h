// CDialogTemplate: a dialog template in global memory that can be examined
// and rewritten, for instance to give a dialog another font. Both template
// forms are understood: the classic DLGTEMPLATE and the extended
// DLGTEMPLATEEX (dlgVer 1, signature 0xFFFF).
#pragma once
#include "FrameworkBase.h"
#include "CString.h"
#include <climits>

class CDialogTemplate
{
public:
    // A copy of pTemplate (none when NULL or malformed).
    explicit CDialogTemplate(const DLGTEMPLATE* pTemplate = NULL);
    // A copy of the template in hGlobal.
    explicit CDialogTemplate(HGLOBAL hGlobal);
    ~CDialogTemplate();
    CDialogTemplate(const CDialogTemplate&) = delete;
    CDialogTemplate& operator=(const CDialogTemplate&) = delete;

    // Copies the RT_DIALOG resource from the resource module. FALSE when
    // there is no such resource or it is malformed.
    BOOL Load(LPCTSTR lpDialogTemplateID);
    BOOL Load(UINT nIDTemplate) { return Load(MAKEINTRESOURCEA(nIDTemplate)); }
    // Copies cb bytes of a template; FALSE when they do not hold a whole one.
    BOOL SetTemplate(const DLGTEMPLATE* pTemplate, UINT cb);
    // Hands the memory block over to the caller.
    HGLOBAL Detach();

    BOOL HasFont() const;
    // Rewrites the template to use the font (adding DS_SETFONT).
    BOOL SetFont(LPCTSTR lpFaceName, WORD nFontSize);
    // The system's dialog font; a size of 0 keeps the system's size.
    BOOL SetSystemFont(WORD nFontSize = 0);
    BOOL GetFont(CString& strFaceName, WORD& nFontSize) const;
    void GetSizeInDialogUnits(SIZE* pSize) const;
    void GetSizeInPixels(SIZE* pSize) const;

    // The font named by a template in memory (FALSE when it names none).
    static BOOL PASCAL GetFont(const DLGTEMPLATE* pTemplate, CString& strFaceName, WORD& nFontSize);
    // The font the system uses for dialogs (the default GUI font).
    static BOOL PASCAL GetSystemFont(CString& strFaceName, WORD& nFontSize);
    // Bytes in the template, items included; 0 when it is malformed or
    // longer than cbMax.
    static UINT PASCAL GetTemplateSize(const DLGTEMPLATE* pTemplate, UINT cbMax = UINT_MAX);
    static BOOL PASCAL IsDialogEx(const DLGTEMPLATE* pTemplate);

    HGLOBAL m_hTemplate;
    DWORD m_dwTemplateSize;
    BOOL m_bSystemFont;
};
