// CExtCmdIcon: the icon of commands, buttons, tab items and menu items.
//
// An icon holds up to four pictures with per-pixel alpha: the normal one and
// optional disabled, hot and pressed ones. A state picture is either the
// icon's own (its bit in m_dwFlags is set; nothing ever replaces it) or
// generated from the normal picture by the current theme, in which case it
// may be thrown away at any time (theme change, system change) and made
// again the next time the icon is drawn in that state. Only the disabled
// picture is ever generated: without own hot and pressed pictures those
// looks use the normal picture.
//
// The icon is empty exactly when its normal picture is empty, and its size is
// the normal picture's size.
#pragma once
#include "Framework.h"
#include "theme/Bitmap.h"

class CExtPaintManager;

class CExtCmdIcon
{
public:
    // Picture states, wherever an icon is drawn.
    enum e_paint_state_t
    {
        PAINT_NORMAL = 0,
        PAINT_DISABLED = 1,
        PAINT_HOT = 2,
        PAINT_PRESSED = 3,
        PAINT_INVISIBLE = 4 // nothing is drawn
    };
    // Bits of m_dwFlags: the state picture is the icon's own.
    enum e_icon_flags_t : DWORD
    {
        CMDICONF_OWN_DISABLED = 0x01,
        CMDICONF_OWN_HOT = 0x02,
        CMDICONF_OWN_PRESSED = 0x04,
        CMDICONF_OWN_ANY = 0x07
    };

    CExtCmdIcon();
    CExtCmdIcon(const CExtCmdIcon& other);
    CExtCmdIcon& operator=(const CExtCmdIcon& other);
    virtual ~CExtCmdIcon();

    // Copies the other's flag word, its normal picture and each picture that
    // is its own; generated pictures are made again when needed.
    virtual void Assign(const CExtCmdIcon& other);
    // Reads a system icon. Unless bPlainBitmaps, an icon that carries alpha
    // keeps it; otherwise the colour comes from the icon's colour bitmap and
    // the transparency from its mask. The handle is destroyed unless
    // bKeepHandle.
    virtual void AssignFromHICON(HICON hIcon, bool bKeepHandle, bool bPlainBitmaps = false);
    // Reads a bitmap (or the part pPart of it); clrTransparent (not -1)
    // becomes fully transparent. The handle is deleted unless bKeepHandle,
    // except when reading fails (false, the icon stays empty).
    virtual bool AssignFromHBITMAP(HBITMAP hBitmap, COLORREF clrTransparent = (COLORREF)-1,
                                   const RECT* pPart = NULL, bool bKeepHandle = false);
    virtual bool IsEmpty() const;
    virtual void Empty();
    // Flag word, then the normal picture and the own disabled, hot and
    // pressed pictures in this order.
    virtual void Serialize(CArchive& ar);
    virtual SIZE GetSize() const;
    virtual void OnThemeInstalled();
    // Drops the disabled, hot and pressed pictures that are not the icon's own.
    virtual void ResetGeneratedPictures();
    // Called after every change of the pictures.
    virtual void OnIconChanged();
    // Makes the disabled picture through pPM (or, without a paint manager,
    // a greyed half-transparent copy tinted with the 3D face colour).
    virtual void GenerateStatePictures(CExtPaintManager* pPM);
    virtual void OnSystemColorsChanged(CExtPaintManager* pPM);
    virtual void OnSettingsChanged(CExtPaintManager* pPM, UINT uFlags, LPCTSTR lpszSection);
    virtual void OnDisplayModeChanged(CExtPaintManager* pPM, int nDepthBPP, int cxScreen, int cyScreen);
    virtual void OnVisualThemeChanged(CExtPaintManager* pPM, WPARAM wParam, LPARAM lParam);
    // Resamples every picture to the size.
    virtual bool Scale(SIZE size);
    virtual bool AssignScaled(const CExtCmdIcon& other, SIZE size);
    // A check mark or a radio bullet in clrMark (-1: the theme's text colour)
    // centred on a transparent cx by cy picture; clrBack (-1: magenta, or
    // RGB(128,255,128) when the mark is magenta) is the colour made
    // transparent.
    virtual bool CreateCheckMarkIcon(CExtPaintManager* pPM, COLORREF clrMark = (COLORREF)-1,
                                     COLORREF clrBack = (COLORREF)-1, int cx = 16, int cy = 16);
    virtual bool CreateRadioBulletIcon(CExtPaintManager* pPM, COLORREF clrMark = (COLORREF)-1,
                                       COLORREF clrBack = (COLORREF)-1, int cx = 16, int cy = 16);
    // A fully transparent cx by cy picture.
    virtual bool CreateBlank(CExtPaintManager* pPM, COLORREF clr = (COLORREF)-1, int cx = 16, int cy = 16);
    // A new system icon of the normal picture; the caller destroys it.
    // clrTransparent (-1: magenta) is transparent too; bMapSystemGreys
    // replaces the fixed greys 0x808080, 0xC0C0C0 and 0xDFDFDF by the
    // system's 3D shadow, face and light colours.
    virtual HICON ExtractHICON(bool bMapSystemGreys = true, COLORREF clrTransparent = (COLORREF)-1);
    // The picture drawn for a state, generating the disabled one when it is
    // missing; falls back to the normal picture.
    virtual CExtBitmap& GetStatePicture(int nState, CExtPaintManager* pPM);
    // Draws the state picture into (x, y, cx, cy); a negative cx or cy is the
    // icon's own width or height.
    virtual void Paint(CExtPaintManager* pPM, HDC hDC, int x, int y, int cx = -1, int cy = -1,
                       int nState = PAINT_NORMAL, BYTE nAlpha = 255);
    virtual void PaintEngraved(CExtPaintManager* pPM, HDC hDC, COLORREF clr, int x, int y, int cx = -1,
                               int cy = -1, BYTE nAlpha = 255);
    // The icon's silhouette in mid grey, with its own alpha.
    virtual void PaintRaisedShadow(CExtPaintManager* pPM, HDC hDC, COLORREF clr, int x, int y, int cx = -1,
                                   int cy = -1, BYTE nAlpha = 255);
    // The icon's shapes and shading in the hue and saturation of clr.
    virtual void PaintMonochrome(CExtPaintManager* pPM, HDC hDC, COLORREF clr, int x, int y, int cx = -1,
                                 int cy = -1, BYTE nAlpha = 255);
    // A new 24-bit bitmap of the normal picture over a background colour that
    // the picture does not use (returned in clrBack); the caller deletes it.
    virtual bool ExtractHBITMAP(HBITMAP& hBitmap, COLORREF& clrBack);

    DWORD GetFlags() const { return m_dwFlags; }

    // The pictures, in state order, and the own-picture flags. Code that
    // gives an icon its own state pictures sets them here together with the
    // matching flag bit, then calls OnIconChanged.
    CExtBitmap m_bmpNormal;
    CExtBitmap m_bmpDisabled;
    CExtBitmap m_bmpHot;
    CExtBitmap m_bmpPressed;
    DWORD m_dwFlags = 0;

protected:
    // Draws a picture from its whole area into (x, y, cx, cy).
    void PaintPicture(const CExtBitmap& bmp, HDC hDC, int x, int y, int cx, int cy, BYTE nAlpha) const;
    // Common checks of the painting operations: false when nothing is to be
    // drawn; negative extents become the icon's own.
    bool PreparePaint(HDC hDC, int& cx, int& cy) const;
    // CreateCheckMarkIcon and CreateRadioBulletIcon.
    bool CreateMarkIcon(CExtPaintManager* pPM, COLORREF clrMark, COLORREF clrBack, int cx, int cy, bool bRadio);
};
