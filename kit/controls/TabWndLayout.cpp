// The tab strip's measuring, layout, buttons, scrolling and hit testing.
#include "controls/TabWnd.h"
#include "resources/KitRes.h"
#include "dpi/Dpi.h"
#include <algorithm>

namespace
{
// Returns the rectangle's length along the strip: its width when bHorz, otherwise its height.
int stat_Len(const RECT& rc, bool bHorz)
{
    return bHorz ? rc.right - rc.left : rc.bottom - rc.top;
}

// The window DC of a strip (or of the screen), released on scope exit.
class CStatWindowDC
{
public:
    // A null or destroyed window is replaced by NULL, so the device context is the screen's, and
    // ReleaseDC later gets the same NULL handle that GetDC used.
    explicit CStatWindowDC(HWND hWnd) : m_hWnd(hWnd != NULL && ::IsWindow(hWnd) ? hWnd : NULL)
    {
        m_hDC = ::GetDC(m_hWnd);
        m_dc.Attach(m_hDC);
        // The saved state is restored in the destructor, so fonts that measuring selects into the
        // device context stay out of the window's context after use.
        m_nSaved = ::SaveDC(m_hDC);
    }
    ~CStatWindowDC()
    {
        ::RestoreDC(m_hDC, m_nSaved);
        // Detaching before the release keeps the CDC wrapper from deleting a device context that
        // ReleaseDC must give back.
        m_dc.Detach();
        ::ReleaseDC(m_hWnd, m_hDC);
    }
    CDC& dc() { return m_dc; }

private:
    HWND m_hWnd;
    HDC m_hDC;
    int m_nSaved;
    CDC m_dc;
};
} // namespace

// --- fonts and measuring --------------------------------------------------------

void CExtTabWnd::CreateItemFont(CFont& font, bool bBold, int nOrientation) const
{
    // Bold is asked for only when the bold-selection style is set and the strip is not grouped, so
    // grouped strips always measure and draw at normal weight.
    CreateItemFontOfWeight(font, bBold && (m_dwTabWndStyle & TWS_BOLD_SELECTION) != 0 && !IsGrouped(), nOrientation);
}

// A font from OnQueryItemFont takes precedence; otherwise the paint manager's scaled font for the
// orientation is used, in one of three families: horizontal, alternative vertical or vertical. The
// chosen font's LOGFONT is copied into a new font owned by the caller.
void CExtTabWnd::CreateItemFontOfWeight(CFont& font, bool bBold, int nOrientation) const
{
    if (nOrientation < 0)
        nOrientation = OrientationGet();
    HFONT hSource = OnQueryItemFont();
    if (hSource == NULL)
    {
        CExtPaintManager* pPM = PmBridge_GetPM();
        CFont* pFont = NULL;
        // Orientations up to TWS_ORIENT_BOTTOM use the horizontal fonts, and the rest use a
        // vertical family.
        if (nOrientation <= TWS_ORIENT_BOTTOM)
            pFont = bBold ? &pPM->ScaledFont(pPM->m_FontBold) : &pPM->ScaledFont(pPM->m_FontNormal);
        else if ((m_dwTabWndStyle & TWS_VERT_FONT_ALT) != 0)
            pFont = bBold ? &pPM->ScaledFont(pPM->m_FontBoldVertX) : &pPM->ScaledFont(pPM->m_FontNormalVertX);
        else
            pFont = bBold ? &pPM->ScaledFont(pPM->m_FontBoldVert) : &pPM->ScaledFont(pPM->m_FontNormalVert);
        hSource = (HFONT)pFont->GetSafeHandle();
    }
    LOGFONTA lf = {};
    // If there is no source font, or its LOGFONT cannot be read, the stock GUI font's description
    // is used.
    if (hSource == NULL || ::GetObjectA(hSource, sizeof(lf), &lf) == 0)
        ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    // The theme fonts already come in bold and normal versions, so only a font supplied by
    // OnQueryItemFont is made bold here, by forcing its weight.
    if (hSource != NULL && OnQueryItemFont() != NULL && bBold)
        lf.lfWeight = FW_BOLD;
    // Any font the caller's object already holds is deleted first, so the same CFont can be
    // refilled on every call.
    font.DeleteObject();
    font.CreateFontIndirect(&lf);
}

bool CExtTabWnd::ItemShowsCloseGlyph(const TAB_ITEM_INFO* pItem) const
{
    // Bit 0 of the item data suppresses the close glyph on that one item, even when the strip
    // style asks for close glyphs.
    return pItem != NULL && !IsGrouped() && (m_dwTabWndStyleEx & TWS_EX_ITEM_CLOSE) != 0 &&
           (pItem->GetItemData() & 1) == 0;
}

CExtCmdIcon* CExtTabWnd::GetItemCloseIcon(const TAB_ITEM_INFO* pItem)
{
    (void)pItem;
    // m_bCloseIconTried limits loading to one attempt, so a missing or too small bitmap is not
    // reloaded on every measure; after a failure this returns NULL each time.
    if (m_iconItemClose.IsEmpty() && !m_bCloseIconTried)
    {
        m_bCloseIconTried = true;
        // Four 16 x 16 cells, magenta transparent: unselected, selected,
        // hovered, pressed. The first two are toned down, the first also
        // made a quarter transparent.
        CExtBitmap bmpAll;
        // The strip bitmap must be at least 64 by 16 pixels to hold four 16-pixel cells side by
        // side.
        if (bmpAll.LoadFromResource(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDB_EXT_TAB_CLOSE_GLYPH)) &&
            bmpAll.GetWidth() >= 64 && bmpAll.GetHeight() >= 16)
        {
            CExtBitmap cells[4];
            for (int c = 0; c < 4; ++c)
            {
                // Each cell starts as a fully transparent 16 x 16 bitmap, and every pixel is then
                // copied over from the strip.
                cells[c].CreateSolid32(16, 16, RGB(0, 0, 0), 0);
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 16; ++x)
                    {
                        BYTE bgra[4] = {};
                        bmpAll.GetPixelRGBA(c * 16 + x, y, bgra);
                        // A pixel counts as transparent only for the exact key colour, with red
                        // and blue at 255 and green at 0.
                        const bool bTransparent = bgra[2] == 255 && bgra[1] == 0 && bgra[0] == 255;
                        BYTE out[4] = {bgra[0], bgra[1], bgra[2], (BYTE)(bTransparent ? 0 : 255)};
                        // Transparent pixels get zero colour as well as zero alpha.
                        if (bTransparent)
                            out[0] = out[1] = out[2] = 0;
                        else if (c < 2)
                        {
                            // The colour is lightened by a third of its distance to white, for
                            // example 0 becomes 85 and 120 becomes 165.
                            for (int k = 0; k < 3; ++k)
                                out[k] = (BYTE)(out[k] + (255 - out[k]) / 3);
                            if (c == 0)
                                out[3] = 191;
                        }
                        cells[c].SetPixelRGBA(x, y, out);
                    }
            }
            // The cells are assigned out of order: cell 1 is the normal image, cell 0 the disabled
            // one, and cells 2 and 3 are the hot and pressed images.
            m_iconItemClose.Empty();
            m_iconItemClose.m_bmpNormal = cells[1];
            m_iconItemClose.m_bmpDisabled = cells[0];
            m_iconItemClose.m_bmpHot = cells[2];
            m_iconItemClose.m_bmpPressed = cells[3];
            m_iconItemClose.m_dwFlags = CExtCmdIcon::CMDICONF_OWN_ANY;
            m_iconItemClose.OnIconChanged();
        }
    }
    return m_iconItemClose.IsEmpty() ? NULL : &m_iconItemClose;
}

// The size is reset to zero first, so callers see an empty size when the item shows no glyph or
// the icon could not be loaded.
void CExtTabWnd::GetItemCloseButtonSize(SIZE& size, const TAB_ITEM_INFO* pItem)
{
    size.cx = size.cy = 0;
    if (!ItemShowsCloseGlyph(pItem))
        return;
    CExtCmdIcon* pIcon = GetItemCloseIcon(pItem);
    if (pIcon == NULL)
        return;
    const SIZE s = pIcon->GetSize();
    CExtPaintManager* pPM = PmBridge_GetPM();
    // The icon's pixel size is scaled by the paint manager on each axis separately.
    size.cx = pPM->UiScale(s.cx, CExtPaintManager::DPI_AXIS_X);
    size.cy = pPM->UiScale(s.cy, CExtPaintManager::DPI_AXIS_Y);
}

void CExtTabWnd::OnMeasureItemAdjust(TAB_ITEM_INFO* pItem, CDC* pDC, SIZE& size)
{
    // Lets the theme change the measured size after the default sizing in Measure.
    PmBridge_GetPM()->OnTabItemMeasured(this, ItemFind(pItem), pDC, size);
}

// Measures the item's text, icon and close glyph, derives its size in window coordinates for the
// current orientation, caches the parts in m_sizeText, m_sizeIcon and m_size, and returns the
// size.
SIZE CExtTabWnd::TAB_ITEM_INFO::Measure(CDC* pDC)
{
    CExtTabWnd& wnd = *m_pWndTab;
    // Without a caller's device context, a temporary window context is made and the call repeats
    // with it.
    if (pDC == NULL)
    {
        CStatWindowDC dcWnd(wnd.m_hWnd);
        return Measure(&dcWnd.dc());
    }
    const bool bBold = IsSelected() && (wnd.m_dwTabWndStyle & TWS_BOLD_SELECTION) != 0 && !wnd.IsGrouped();
    const CString sText = wnd.OnQueryItemText(this);
    auto measureText = [&](bool bBoldFont) {
        CFont font;
        // Text is always measured with the unrotated top-orientation font. Vertical strips then
        // swap the axes below.
        wnd.CreateItemFontOfWeight(font, bBoldFont, TWS_ORIENT_TOP);
        HGDIOBJ hOld = ::SelectObject(pDC->GetSafeHdc(), font.GetSafeHandle());
        RECT rc = {0, 0, 0, 0};
        AfxDrawTextA(pDC->GetSafeHdc(), sText, -1, &rc, DT_SINGLELINE | DT_CALCRECT);
        ::SelectObject(pDC->GetSafeHdc(), hOld);
        SIZE s = {rc.right - rc.left, rc.bottom - rc.top};
        return s;
    };
    m_sizeText = measureText(bBold);
    // With reserve bold, the size is the larger of the bold and normal measures, so the item keeps
    // its size whatever weight the selection gives it.
    if (wnd.IsReserveBold())
    {
        const SIZE other = measureText(!bBold);
        m_sizeText.cx = std::max(m_sizeText.cx, other.cx);
        m_sizeText.cy = std::max(m_sizeText.cy, other.cy);
    }
    CExtCmdIcon& icon = wnd.OnQueryItemIcon(this);
    // An icon supplied by OnQueryItemIcon takes precedence over the item's own m_icon. The size is
    // zero when both are empty.
    m_sizeIcon = icon.IsEmpty() ? m_icon.GetSize() : icon.GetSize();
    if (icon.IsEmpty() && m_icon.IsEmpty())
        m_sizeIcon.cx = m_sizeIcon.cy = 0;
    SIZE sizeClose = {0, 0};
    wnd.GetItemCloseButtonSize(sizeClose, this);
    const bool bClose = sizeClose.cx > 0 && sizeClose.cy > 0;
    SIZE size;
    if (wnd.OrientationIsHorizontal())
    {
        // The length is the icon, a 3-pixel gap when there is an icon, the text, and 3 + 4 of
        // padding. For example, a 16-pixel icon with 50 pixels of text gives 16 + 3 + 50 + 7 = 76.
        size.cx = m_sizeIcon.cx + (m_sizeIcon.cx > 0 ? 3 : 0) + m_sizeText.cx + 3 + 4;
        size.cy = std::max(m_sizeText.cy, m_sizeIcon.cy) + 4;
        if (bClose)
        {
            size.cx += sizeClose.cx + 3;
            size.cy = std::max(size.cy, sizeClose.cy);
        }
        // The minimum horizontal size is 24 x 20. The vertical branch below uses the same minimums
        // with the axes swapped.
        size.cx = std::max(size.cx, 24L);
        size.cy = std::max(size.cy, 20L);
    }
    else
    {
        // These additions change the cached m_sizeText itself. Every call measures the text again
        // first, so they do not build up over repeated calls.
        m_sizeText.cy += 2;
        m_sizeText.cx += 10;
        // In a vertical strip the text runs along the strip, so the text height sets the
        // thickness, and the text width adds to the length.
        size.cx = std::max(m_sizeIcon.cx, m_sizeText.cy) + 4;
        size.cy = m_sizeIcon.cy + (m_sizeIcon.cy > 0 ? 3 : 0) + m_sizeText.cx + 3 + 4;
        if (bClose)
        {
            size.cy += sizeClose.cy + 3;
            size.cx = std::max(size.cx, sizeClose.cx);
        }
        size.cx = std::max(size.cx, 20L);
        size.cy = std::max(size.cy, 24L);
    }
    wnd.OnMeasureItemAdjust(this, pDC, size);
    m_size = size;
    return size;
}

// --- theme queries ------------------------------------------------------------

void CExtTabWnd::GetItemMargins(int& nLead, int& nTail, int& nOuter)
{
    // The theme supplies three margins. Layout uses lead as space before the first item, tail as
    // space before the buttons, and outer as the strip's distance from the window edge.
    PmBridge_GetPM()->GetTabItemSpacing(this, nLead, nTail, nOuter);
}

int CExtTabWnd::GetExtraSpaceForOrientation(int nOrientation)
{
    int nOut = 0;
    if (PmBridge_GetPM()->QueryTabButtonSpacing(nOut, nOrientation, this))
        return nOut;
    // When the theme gives no value, each of the four orientations gets 6 pixels, and any other
    // value gets 0.
    return (nOrientation >= TWS_ORIENT_TOP && nOrientation <= TWS_ORIENT_RIGHT) ? 6 : 0;
}

SIZE CExtTabWnd::GetButtonSize(CDC* pDC, int nThickness) const
{
    (void)pDC, (void)nThickness;
    // The square button side is three quarters of the smaller small-caption metric. For example, a
    // metric of 16 gives 12; at 144 DPI against a system DPI of 96 it becomes 18, and the result
    // is 19.
    int b = std::min(::MulDiv(::GetSystemMetrics(SM_CYSMSIZE), 3, 4), ::MulDiv(::GetSystemMetrics(SM_CXSMSIZE), 3, 4));
    // The system's metrics are for the system DPI; a window at another one
    // scales them.
    const int nDpi = ExtDpi_GetCurrent(), nSystemDpi = ExtDpi_GetSystem();
    if (nDpi != 0 && nDpi != nSystemDpi)
        b = ::MulDiv(b, nDpi, nSystemDpi);
    // The result is one pixel larger than the scaled value, and never smaller than 12.
    b = std::max(b + 1, 12);
    SIZE s = {b, b};
    return s;
}

// Returns the length the button block takes along the strip. a is one button plus its gap, and an
// extra gap separates the block from what comes before it. For example, with help, close and list
// shown, a button of 14 and a gap of 2: a is 16, help and close give 34, the list gives 50. Fit
// and multi-row strips stop there; otherwise the two scroll buttons bring it to 82.
int CExtTabWnd::CalcButtonsLength(int nButton, int nGap) const
{
    const DWORD s = m_dwTabWndStyle;
    const int a = nButton + nGap;
    const bool bHelp = (s & TWS_SHOW_HELP) != 0, bClose = (s & TWS_SHOW_CLOSE) != 0;
    const bool bList = (s & TWS_SHOW_TAB_LIST) != 0;
    int r = 0;
    if (bHelp)
    {
        r += a;
        if (bClose)
            r += a;
        r += nGap;
    }
    else if (bClose)
        r = a + nGap;
    if (bList)
    {
        r += a;
        if (!bHelp && !bClose)
            r += nGap;
    }
    // Fit and multi-row strips never show the scroll, home or end buttons, so only the command
    // buttons count.
    if ((s & TWS_FIT_ITEMS) != 0 || (s & TWS_MULTI_ROW) != 0)
        return r;
    const bool bNoneOther = !bHelp && !bClose && !bList;
    const bool bHome = (s & TWS_SHOW_HOME) != 0;
    if (bHome)
    {
        r += a;
        if (bNoneOther)
            r += nGap;
    }
    // The back and forward scroll buttons always take two slots in the remaining single-row
    // layouts.
    r += 2 * a;
    if (!bHome && bNoneOther)
        r += nGap;
    if ((s & TWS_SHOW_END) != 0)
        r += a;
    return r;
}

// Every button rectangle is emptied first, then the shown ones are placed one after another from
// rcSlot towards lower coordinates. Each button moves the slot back by nExtent + nGap. The order
// here, close, list, help, then end, forward, back, home, must agree with CalcButtonsLength.
void CExtTabWnd::PlaceButtons(RECT rcSlot, int nExtent, int nGap)
{
    RECT* all[] = {&m_rcBtnScrollBack, &m_rcBtnScrollForward, &m_rcBtnScrollHome, &m_rcBtnScrollEnd,
                   &m_rcBtnHelp,       &m_rcBtnClose,          &m_rcBtnTabList};
    for (RECT* p : all)
        ::SetRectEmpty(p);
    const bool bHorz = OrientationIsHorizontal();
    auto place = [&](RECT& rcButton) {
        rcButton = rcSlot;
        if (bHorz)
            ::OffsetRect(&rcSlot, -(nExtent + nGap), 0);
        else
            ::OffsetRect(&rcSlot, 0, -(nExtent + nGap));
    };
    const DWORD s = m_dwTabWndStyle;
    if ((s & TWS_SHOW_CLOSE) != 0)
        place(m_rcBtnClose);
    if ((s & TWS_SHOW_TAB_LIST) != 0)
        place(m_rcBtnTabList);
    if ((s & TWS_SHOW_HELP) != 0)
        place(m_rcBtnHelp);
    // The scroll-enabled bits are cleared on every placement and set again below from the current
    // scroll position. s keeps the old style for the tests in between.
    m_dwTabWndStyle &= ~(DWORD)TWS_SCROLL_STATE_MASK;
    if ((s & TWS_FIT_ITEMS) != 0)
        return;
    // m_nScrollMax of zero means every item fits. With auto-hide or multi-row, no scroll buttons
    // are placed then.
    const bool bFits = m_nScrollMax == 0;
    if (bFits && (s & (TWS_AUTOHIDE_SCROLL | TWS_MULTI_ROW)) != 0)
        return;
    const bool bSingle = (s & TWS_MULTI_ROW) == 0;
    if (bSingle && (s & TWS_SHOW_END) != 0)
        place(m_rcBtnScrollEnd);
    place(m_rcBtnScrollForward);
    place(m_rcBtnScrollBack);
    if (bSingle && (s & TWS_SHOW_HOME) != 0)
        place(m_rcBtnScrollHome);
    // For example, at position 0 with a maximum of 50, only forward and end are enabled. At
    // position 50 only back and home are enabled.
    if (!bFits)
    {
        if (m_nScrollPos > 0)
            m_dwTabWndStyle |= TWS_SCROLL_BACK_ENABLED | TWS_SCROLL_HOME_ENABLED;
        if (m_nScrollPos < m_nScrollMax)
            m_dwTabWndStyle |= TWS_SCROLL_FORWARD_ENABLED | TWS_SCROLL_END_ENABLED;
    }
}

// Hit codes that name no button give an empty rectangle, and PtInRect never hits an empty
// rectangle.
RECT CExtTabWnd::GetButtonRect(int nHitTest) const
{
    switch (nHitTest)
    {
    case __ETWH_BUTTON_LEFTUP: return m_rcBtnScrollBack;
    case __ETWH_BUTTON_RIGHTDOWN: return m_rcBtnScrollForward;
    case __ETWH_BUTTON_HELP: return m_rcBtnHelp;
    case __ETWH_BUTTON_CLOSE: return m_rcBtnClose;
    case __ETWH_BUTTON_TAB_LIST: return m_rcBtnTabList;
    case __ETWH_BUTTON_SCROLL_HOME: return m_rcBtnScrollHome;
    case __ETWH_BUTTON_SCROLL_END: return m_rcBtnScrollEnd;
    default: break;
    }
    RECT rc = {0, 0, 0, 0};
    return rc;
}

// --- layout -----------------------------------------------------------------------

void CExtTabWnd::UpdateTabWnd(bool bImmediate)
{
    // The layout is always marked stale. It is recalculated now only when asked, and only for an
    // existing visible window; otherwise the next RecalcLayout does it.
    m_dwTrackFlags |= TRACKF_LAYOUT_NEEDED;
    if (!bImmediate || m_hWnd == NULL || !::IsWindow(m_hWnd) || !::IsWindowVisible(m_hWnd))
        return;
    // The window is repainted only when RecalcLayout reports success, that is, when every visible
    // item was placed.
    if (RecalcLayout())
    {
        ::InvalidateRect(m_hWnd, NULL, FALSE);
        ::UpdateWindow(m_hWnd);
    }
}

void CExtTabWnd::GetLayoutRect(RECT& rc) const
{
    // A rectangle set by CalcWindowRectForLayout or OnSizeParent overrides the client rectangle
    // during a trial layout.
    if (!::IsRectEmpty(&m_rcRecalcLayout))
        rc = m_rcRecalcLayout;
    else
        ::GetClientRect(m_hWnd, &rc);
}

// Returns true when nothing needed doing or nothing could be laid out. Otherwise it returns the
// row layout's result. Fields holding the last layout are reset before the work starts.
bool CExtTabWnd::RecalcLayout()
{
    if (m_hWnd == NULL || !::IsWindow(m_hWnd))
        return true;
    // Items measured at another DPI (the window moved to another scale)
    // are measured again.
    const CExtDpiScope dpiScope(m_hWnd);
    // For example, a scroll position of 100 laid out at 96 DPI becomes 150 at 144 DPI, so the same
    // items stay in view.
    if (dpiScope.GetDpi() != m_nLayoutDpi)
    {
        // The scrolled distance keeps its place among the rescaled items.
        if (m_nLayoutDpi > 0)
            m_nScrollPos = ::MulDiv(m_nScrollPos, dpiScope.GetDpi(), m_nLayoutDpi);
        m_nLayoutDpi = dpiScope.GetDpi();
        m_dwTrackFlags |= TRACKF_LAYOUT_NEEDED;
    }
    if ((m_dwTrackFlags & TRACKF_LAYOUT_NEEDED) == 0)
        return true;
    // The text-shortened flag is cleared with the layout flag, so only the current layout can set
    // it again.
    m_dwTrackFlags &= ~(DWORD)(TRACKF_LAYOUT_NEEDED | TRACKF_TEXT_SHORTENED);
    ::SetRectEmpty(&m_rcTabItemsArea);
    ::SetRectEmpty(&m_rcTabNearBorderArea);
    m_nVisibleFirst = m_nVisibleLast = -1;
    RECT rcLayout;
    GetLayoutRect(rcLayout);
    // An empty layout rectangle leaves the items area, near-border area and visible range empty,
    // which makes hit tests find no item.
    if (::IsRectEmpty(&rcLayout))
        return true;
    CStatWindowDC dcWnd(m_hWnd);
    if (IsMultiRow())
        return RecalcLayoutMultiRow(dcWnd.dc(), rcLayout);
    return RecalcLayoutSingleRow(dcWnd.dc(), rcLayout);
}

// Places the strip rectangle along the orientation's edge of H with the
// thickness F and the outer margin O, and fills the near-border area.
static void stat_PlaceStrip(int nOrient, const RECT& H, int F, int O, RECT& strip, RECT& rcNear)
{
    // For example, a top strip in H with top 0 and bottom 100, outer margin 2 and thickness 24,
    // spans 2 to 26, and the near-border area spans 26 to 100.
    strip = H;
    ::SetRectEmpty(&rcNear);
    switch (nOrient)
    {
    case CExtTabWnd::TWS_ORIENT_TOP:
        strip.top += O;
        // The strip is clipped to H, so a thickness larger than H cannot reach past it.
        strip.bottom = std::min(strip.top + F, H.bottom);
        if (strip.bottom < H.bottom)
            ::SetRect(&rcNear, H.left, strip.bottom, H.right, H.bottom);
        break;
    case CExtTabWnd::TWS_ORIENT_BOTTOM:
        strip.bottom -= O;
        strip.top = std::max(strip.bottom - F, H.top);
        if (H.top < strip.top)
            ::SetRect(&rcNear, H.left, H.top, H.right, strip.top);
        break;
    case CExtTabWnd::TWS_ORIENT_LEFT:
        strip.left += O;
        strip.right = std::min(strip.left + F, H.right);
        ::SetRect(&rcNear, strip.right, H.top, H.right, H.bottom);
        break;
    default:
        strip.right -= O;
        strip.left = std::max(strip.right - F, H.left);
        ::SetRect(&rcNear, H.left, H.top, strip.left, H.bottom);
        break;
    }
    // Left and right strips always set a near area, which may be inverted or empty. This makes any
    // empty result all zeros.
    if (::IsRectEmpty(&rcNear))
        ::SetRectEmpty(&rcNear);
}

// Measures every visible item, fixes the strip thickness and the items' lengths, reserves the
// button block, clamps scrolling, places the buttons, then places each item in strip-relative
// coordinates starting at 0. ItemGetClientRect and ItemHitTest convert between these and window
// coordinates using m_rcTabItemsArea and m_nScrollPos.
bool CExtTabWnd::RecalcLayoutSingleRow(CDC& dc, const RECT& H)
{
    const bool bHorz = OrientationIsHorizontal();
    const bool bGrouped = IsGrouped();
    const bool bFit = !bGrouped && (m_dwTabWndStyle & TWS_FIT_ITEMS) != 0;
    const bool bExpanded = (m_dwTabWndStyle & TWS_GROUPS_EXPANDED) != 0;
    const int nCount = ItemGetCount();
    // Grouped strips start the total extent at 10, and add 20 more before each group after the
    // first.
    m_nItemsExtent = bGrouped ? 10 : 0;
    int T = 0;
    // Lengths along the strip as they will be placed (groups may shrink items).
    CArray<int, int> arrLen;
    // arrLen holds the length along the strip that each item will take. Hidden items keep 0.
    arrLen.SetSize(nCount);
    bool bFirstPlaced = true;
    for (int i = 0; i < nCount; ++i)
    {
        TAB_ITEM_INFO* pItem = m_arrItems[i];
        // Layout flags are cleared for every item, hidden ones included, before this pass sets
        // any.
        pItem->m_dwLayoutFlags = 0;
        arrLen[i] = 0;
        if (!pItem->IsVisible())
            continue;
        const SIZE s = pItem->Measure(&dc);
        arrLen[i] = bHorz ? s.cx : s.cy;
        // T becomes the largest thickness across the visible items.
        T = std::max(T, (int)(bHorz ? s.cy : s.cx));
    }
    if (bGrouped && !bExpanded)
    {
        // Within a group the active item shows at the group's largest full
        // size, the others at the largest reduced size (without the text).
        for (int i = 0; i < nCount;)
        {
            int nFirst, nLast;
            ItemGetGroupRange(i, nFirst, nLast);
            int nFull = 0, nReduced = 0;
            for (int j = nFirst; j <= nLast; ++j)
            {
                const TAB_ITEM_INFO* p = m_arrItems[j];
                if (!p->IsVisible())
                    continue;
                nFull = std::max(nFull, arrLen[j]);
                // The reduced length leaves out the text width and, when there is an icon, the
                // 3-pixel gap that precedes the text.
                int r = arrLen[j] - (bHorz ? p->m_sizeText.cx : p->m_sizeText.cx);
                if (p->m_sizeIcon.cx > 0)
                    r -= 3;
                nReduced = std::max(nReduced, r);
            }
            for (int j = nFirst; j <= nLast; ++j)
                if (m_arrItems[j]->IsVisible())
                    arrLen[j] = m_arrItems[j]->IsInGroupActive() ? nFull : nReduced;
            i = nLast + 1;
        }
    }
    for (int i = 0; i < nCount; ++i)
    {
        const TAB_ITEM_INFO* pItem = m_arrItems[i];
        if (!pItem->IsVisible())
            continue;
        // The 20-pixel gap between groups is added only before a group start that follows an item
        // already counted, so the first group gets no leading gap.
        if (bGrouped && pItem->IsGroupStart() && !bFirstPlaced)
            m_nItemsExtent += 20;
        bFirstPlaced = false;
        m_nItemsExtent += arrLen[i];
    }
    int L = 0, M = 0, O = 0;
    GetItemMargins(L, M, O);
    // Grouped strips ignore the theme's outer margin.
    if (bGrouped)
        O = 0;
    const SIZE B = GetButtonSize(&dc, T);
    const int E = bHorz ? B.cx : B.cy;
    // K is the button block plus the tail margin, and it is cut from the strip's far end.
    const int K = CalcButtonsLength(E, 2) + M;
    // The strip is at least 20 pixels thick, even when items are thinner or absent.
    const int F = std::max(T, 20);
    RECT strip;
    stat_PlaceStrip(OrientationGet(), H, F, O, strip, m_rcTabNearBorderArea);
    if (bHorz)
    {
        strip.left += L;
        strip.right -= K;
        m_nCrossOffset = strip.top;
    }
    else
    {
        strip.top += L;
        strip.bottom -= K;
        m_nCrossOffset = strip.left;
    }
    // For example, an extent of 500 in a strip 300 long gives a maximum scroll of 200, and the
    // position is then clamped into 0 to 200.
    const int W = std::max(0, stat_Len(strip, bHorz));
    m_rcTabItemsArea = strip;
    m_nScrollMax = std::max(0, m_nItemsExtent - W);
    m_nScrollPos = std::min(m_nScrollPos, m_nScrollMax);
    m_nScrollPos = std::max(m_nScrollPos, 0);
    // Equal sharing of the strip.
    if (bFit && m_nVisibleCount > 0 && (m_nScrollMax > 0 || (m_dwTabWndStyle & TWS_EQUAL_WIDTHS) != 0))
    {
        const int S = std::max(W / m_nVisibleCount, 24);
        for (int i = 0; i < nCount; ++i)
        {
            if (!m_arrItems[i]->IsVisible())
                continue;
            // For example, a 300-pixel strip with four visible items gives 75 each. An item that
            // measured 90 gets layout flag 1 and marks the strip's text as shortened.
            if (S < arrLen[i])
            {
                m_arrItems[i]->m_dwLayoutFlags |= 1;
                m_dwTrackFlags |= TRACKF_TEXT_SHORTENED;
            }
            arrLen[i] = S;
        }
    }
    // The slot of the last button.
    RECT rcSlot = strip;
    if (bHorz)
    {
        // The last button's slot ends at H's far edge less the tail margin, moved 2 pixels inward,
        // and is centred across the strip. For example, H.right 400 and margin 4 give a right edge
        // of 394.
        rcSlot.right = H.right - M;
        rcSlot.top = strip.top + (stat_Len(strip, false) - B.cy) / 2;
        ::OffsetRect(&rcSlot, -2, 0);
        ::SetRect(&rcSlot, rcSlot.right - B.cx, rcSlot.top, rcSlot.right, rcSlot.top + B.cy);
    }
    else
    {
        rcSlot.bottom = H.bottom - M;
        rcSlot.left = strip.left + (stat_Len(strip, true) - B.cx) / 2;
        ::OffsetRect(&rcSlot, 0, -2);
        ::SetRect(&rcSlot, rcSlot.left, rcSlot.bottom - B.cy, rcSlot.left + B.cx, rcSlot.bottom);
    }
    // Buttons are placed before the items because PlaceButtons reads m_nScrollMax, which was just
    // computed.
    PlaceButtons(rcSlot, E, 2);
    // Place the items.
    int nOffset = 0, nPlaced = 0;
    const int nStart = bHorz ? strip.left : strip.top;
    bFirstPlaced = true;
    for (int i = 0; i < nCount; ++i)
    {
        TAB_ITEM_INFO* pItem = m_arrItems[i];
        if (!pItem->IsVisible())
            continue;
        if (bGrouped && pItem->IsGroupStart() && !bFirstPlaced)
            nOffset += 20;
        bFirstPlaced = false;
        const int nLen = arrLen[i];
        RECT& rc = pItem->m_rcItem;
        if (bHorz)
            ::SetRect(&rc, nOffset, m_nCrossOffset, nOffset + nLen, m_nCrossOffset + pItem->m_size.cy);
        else
            ::SetRect(&rc, m_nCrossOffset, nOffset, m_nCrossOffset + pItem->m_size.cx, nOffset + nLen);
        nOffset += nLen;
        ++nPlaced;
        // The close glyph's rectangle is kept in window coordinates, so it receives the strip's
        // start less the scroll position.
        PlaceCloseGlyph(pItem, bHorz, nStart - m_nScrollPos);
        const int nNear = (bHorz ? rc.left : rc.top) - m_nScrollPos;
        const int nFar = (bHorz ? rc.right : rc.bottom) - m_nScrollPos;
        // The first visible item is the first whose far edge reaches the strip's start after
        // scrolling. The last is the last whose near edge starts within W + 8 of it.
        if (m_nVisibleFirst < 0 && nFar >= 0)
            m_nVisibleFirst = i;
        if (nNear <= W + 8)
            m_nVisibleLast = i;
    }
    // If either end was not found, both are set to -1 together. A last index below the first is
    // raised to the first.
    if (m_nVisibleFirst < 0 || m_nVisibleLast < 0)
        m_nVisibleFirst = m_nVisibleLast = -1;
    else if (m_nVisibleLast < m_nVisibleFirst)
        m_nVisibleLast = m_nVisibleFirst;
    // m_nVisibleCount is not computed here. The result is true only when the number of items
    // placed equals it.
    return nPlaced == m_nVisibleCount;
}

// Rows in item order; an item that would make its row longer than the
// available length (the layout length less the button block) starts a new
// row. The rows begin at the strip's near edge, without the lead margin of a
// single row, so that a full row ends where the button block begins. The row holding the selected item lies
// next to the page side, so the selected tab touches its page as in a single
// row; the rows after it follow outwards in item order, wrapping round to
// the first row.
bool CExtTabWnd::RecalcLayoutMultiRow(CDC& dc, const RECT& H)
{
    const bool bHorz = OrientationIsHorizontal();
    const int nCount = ItemGetCount();
    int L = 0, M = 0, O = 0;
    GetItemMargins(L, M, O);
    const SIZE B = GetButtonSize(&dc, 0);
    const int E = bHorz ? B.cx : B.cy;
    const int nButtons = CalcButtonsLength(E, 2);
    // The row length is at least 1, so the test below always has a positive limit.
    const int nAvail = std::max(1, stat_Len(H, bHorz) - nButtons);
    struct Row
    {
        int nFirst, nLast, nThick, nLen;
    };
    CArray<Row, Row&> rows;
    Row cur = {-1, -1, 0, 0};
    int nPlaced = 0;
    for (int i = 0; i < nCount; ++i)
    {
        TAB_ITEM_INFO* pItem = m_arrItems[i];
        pItem->m_dwLayoutFlags = 0;
        if (!pItem->IsVisible())
            continue;
        const SIZE s = pItem->Measure(&dc);
        const int nLen = bHorz ? s.cx : s.cy, nThick = bHorz ? s.cy : s.cx;
        // An item starts a new row when adding it would pass nAvail. For example, with 200
        // available, lengths 80, 80 and 60 make rows of 160 and 60. An item longer than nAvail
        // still gets a row of its own.
        if (cur.nFirst >= 0 && cur.nLen + nLen > nAvail)
        {
            rows.Add(cur);
            cur = {-1, -1, 0, 0};
        }
        if (cur.nFirst < 0)
            cur.nFirst = i;
        cur.nLast = i;
        cur.nLen += nLen;
        cur.nThick = std::max(cur.nThick, nThick);
    }
    if (cur.nFirst >= 0)
        rows.Add(cur);
    int nThickness = 0;
    m_nItemsExtent = 0;
    for (int r = 0; r < rows.GetSize(); ++r)
    {
        nThickness += rows[r].nThick + GetRowSpacing();
        m_nItemsExtent = std::max(m_nItemsExtent, rows[r].nLen);
        // Layout flag 2 marks the last item of each row.
        m_arrItems[rows[r].nLast]->m_dwLayoutFlags |= 2;
    }
    RECT strip;
    stat_PlaceStrip(OrientationGet(), H, std::max(nThickness, 20), O, strip, m_rcTabNearBorderArea);
    if (bHorz)
        strip.right = std::max((int)strip.left, (int)(H.right - nButtons));
    else
        strip.bottom = std::max((int)strip.top, (int)(H.bottom - nButtons));
    m_rcTabItemsArea = strip;
    // Multi-row strips never scroll, so item rectangles need no scroll shift.
    m_nScrollPos = m_nScrollMax = 0;
    // Rows are placed from the page side outwards: towards lower coordinates
    // for top and left strips, towards higher ones for bottom and right.
    const bool bDownwards = OrientationGet() == TWS_ORIENT_BOTTOM || OrientationGet() == TWS_ORIENT_RIGHT;
    // Stacking starts at the page side, which is the strip's top or left edge for bottom and right
    // strips and its bottom or right edge for top and left strips.
    int nCross = bDownwards ? (bHorz ? strip.top : strip.left) : (bHorz ? strip.bottom : strip.right);
    const int nRows = (int)rows.GetSize();
    int nSelRow = 0;
    // If the selected index is in no row, row 0 goes next to the page.
    for (int r = 0; r < nRows; ++r)
        if (m_nSelIndex >= rows[r].nFirst && m_nSelIndex <= rows[r].nLast)
            nSelRow = r;
    for (int k = 0; k < nRows; ++k)
    {
        // For example, with three rows and the selection in row 1, the rows go out from the page
        // in the order 1, 2, 0.
        const Row& row = rows[(nSelRow + k) % nRows];
        const int nRowStart = bDownwards ? nCross : nCross - row.nThick;
        int nOffset = 0;
        for (int i = row.nFirst; i <= row.nLast; ++i)
        {
            TAB_ITEM_INFO* pItem = m_arrItems[i];
            if (!pItem->IsVisible())
                continue;
            const int nLen = bHorz ? pItem->m_size.cx : pItem->m_size.cy;
            if (bHorz)
                ::SetRect(&pItem->m_rcItem, nOffset, nRowStart, nOffset + nLen, nRowStart + row.nThick);
            else
                ::SetRect(&pItem->m_rcItem, nRowStart, nOffset, nRowStart + row.nThick, nOffset + nLen);
            // Multi-row glyphs shift only by the strip's start, because nothing scrolls.
            PlaceCloseGlyph(pItem, bHorz, bHorz ? strip.left : strip.top);
            nOffset += nLen;
            ++nPlaced;
        }
        nCross += bDownwards ? row.nThick + GetRowSpacing() : -(row.nThick + GetRowSpacing());
    }
    RECT rcSlot;
    // The slot's far coordinate is set to 0 for a moment and fixed just below from the button
    // size. The slot matches the single-row placement: H's far edge less the margin and 2 pixels,
    // centred across the strip.
    if (bHorz)
        ::SetRect(&rcSlot, H.right - M - 2 - B.cx, strip.top + (stat_Len(strip, false) - B.cy) / 2, H.right - M - 2,
                  0);
    else
        ::SetRect(&rcSlot, strip.left + (stat_Len(strip, true) - B.cx) / 2, H.bottom - M - 2 - B.cy, 0,
                  H.bottom - M - 2);
    if (bHorz)
        rcSlot.bottom = rcSlot.top + B.cy;
    else
        rcSlot.right = rcSlot.left + B.cx;
    PlaceButtons(rcSlot, E, 2);
    if (nPlaced > 0)
    {
        // The last visible item is found by scanning backwards from the end.
        m_nVisibleFirst = ItemFindByStyle(0, TIS_INVISIBLE, -1);
        for (int i = nCount - 1; i >= 0; --i)
            if (m_arrItems[i]->IsVisible())
            {
                m_nVisibleLast = i;
                break;
            }
    }
    return nPlaced == m_nVisibleCount;
}

// Places the item's close glyph 3 pixels in from the item's far end and centred across it, in
// window coordinates given by nShift. The theme may then adjust the rectangle. The glyph stays
// empty when the item shows no glyph.
void CExtTabWnd::PlaceCloseGlyph(TAB_ITEM_INFO* pItem, bool bHorz, int nShift)
{
    SIZE sizeClose = {0, 0};
    GetItemCloseButtonSize(sizeClose, pItem);
    ::SetRectEmpty(&pItem->m_rcCloseButton);
    if (sizeClose.cx <= 0 || sizeClose.cy <= 0)
        return;
    RECT rcClient = pItem->m_rcItem;
    if (bHorz)
        ::OffsetRect(&rcClient, nShift, 0);
    else
        ::OffsetRect(&rcClient, 0, nShift);
    RECT& g = pItem->m_rcCloseButton;
    if (bHorz)
    {
        g.left = rcClient.right - sizeClose.cx - 3;
        g.top = rcClient.top + (rcClient.bottom - rcClient.top - sizeClose.cy) / 2;
    }
    else
    {
        g.left = rcClient.left + (rcClient.right - rcClient.left - sizeClose.cx) / 2;
        g.top = rcClient.bottom - sizeClose.cy - 3;
    }
    g.right = g.left + sizeClose.cx;
    g.bottom = g.top + sizeClose.cy;
    PmBridge_GetPM()->AdjustTabItemCloseButtonRect(g, this);
}

RECT CExtTabWnd::ItemGetClientRect(int nIndex) const
{
    RECT rc = {0, 0, 0, 0};
    const TAB_ITEM_INFO* pItem = ItemGet(nIndex);
    if (pItem == NULL)
        return rc;
    // Converts the stored strip-relative rectangle to window coordinates by adding the strip's
    // start and removing the scroll position.
    rc = pItem->m_rcItem;
    if (OrientationIsHorizontal())
        ::OffsetRect(&rc, m_rcTabItemsArea.left - m_nScrollPos, 0);
    else
        ::OffsetRect(&rc, 0, m_rcTabItemsArea.top - m_nScrollPos);
    return rc;
}

// Lays out first so that the rectangles and scroll limit are current. It scrolls only single-row
// strips that overflow, and returns false only for a hidden item. A null item is not an error.
bool CExtTabWnd::ItemEnsureVisible(int nIndex, bool bUpdate)
{
    bool bResult = true;
    TAB_ITEM_INFO* pItem = ItemGet(nIndex);
    RecalcLayout();
    if (pItem != NULL && m_nScrollMax > 0)
    {
        if (!pItem->IsVisible())
            bResult = false;
        else
        {
            const bool bHorz = OrientationIsHorizontal();
            const int W = stat_Len(m_rcTabItemsArea, bHorz);
            const int nNear = (bHorz ? pItem->m_rcItem.left : pItem->m_rcItem.top) - m_nScrollPos;
            const int nFar = (bHorz ? pItem->m_rcItem.right : pItem->m_rcItem.bottom) - m_nScrollPos;
            // For example, with W 300, scroll 0 and the item's far edge at 340, the position
            // becomes 34, then 40 when the maximum allows the extra 6.
            if (nFar > W + 6)
            {
                m_nScrollPos = nFar + m_nScrollPos - W - 6;
                m_nScrollPos += std::min(6, m_nScrollMax - m_nScrollPos);
            }
            else if (nNear < 0)
            {
                // An item cut off at the near end is brought to the start, with up to 6 more
                // pixels of space before it, never scrolling below 0.
                m_nScrollPos = nNear + m_nScrollPos;
                m_nScrollPos -= std::min(6, m_nScrollPos);
            }
            m_nScrollPos = std::max(0, std::min(m_nScrollPos, m_nScrollMax));
            // The new position takes effect on the next layout, which UpdateTabWnd runs now when
            // bUpdate is set.
            m_dwTrackFlags |= TRACKF_LAYOUT_NEEDED;
        }
    }
    UpdateTabWnd(bUpdate);
    return bResult;
}

int CExtTabWnd::ItemHitTest(POINT pt)
{
    if (m_hWnd == NULL || !::IsWindow(m_hWnd))
        return __ETWH_NOWHERE;
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    if (::IsRectEmpty(&rcClient) || !::PtInRect(&rcClient, pt))
        return __ETWH_NOWHERE;
    // Points are tested in this order: the near-border area, each button, then the items area, so
    // buttons win over items where they overlap.
    RecalcLayout();
    if (::PtInRect(&m_rcTabNearBorderArea, pt))
        return __ETWH_BORDER_AREA;
    static const int codes[] = {__ETWH_BUTTON_LEFTUP,   __ETWH_BUTTON_RIGHTDOWN, __ETWH_BUTTON_SCROLL_HOME,
                                __ETWH_BUTTON_SCROLL_END, __ETWH_BUTTON_HELP,    __ETWH_BUTTON_CLOSE,
                                __ETWH_BUTTON_TAB_LIST};
    for (int code : codes)
    {
        const RECT rc = GetButtonRect(code);
        if (::PtInRect(&rc, pt))
            return code;
    }
    if (!::PtInRect(&m_rcTabItemsArea, pt))
        return __ETWH_NOWHERE;
    if (m_nVisibleCount == 0 || m_nVisibleFirst < 0 || m_nVisibleLast < 0)
        return __ETWH_ITEMS_AREA;
    // The point is converted into the strip-relative coordinates of the item rectangles, by adding
    // the scroll position and removing the strip's start.
    POINT ptStrip = pt;
    if (OrientationIsHorizontal())
        ptStrip.x += m_nScrollPos - m_rcTabItemsArea.left;
    else
        ptStrip.y += m_nScrollPos - m_rcTabItemsArea.top;
    // Only the range found visible by the last layout is searched, capped at the current item
    // count.
    for (int i = m_nVisibleFirst; i <= m_nVisibleLast && i < ItemGetCount(); ++i)
    {
        const TAB_ITEM_INFO* pItem = m_arrItems[i];
        if (!pItem->IsVisible() || ::IsRectEmpty(&pItem->m_rcItem))
            continue;
        if (::PtInRect(&pItem->m_rcItem, ptStrip))
            return i;
    }
    // A point in the items area that hits no item reports the area itself.
    return __ETWH_ITEMS_AREA;
}

RECT CExtTabWnd::CalcWindowRectForLayout(const RECT& rcAvailable)
{
    // Lays out once in the given rectangle, returns the resulting items area, or the window
    // rectangle when that is empty, then drops the override and marks the layout stale. The next
    // real layout then uses the client rectangle again.
    m_rcRecalcLayout = rcAvailable;
    m_dwTrackFlags |= TRACKF_LAYOUT_NEEDED;
    RecalcLayout();
    RECT rc = m_rcTabItemsArea;
    if (::IsRectEmpty(&rc) && m_hWnd != NULL)
        ::GetWindowRect(m_hWnd, &rc);
    ::SetRectEmpty(&m_rcRecalcLayout);
    m_dwTrackFlags |= TRACKF_LAYOUT_NEEDED;
    return rc;
}

// Handles the frame's parent-sizing request. It lays out in the offered size, takes a band along
// the strip's edge with the strip's thickness plus extra space, cuts that band from the rectangle
// left for other children, and moves the window there when a deferred-position handle is given.
LRESULT CExtTabWnd::OnSizeParent(AFX_SIZEPARENTPARAMS* pLayout)
{
    if (!m_bReflectParentSizing || pLayout == NULL)
        return 0;
    RECT rcOffered = pLayout->rect;
    // An empty offer hides the strip, but only during a real reposition pass with a handle.
    if (::IsRectEmpty(&rcOffered))
    {
        if (pLayout->hDWP != NULL)
            ::ShowWindow(m_hWnd, SW_HIDE);
        return 0;
    }
    OnSyncVisibility();
    if (!::IsWindow(m_hWnd) || (GetStyle() & WS_VISIBLE) == 0)
        return 0;
    // Lay out in the offered rectangle as the strip's own client area.
    RECT rcLocal = {0, 0, rcOffered.right - rcOffered.left, rcOffered.bottom - rcOffered.top};
    m_rcRecalcLayout = rcLocal;
    m_dwTrackFlags |= TRACKF_LAYOUT_NEEDED;
    RecalcLayout();
    const RECT rcStrip = m_rcTabItemsArea;
    ::SetRectEmpty(&m_rcRecalcLayout);
    m_dwTrackFlags |= TRACKF_LAYOUT_NEEDED;
    if (::IsRectEmpty(&rcStrip))
        return 0;
    const int w = rcStrip.right - rcStrip.left, h = rcStrip.bottom - rcStrip.top;
    int nOrient = OrientationGet();
    HWND hParent = ::GetParent(m_hWnd);
    // Under a right-to-left parent, left and right are mirrored, so the band is cut from the side
    // where the strip appears.
    if (hParent != NULL && (::GetWindowLongA(hParent, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0)
    {
        if (nOrient == TWS_ORIENT_LEFT)
            nOrient = TWS_ORIENT_RIGHT;
        else if (nOrient == TWS_ORIENT_RIGHT)
            nOrient = TWS_ORIENT_LEFT;
    }
    const int nExtra = GetExtraSpaceForOrientation(nOrient);
    RECT rcTaken = rcOffered;
    switch (nOrient)
    {
    case TWS_ORIENT_TOP:
        // For example, a top strip 24 pixels high with 6 extra takes 30 pixels from the top of the
        // offer, and the parent's remaining rectangle starts below it. Bottom and right bands get
        // 2 more pixels, and every band is clipped to the offer.
        rcTaken.bottom = std::min(rcOffered.bottom, rcOffered.top + h + nExtra);
        pLayout->rect.top = rcTaken.bottom;
        pLayout->sizeTotal.cy += rcTaken.bottom - rcTaken.top;
        break;
    case TWS_ORIENT_BOTTOM:
        rcTaken.top = std::max(rcOffered.top, rcOffered.bottom - (h + nExtra + 2));
        pLayout->rect.bottom = rcTaken.top;
        pLayout->sizeTotal.cy += rcTaken.bottom - rcTaken.top;
        break;
    case TWS_ORIENT_LEFT:
        rcTaken.right = std::min(rcOffered.right, rcOffered.left + w + nExtra);
        pLayout->rect.left = rcTaken.right;
        pLayout->sizeTotal.cx += rcTaken.right - rcTaken.left;
        break;
    default:
        rcTaken.left = std::max(rcOffered.left, rcOffered.right - (w + nExtra + 2));
        pLayout->rect.right = rcTaken.left;
        pLayout->sizeTotal.cx += rcTaken.right - rcTaken.left;
        break;
    }
    if (pLayout->hDWP != NULL)
    {
        AfxRepositionWindow(pLayout, m_hWnd, &rcTaken);
        ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        UpdateTabWnd(true);
    }
    return 0;
}

// --- scrolling -----------------------------------------------------------------------

void CExtTabWnd::Scroll(int nDelta, bool bSmooth)
{
    // Lays out first, so the scroll limit and strip length match the current size.
    RecalcLayout();
    if (!ScrollIsAvailable() || ::IsRectEmpty(&m_rcTabItemsArea) || m_nVisibleCount == 0)
        return;
    const int L = stat_Len(m_rcTabItemsArea, OrientationIsHorizontal());
    const bool bPage = (m_dwTabWndStyle & TWS_PAGE_SCROLL) != 0;
    if (nDelta < 0)
    {
        if (m_nScrollPos == 0)
            return;
        // A direct scroll moves by nDelta, clamped to 0 and m_nScrollMax, and relays out at once.
        if (!bSmooth)
        {
            m_nScrollPos = std::max(0, m_nScrollPos + nDelta);
            UpdateTabWnd(true);
            return;
        }
        // A smooth scroll does not move yet. It records the whole distance to cover, one strip
        // length when paging, otherwise all the way to the start or end, and the timer covers it
        // in steps.
        m_nScrollPending = bPage ? -L : -m_nScrollPos;
    }
    else
    {
        if (m_nScrollPos >= m_nScrollMax)
            return;
        if (!bSmooth)
        {
            m_nScrollPos = std::min(m_nScrollMax, m_nScrollPos + nDelta);
            UpdateTabWnd(true);
            return;
        }
        m_nScrollPending = bPage ? L : m_nScrollMax - m_nScrollPos;
    }
    ::SetTimer(m_hWnd, TIMER_SCROLL, SCROLL_PERIOD, NULL);
}

// Each tick moves at most SCROLL_STEP of the pending distance through a direct Scroll. For
// example, 25 pending with a step of 10 moves 10, 10, then 5, and the timer stops once nothing is
// pending.
void CExtTabWnd::OnTimerScroll()
{
    if (m_nScrollPending == 0)
    {
        ::KillTimer(m_hWnd, TIMER_SCROLL);
        return;
    }
    const int nStep = std::max(-(int)SCROLL_STEP, std::min((int)SCROLL_STEP, m_nScrollPending));
    if (m_nScrollPending > 0)
        m_nScrollPending = std::max(0, m_nScrollPending - SCROLL_STEP);
    else
        m_nScrollPending = std::min(0, m_nScrollPending + SCROLL_STEP);
    // Scroll clamps the step, so a pending distance beyond the start or end ends at the limit on
    // later ticks without moving past it.
    Scroll(nStep, false);
    if (m_nScrollPending == 0)
        ::KillTimer(m_hWnd, TIMER_SCROLL);
}
