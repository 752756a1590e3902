// Helpers of the keyboard-cue tests: the system's cue settings held for a
// scope, and what two pictures of one window differ in (an underline is a
// run on one row, a focus rectangle the outline of a box).
#pragma once
#include "Dib.h"
#include <windows.h>
#include <vector>

// Sets SPI_SETKEYBOARDCUES and SPI_SETMENUUNDERLINES (the same setting on
// Windows) for the scope, without writing the profile; restores them after.
class CCueSettingScope
{
public:
    explicit CCueSettingScope(bool bShown)
    {
        ::SystemParametersInfoA(SPI_GETKEYBOARDCUES, 0, &m_bOldCues, 0);
        ::SystemParametersInfoA(SPI_GETMENUUNDERLINES, 0, &m_bOldMenu, 0);
        Set(bShown ? TRUE : FALSE, bShown ? TRUE : FALSE);
    }
    ~CCueSettingScope() { Set(m_bOldCues, m_bOldMenu); }
    CCueSettingScope(const CCueSettingScope&) = delete;
    CCueSettingScope& operator=(const CCueSettingScope&) = delete;

private:
    static void Set(BOOL bCues, BOOL bMenu)
    {
        ::SystemParametersInfoA(SPI_SETKEYBOARDCUES, 0, (PVOID)(INT_PTR)bCues, 0);
        ::SystemParametersInfoA(SPI_SETMENUUNDERLINES, 0, (PVOID)(INT_PTR)bMenu, 0);
    }
    BOOL m_bOldCues = TRUE;
    BOOL m_bOldMenu = TRUE;
};

// The pixels in which two pictures of the same size differ.
struct CueDiff
{
    int nCount = 0;
    RECT rcBounds = {0, 0, 0, 0}; // bounding box of the differing pixels
    bool bOnOutline = true;       // every one lies on the outline of rcBounds

    bool IsOneRow() const { return nCount > 0 && rcBounds.bottom - rcBounds.top == 1; }
    int Width() const { return rcBounds.right - rcBounds.left; }
    int Height() const { return rcBounds.bottom - rcBounds.top; }
};

inline CueDiff DiffPictures(const CTestDib& a, const CTestDib& b)
{
    CueDiff d;
    const int cx = a.Width() < b.Width() ? a.Width() : b.Width();
    const int cy = a.Height() < b.Height() ? a.Height() : b.Height();
    RECT rc = {cx, cy, -1, -1};
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
            {
                ++d.nCount;
                rc.left = x < rc.left ? x : rc.left;
                rc.top = y < rc.top ? y : rc.top;
                rc.right = x + 1 > rc.right ? x + 1 : rc.right;
                rc.bottom = y + 1 > rc.bottom ? y + 1 : rc.bottom;
            }
    if (d.nCount == 0)
        return d;
    d.rcBounds = rc;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y) && x != rc.left && x != rc.right - 1 && y != rc.top &&
                y != rc.bottom - 1)
                d.bOnOutline = false;
    return d;
}

// Pixels of one colour on a row between two columns.
inline int CountOnRow(const CTestDib& dib, int y, int x0, int x1, COLORREF clr)
{
    int n = 0;
    for (int x = x0; x < x1; ++x)
        n += dib.GetPixel(x, y) == clr ? 1 : 0;
    return n;
}

// The rows on which two pictures differ, each with the span of its
// differing pixels and their number (equal to the span's width when they
// form one unbroken run, as an underline does).
struct CueDiffRow
{
    int y, x0, x1, nCount;
};

inline std::vector<CueDiffRow> DiffRows(const CTestDib& a, const CTestDib& b)
{
    std::vector<CueDiffRow> rows;
    const int cx = a.Width() < b.Width() ? a.Width() : b.Width();
    const int cy = a.Height() < b.Height() ? a.Height() : b.Height();
    for (int y = 0; y < cy; ++y)
    {
        CueDiffRow row = {y, -1, -1, 0};
        for (int x = 0; x < cx; ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
            {
                if (row.x0 < 0)
                    row.x0 = x;
                row.x1 = x + 1;
                ++row.nCount;
            }
        if (row.nCount > 0)
            rows.push_back(row);
    }
    return rows;
}
