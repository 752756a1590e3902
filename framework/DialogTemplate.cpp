/*
 * Reads, copies and rewrites dialog templates in both the classic and the extended layout, keeping
 * each copy in movable global memory. stat_Parse walks a template with a bounds-checked reader and
 * records where the header, font block and items begin and where the whole template ends.
 * CDialogTemplate uses those offsets to copy exactly one template (SetTemplate, Load), to read its
 * font, or to rebuild it with a new font block (SetFont, SetSystemFont). The object owns
 * m_hTemplate and frees it in its destructor unless Detach has handed it out. The size queries
 * read the template's cx and cy and turn dialog units into pixels with the font's base units.
 */
#include "DialogTemplate.h"
#include "Module.h"
#include <cstring>
#include <vector>

namespace
{
// Header sizes in bytes before the menu field: a classic header holds style at 0, item count at 8
// and cx/cy at 14/16; an extended one holds style at 12, item count at 16 and cx/cy at 22/24.
const size_t kClassicHeader = 18;     // DLGTEMPLATE
const size_t kExHeader = 26;          // DLGTEMPLATEEX up to the menu
const size_t kClassicItemHeader = 18; // DLGITEMTEMPLATE
const size_t kExItemHeader = 24;      // DLGITEMTEMPLATEEX up to the class

// Reads a template within a known number of bytes; any read past the end
// marks the reader as failed instead of touching the memory.
class CTemplateReader
{
public:
    // A NULL pointer starts the reader failed, so every later read returns zero and Ok() stays
    // FALSE.
    CTemplateReader(const BYTE* pData, size_t cbMax) : m_pData(pData), m_cbMax(cbMax), m_pos(0), m_bOk(pData != NULL) {}

    BOOL Ok() const { return m_bOk; }
    size_t Pos() const { return m_pos; }

    WORD Word()
    {
        WORD w = 0;
        if (Need(2))
            ::memcpy(&w, m_pData + m_pos, 2);
        // The position advances even when the read failed; callers look at Ok() rather than at the
        // returned zero.
        m_pos += 2;
        return w;
    }
    void Skip(size_t cb)
    {
        if (Need(cb))
            m_pos += cb;
        else
            m_bOk = FALSE;
    }
    void AlignDword()
    {
        // Rounds up to the next multiple of four, e.g. position 21 becomes 24 and 24 stays 24.
        size_t aligned = (m_pos + 3) & ~(size_t)3;
        // The last item of a template needs no padding behind it.
        if (aligned > m_cbMax && m_cbMax != (size_t)-1)
        {
            // Clamping to the end lets a template whose last item ends unaligned on its final byte
            // still parse; any further read then fails.
            m_pos = m_cbMax;
            return;
        }
        m_pos = aligned;
    }
    // A zero-terminated UTF-16 string.
    std::wstring String()
    {
        std::wstring str;
        for (;;)
        {
            WORD ch = Word();
            if (!m_bOk || ch == 0)
                break;
            str += (wchar_t)ch;
        }
        return str;
    }
    // A string or an ordinal (0xFFFF followed by a number).
    void SkipStringOrOrdinal()
    {
        WORD w = Word();
        // A zero word means the field is empty and takes only those two bytes.
        if (!m_bOk || w == 0)
            return;
        if (w == 0xFFFF)
        {
            Word();
            return;
        }
        while (m_bOk && Word() != 0)
        {
        }
    }

private:
    BOOL Need(size_t cb)
    {
        // Testing cb against m_cbMax first keeps m_cbMax - cb from wrapping below zero.
        if (!m_bOk || cb > m_cbMax || m_pos > m_cbMax - cb)
        {
            m_bOk = FALSE;
            return FALSE;
        }
        return TRUE;
    }

    const BYTE* m_pData;
    size_t m_cbMax;
    size_t m_pos;
    BOOL m_bOk;
};

// Offsets of the parts of a template.
struct TEMPLATE_LAYOUT
{
    BOOL bEx;
    DWORD dwStyle;
    UINT nItems;
    size_t cbHeader;      // up to the end of the title (where the font begins)
    size_t cbFontEnd;     // end of the font block (== cbHeader without font)
    size_t cbItemsStart;  // first item (DWORD aligned)
    size_t cbTotal;       // whole template
    WORD wPointSize;
    WORD wWeight;
    BYTE bItalic;
    BYTE bCharSet;
    std::wstring strFace;
};

// Fills layout from a template of at most cbMax bytes; FALSE when the header is short or any field
// or item runs past cbMax. With cbMax of (size_t)-1 only the template's own counts end the walk.
BOOL stat_Parse(const BYTE* pData, size_t cbMax, TEMPLATE_LAYOUT& layout)
{
    if (pData == NULL || cbMax < kClassicHeader)
        return FALSE;
    CTemplateReader reader(pData, cbMax);
    WORD wVer = reader.Word();
    WORD wSig = reader.Word();
    // The extended layout starts with version 1 and signature 0xFFFF; anything else is read as
    // classic.
    layout.bEx = (wVer == 1 && wSig == 0xFFFF);
    if (layout.bEx)
    {
        if (cbMax < kExHeader)
            return FALSE;
        ::memcpy(&layout.dwStyle, pData + 12, sizeof(DWORD));
        WORD cdit;
        ::memcpy(&cdit, pData + 16, sizeof(WORD));
        layout.nItems = cdit;
        // The first four bytes were already read by the two Word calls.
        reader.Skip(kExHeader - 4);
    }
    else
    {
        ::memcpy(&layout.dwStyle, pData, sizeof(DWORD));
        WORD cdit;
        ::memcpy(&cdit, pData + 8, sizeof(WORD));
        layout.nItems = cdit;
        reader.Skip(kClassicHeader - 4);
    }
    reader.SkipStringOrOrdinal();  // menu
    reader.SkipStringOrOrdinal();  // class
    reader.String();               // title
    if (!reader.Ok())
        return FALSE;
    // cbHeader is where SetFont cuts the template to insert a new font block.
    layout.cbHeader = reader.Pos();

    layout.wPointSize = 0;
    layout.wWeight = 0;
    layout.bItalic = 0;
    layout.bCharSet = DEFAULT_CHARSET;
    layout.strFace.clear();
    if (layout.dwStyle & DS_SETFONT)
    {
        layout.wPointSize = reader.Word();
        if (layout.bEx)
        {
            layout.wWeight = reader.Word();
            // The italic byte comes first in memory, so it lands in the low byte of the word and
            // the character set in the high byte.
            WORD wItalicCharset = reader.Word();
            layout.bItalic = LOBYTE(wItalicCharset);
            layout.bCharSet = HIBYTE(wItalicCharset);
        }
        layout.strFace = reader.String();
        if (!reader.Ok())
            return FALSE;
    }
    layout.cbFontEnd = reader.Pos();

    reader.AlignDword();
    // Without items this is also the end of the template, padding included when the size is
    // unlimited.
    layout.cbItemsStart = reader.Pos() < cbMax ? reader.Pos() : cbMax;
    for (UINT i = 0; i < layout.nItems; ++i)
    {
        reader.AlignDword();
        // Each item starts DWORD aligned: e.g. a classic item at 60 has its header up to 78, then
        // class, title and a creation-data count whose bytes are skipped.
        reader.Skip(layout.bEx ? kExItemHeader : kClassicItemHeader);
        reader.SkipStringOrOrdinal();  // class
        reader.SkipStringOrOrdinal();  // title
        WORD cbExtra = reader.Word();
        reader.Skip(cbExtra);
        if (!reader.Ok())
            return FALSE;
    }
    layout.cbTotal = reader.Pos();
    // Keeps cbItemsStart no later than cbTotal, so the item range that SetFont copies is never
    // reversed.
    if (layout.cbItemsStart > layout.cbTotal)
        layout.cbItemsStart = layout.cbTotal;
    return TRUE;
}

CString stat_Narrow(const std::wstring& str)
{
    if (str.empty())
        return CString();
    return CString((LPCWSTR)str.c_str(), (int)str.size());
}

std::wstring stat_Widen(LPCTSTR lpsz)
{
    std::wstring str;
    if (lpsz == NULL || *lpsz == '\0')
        return str;
    // The first call measures the converted length including the terminator; n of 1 means only the
    // terminator would result.
    int n = ::MultiByteToWideChar(CP_ACP, 0, lpsz, -1, NULL, 0);
    if (n <= 1)
        return str;
    std::vector<wchar_t> buf((size_t)n);
    ::MultiByteToWideChar(CP_ACP, 0, lpsz, -1, buf.data(), n);
    str.assign(buf.data());
    return str;
}

HGLOBAL stat_Copy(const void* pData, size_t cb)
{
    // Asks for one byte when cb is zero, so a real block exists to lock.
    HGLOBAL hGlobal = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, cb > 0 ? cb : 1);
    if (hGlobal == NULL)
        return NULL;
    void* p = ::GlobalLock(hGlobal);
    if (p == NULL)
    {
        ::GlobalFree(hGlobal);
        return NULL;
    }
    ::memcpy(p, pData, cb);
    ::GlobalUnlock(hGlobal);
    return hGlobal;
}
} // namespace

CDialogTemplate::CDialogTemplate(const DLGTEMPLATE* pTemplate)
    : m_hTemplate(NULL), m_dwTemplateSize(0), m_bSystemFont(FALSE)
{
    if (pTemplate != NULL)
    {
        // A template that does not parse leaves m_hTemplate NULL and the object empty.
        UINT cb = GetTemplateSize(pTemplate);
        if (cb != 0)
            SetTemplate(pTemplate, cb);
    }
}

CDialogTemplate::CDialogTemplate(HGLOBAL hGlobal) : m_hTemplate(NULL), m_dwTemplateSize(0), m_bSystemFont(FALSE)
{
    if (hGlobal == NULL)
        return;
    SIZE_T cb = ::GlobalSize(hGlobal);
    const DLGTEMPLATE* pTemplate = (const DLGTEMPLATE*)::GlobalLock(hGlobal);
    if (pTemplate != NULL)
    {
        // GlobalSize may be larger than the template; the parse stops at the end of the last item,
        // and sizes above UINT_MAX are clamped to it.
        UINT cbTemplate = GetTemplateSize(pTemplate, (UINT)(cb < UINT_MAX ? cb : UINT_MAX));
        if (cbTemplate != 0)
            SetTemplate(pTemplate, cbTemplate);
        ::GlobalUnlock(hGlobal);
    }
}

CDialogTemplate::~CDialogTemplate()
{
    if (m_hTemplate != NULL)
        ::GlobalFree(m_hTemplate);
}

BOOL PASCAL CDialogTemplate::IsDialogEx(const DLGTEMPLATE* pTemplate)
{
    if (pTemplate == NULL)
        return FALSE;
    WORD w[2];
    ::memcpy(w, pTemplate, sizeof(w));
    return w[0] == 1 && w[1] == 0xFFFF;
}

UINT PASCAL CDialogTemplate::GetTemplateSize(const DLGTEMPLATE* pTemplate, UINT cbMax)
{
    TEMPLATE_LAYOUT layout;
    // UINT_MAX stands for no limit at all.
    size_t cbLimit = cbMax == UINT_MAX ? (size_t)-1 : (size_t)cbMax;
    if (!stat_Parse((const BYTE*)pTemplate, cbLimit, layout))
        return 0;
    return (UINT)layout.cbTotal;
}

BOOL CDialogTemplate::SetTemplate(const DLGTEMPLATE* pTemplate, UINT cb)
{
    TEMPLATE_LAYOUT layout;
    if (pTemplate == NULL || !stat_Parse((const BYTE*)pTemplate, cb, layout))
        return FALSE;
    // Copies only the parsed length: a 132-byte resource holding a 130-byte template gives a
    // 130-byte copy. The old handle is freed only after the new copy exists.
    HGLOBAL hNew = stat_Copy(pTemplate, layout.cbTotal);
    if (hNew == NULL)
        return FALSE;
    if (m_hTemplate != NULL)
        ::GlobalFree(m_hTemplate);
    m_hTemplate = hNew;
    m_dwTemplateSize = (DWORD)layout.cbTotal;
    m_bSystemFont = FALSE;
    return TRUE;
}

BOOL CDialogTemplate::Load(LPCTSTR lpDialogTemplateID)
{
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hRsrc = ::FindResourceA(hInst, lpDialogTemplateID, (LPCSTR)RT_DIALOG);
    if (hRsrc == NULL)
        return FALSE;
    HGLOBAL hRes = ::LoadResource(hInst, hRsrc);
    // The resource size bounds the parse of the locked resource.
    DWORD cb = ::SizeofResource(hInst, hRsrc);
    const DLGTEMPLATE* pTemplate = hRes != NULL ? (const DLGTEMPLATE*)::LockResource(hRes) : NULL;
    return pTemplate != NULL && SetTemplate(pTemplate, cb);
}

// The caller takes over the handle and must free it; the destructor no longer sees it.
HGLOBAL CDialogTemplate::Detach()
{
    HGLOBAL hTemplate = m_hTemplate;
    m_hTemplate = NULL;
    m_dwTemplateSize = 0;
    return hTemplate;
}

BOOL CDialogTemplate::HasFont() const
{
    CString strFace;
    WORD nSize;
    // TRUE only when the stored template has DS_SETFONT and parses.
    return GetFont(strFace, nSize);
}

BOOL PASCAL CDialogTemplate::GetFont(const DLGTEMPLATE* pTemplate, CString& strFaceName, WORD& nFontSize)
{
    strFaceName.Empty();
    nFontSize = 0;
    TEMPLATE_LAYOUT layout;
    if (!stat_Parse((const BYTE*)pTemplate, (size_t)-1, layout) || !(layout.dwStyle & DS_SETFONT))
        return FALSE;
    strFaceName = stat_Narrow(layout.strFace);
    nFontSize = layout.wPointSize;
    return TRUE;
}

BOOL CDialogTemplate::GetFont(CString& strFaceName, WORD& nFontSize) const
{
    strFaceName.Empty();
    nFontSize = 0;
    if (m_hTemplate == NULL)
        return FALSE;
    const BYTE* pData = (const BYTE*)::GlobalLock(m_hTemplate);
    TEMPLATE_LAYOUT layout;
    BOOL bOk = stat_Parse(pData, m_dwTemplateSize, layout) && (layout.dwStyle & DS_SETFONT);
    if (pData != NULL)
        ::GlobalUnlock(m_hTemplate);
    if (!bOk)
        return FALSE;
    strFaceName = stat_Narrow(layout.strFace);
    nFontSize = layout.wPointSize;
    return TRUE;
}

// Rebuilds the template: header and title as they were, a new font block, padding, then the
// unchanged items. The old font block is dropped.
BOOL CDialogTemplate::SetFont(LPCTSTR lpFaceName, WORD nFontSize)
{
    if (m_hTemplate == NULL || lpFaceName == NULL)
        return FALSE;
    const BYTE* pOld = (const BYTE*)::GlobalLock(m_hTemplate);
    TEMPLATE_LAYOUT layout;
    if (pOld == NULL || !stat_Parse(pOld, m_dwTemplateSize, layout))
    {
        if (pOld != NULL)
            ::GlobalUnlock(m_hTemplate);
        return FALSE;
    }

    // Header and title, the new font, then the items from an aligned place.
    std::vector<BYTE> data(pOld, pOld + layout.cbHeader);
    // Setting DS_SETFONT in the copied style is what makes readers expect the font block appended
    // below.
    DWORD dwStyle = layout.dwStyle | DS_SETFONT;
    ::memcpy(data.data() + (layout.bEx ? 12 : 0), &dwStyle, sizeof(DWORD));
    auto putWord = [&data](WORD w) {
        data.push_back(LOBYTE(w));
        data.push_back(HIBYTE(w));
    };
    putWord(nFontSize);
    if (layout.bEx)
    {
        // Weight, italic and character set come from the old template; one without a font gives 0,
        // 0 and DEFAULT_CHARSET.
        putWord(layout.wWeight);
        data.push_back(layout.bItalic);
        data.push_back(layout.bCharSet);
    }
    for (wchar_t ch : stat_Widen(lpFaceName))
        putWord((WORD)ch);
    putWord(0);
    // E.g. a classic header ending at 42 with size word and face of 7 UTF-16 units plus terminator
    // reaches 60 and needs no padding; ending at 58 it gets two zero bytes. Items keep their
    // internal alignment because old and new item starts are both multiples of four.
    while (data.size() % 4 != 0)
        data.push_back(0);
    data.insert(data.end(), pOld + layout.cbItemsStart, pOld + layout.cbTotal);
    ::GlobalUnlock(m_hTemplate);

    HGLOBAL hNew = stat_Copy(data.data(), data.size());
    if (hNew == NULL)
        return FALSE;
    ::GlobalFree(m_hTemplate);
    m_hTemplate = hNew;
    m_dwTemplateSize = (DWORD)data.size();
    return TRUE;
}

BOOL PASCAL CDialogTemplate::GetSystemFont(CString& strFaceName, WORD& nFontSize)
{
    // Defaults returned when the stock GUI font cannot be read; the result is TRUE in every case.
    strFaceName = "MS Shell Dlg";
    nFontSize = 8;
    HGDIOBJ hFont = ::GetStockObject(DEFAULT_GUI_FONT);
    LOGFONTA lf;
    if (hFont == NULL || ::GetObjectA(hFont, sizeof(lf), &lf) == 0 || lf.lfFaceName[0] == '\0')
        return TRUE;
    strFaceName = CString(lf.lfFaceName, (int)::strnlen(lf.lfFaceName, LF_FACESIZE));
    if (lf.lfHeight != 0)
    {
        HDC hDC = ::GetDC(NULL);
        int nLogPixelsY = hDC != NULL ? ::GetDeviceCaps(hDC, LOGPIXELSY) : 96;
        if (hDC != NULL)
            ::ReleaseDC(NULL, hDC);
        int nHeight = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
        // Points are pixel height times 72 over the vertical DPI: lfHeight -11 at 96 DPI gives
        // MulDiv(11, 72, 96) = 8.
        int nPoints = ::MulDiv(nHeight, 72, nLogPixelsY > 0 ? nLogPixelsY : 96);
        if (nPoints > 0 && nPoints < 0x10000)
            nFontSize = (WORD)nPoints;
    }
    return TRUE;
}

BOOL CDialogTemplate::SetSystemFont(WORD nFontSize)
{
    CString strFace;
    WORD nSystemSize;
    GetSystemFont(strFace, nSystemSize);
    // A zero size means the system font's own size.
    if (!SetFont(strFace, nFontSize != 0 ? nFontSize : nSystemSize))
        return FALSE;
    m_bSystemFont = TRUE;
    return TRUE;
}

void CDialogTemplate::GetSizeInDialogUnits(SIZE* pSize) const
{
    if (pSize == NULL)
        return;
    pSize->cx = pSize->cy = 0;
    // Zero size when there is no template or it is shorter than a classic header; an extended one
    // also needs its full header.
    if (m_hTemplate == NULL || m_dwTemplateSize < kClassicHeader)
        return;
    const BYTE* pData = (const BYTE*)::GlobalLock(m_hTemplate);
    if (pData == NULL)
        return;
    short cx = 0;
    short cy = 0;
    if (IsDialogEx((const DLGTEMPLATE*)pData))
    {
        if (m_dwTemplateSize >= kExHeader)
        {
            ::memcpy(&cx, pData + 22, sizeof(short));
            ::memcpy(&cy, pData + 24, sizeof(short));
        }
    }
    else
    {
        ::memcpy(&cx, pData + 14, sizeof(short));
        ::memcpy(&cy, pData + 16, sizeof(short));
    }
    ::GlobalUnlock(m_hTemplate);
    pSize->cx = cx;
    pSize->cy = cy;
}

void CDialogTemplate::GetSizeInPixels(SIZE* pSize) const
{
    if (pSize == NULL)
        return;
    SIZE sizeDlu;
    GetSizeInDialogUnits(&sizeDlu);

    // Dialog base units: the average width of the font's letters and its height.
    int nBaseX = LOWORD(::GetDialogBaseUnits());
    int nBaseY = HIWORD(::GetDialogBaseUnits());
    CString strFace;
    WORD nSize = 0;
    if (GetFont(strFace, nSize) && nSize != 0)
    {
        HDC hDC = ::GetDC(NULL);
        if (hDC != NULL)
        {
            // A negative height asks for that character height: 8 points at 96 DPI gives
            // -MulDiv(8, 96, 72) = -11 pixels.
            int nHeight = -::MulDiv(nSize, ::GetDeviceCaps(hDC, LOGPIXELSY), 72);
            HFONT hFont = ::CreateFontA(nHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, strFace);
            if (hFont != NULL)
            {
                HGDIOBJ hOld = ::SelectObject(hDC, hFont);
                TEXTMETRICA tm;
                SIZE sizeText;
                static const char s_szLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
                if (::GetTextMetricsA(hDC, &tm) && ::GetTextExtentPoint32A(hDC, s_szLetters, 52, &sizeText))
                {
                    // The extent of 52 letters over 26 is twice the average width; adding one and
                    // halving rounds it, e.g. an extent of 338 gives 13, then 7.
                    nBaseX = (sizeText.cx / 26 + 1) / 2;
                    nBaseY = tm.tmHeight;
                }
                ::SelectObject(hDC, hOld);
                ::DeleteObject(hFont);
            }
            ::ReleaseDC(NULL, hDC);
        }
    }
    // Horizontal dialog units are quarters of the base width and vertical ones eighths of the base
    // height: cx 200 with base 7 gives 350 pixels, cy 100 with base 16 gives 200.
    pSize->cx = ::MulDiv(sizeDlu.cx, nBaseX, 4);
    pSize->cy = ::MulDiv(sizeDlu.cy, nBaseY, 8);
}
