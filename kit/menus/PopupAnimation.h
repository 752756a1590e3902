// The frames of the opening animation of the kit's popup windows and of
// the expansion effect of personalised menus.
//
// Composition is kept apart from windows: stat_ComposeAnimationFrame takes
// the kind, the progress, the background and the finished picture and writes
// the frame into a work buffer, so every kind can be checked and measured on
// small buffers in memory.
//
// CExtPopupAnimation holds the pictures a running animation needs (the three
// pixel buffers and the screen snapshot) and paints a frame from them. The
// state of the animation (kind, progress, finished, the sound at the end)
// and its steps belong to the popup window (CExtPopupBaseWnd), which calls:
//   - AnimPaintFrame      from WM_PAINT while the animation runs;
//   - AnimTakeScreenSnapshot just before the window is shown;
//   - AnimDeleteBuffers   when an animation is prepared or ends, or the
//                         window changes size.
#pragma once
#include "Framework.h"
#include <functional>

// A 32-bit device-independent bitmap (40-byte header, one plane, rows stored
// bottom-up, no compression) whose pixels are reached directly. A new buffer
// starts with every pixel zero.
class CExtAnimationBuffer
{
public:
    CExtAnimationBuffer() = default;
    ~CExtAnimationBuffer() { Destroy(); }
    CExtAnimationBuffer(const CExtAnimationBuffer&) = delete;
    CExtAnimationBuffer& operator=(const CExtAnimationBuffer&) = delete;

    // False (and an empty buffer) for a size that is not positive or too big
    // and when the system refuses the section.
    bool Create(int cx, int cy);
    void Destroy();
    bool IsEmpty() const { return m_hBitmap == NULL; }
    HBITMAP GetHandle() const { return m_hBitmap; }
    DWORD* GetBits() const { return m_pBits; }
    int GetWidth() const { return m_cx; }
    int GetHeight() const { return m_cy; }

private:
    HBITMAP m_hBitmap = NULL;
    DWORD* m_pBits = NULL;
    int m_cx = 0, m_cy = 0;
};

// One displayed item of a menu for the expansion effect: its top and height
// in the finished picture (client coordinates, y down) and whether the
// expansion reveals it.
struct ANIMATION_ITEM_t
{
    int nTop;
    int nHeight;
    bool bRevealed;
};

// Everything one frame is composed from. Buffers are cx by cy pixels, rows
// stored bottom-up (the first row in memory is the bottom row of the
// picture). rcContent is in client coordinates (y down).
struct ANIMATION_FRAME_t
{
    int nKind = 0;
    int nPercent = 0;
    int nPercentOld = 0;
    int cx = 0, cy = 0;
    const DWORD* pBk = NULL;    // what the screen showed
    const DWORD* pFinal = NULL; // the popup's finished picture over pBk
    DWORD* pWork = NULL;        // the frame; keeps the previous frame between calls
    RECT rcContent = {0, 0, 0, 0};
    int nShadowSize = 0;        // self-painted shadow margin, left out by the pixel kinds
    const ANIMATION_ITEM_t* pItems = NULL; // kind -2 of a menu; NULL for a popup without items
    int nItemCount = 0;
    int (*pfnRand)() = NULL;    // random source of Noise (kind 7); NULL: rand()
};

// Composes the frame into f.pWork and gives in rcCopy the client rectangle
// of the work buffer that must reach the screen (empty: nothing changes this
// frame). False for inconsistent input (missing buffers, bad sizes), with
// nothing written.
bool stat_ComposeAnimationFrame(const ANIMATION_FRAME_t& f, RECT& rcCopy);

// The Fade mix of nBytes bytes at p % (0 to 100; other values are taken as
// the nearest end): every byte becomes (background * (100 - p) + final * p)
// / 100 with integer division. One entry per path so that each can be
// checked alone: plain C++, SSE2, and AVX2, which gives false and writes
// nothing on a processor without it. The Fade frame picks the fastest the
// processor has; all give the same bytes.
void stat_FadeBytesScalar(const BYTE* pBk, const BYTE* pFinal, BYTE* pWork, size_t nBytes, int p);
void stat_FadeBytesSse2(const BYTE* pBk, const BYTE* pFinal, BYTE* pWork, size_t nBytes, int p);
bool stat_FadeBytesAvx2(const BYTE* pBk, const BYTE* pFinal, BYTE* pWork, size_t nBytes, int p);

class CExtPopupAnimation
{
public:
    CExtPopupAnimation() = default;
    virtual ~CExtPopupAnimation();
    CExtPopupAnimation(const CExtPopupAnimation&) = delete;
    CExtPopupAnimation& operator=(const CExtPopupAnimation&) = delete;

    // Deletes the three buffers (and nothing else).
    void AnimDeleteBuffers();
    // Takes a picture of the screen rectangle where the window is about to
    // show, used as the background on systems with desktop composition.
    void AnimTakeScreenSnapshot(const RECT& rcScreen);
    void AnimDeleteScreenSnapshot();
    // Whether the last composed frame is the finished picture in every pixel
    // (the last frame of most kinds); false without buffers.
    bool AnimFrameIsFinal() const;

    // Paints the frame of kind nKind at nPercent (nPercentOld before the
    // last step) into hDC, the client DC of the window hWnd. At the first
    // frame the buffers are made: the background from the snapshot or the
    // window's own surface, the finished picture through paintContent over a
    // copy of it. False when a buffer could not be made (nothing is painted;
    // the next frame tries again).
    bool AnimPaintFrame(HDC hDC, HWND hWnd, int nKind, int nPercent, int nPercentOld, const RECT& rcContent,
                        int nShadowSize, const std::function<void(HDC)>& paintContent,
                        const ANIMATION_ITEM_t* pItems = NULL, int nItemCount = 0);

    CExtAnimationBuffer m_bmpScreenBk, m_bmpFinal, m_bmpWork;
    HBITMAP m_bmpScreenSnapshot = NULL;

private:
    bool MakeBuffers(HDC hDC, int cx, int cy, const std::function<void(HDC)>& paintContent);
};
