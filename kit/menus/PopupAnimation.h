// The opening animation of the kit's popup windows and the expansion effect
// of personalised menus.
//
// Composition is kept apart from windows: stat_ComposeAnimationFrame takes
// the kind, the progress, the background and the finished picture and writes
// the frame into a work buffer, so every kind can be checked and measured on
// small buffers in memory.
//
// CExtPopupAnimation holds the animation state a popup window carries (kind,
// progress, the three pixel buffers and the screen snapshot). The popup calls
// it through a few entry points:
//   - AnimStatePrepare    when an animation is prepared (after the popup has
//                         had its say about the kind);
//   - AnimStateStep       on every tick of timer ANIM_TIMER_ID (every
//                         ANIM_TIMER_PERIOD ms); true when the animation ended;
//   - AnimPaintFrame      from WM_PAINT while the animation runs;
//   - AnimTakeScreenSnapshot just before the window is shown;
//   - AnimDeleteBuffers   when the animation ends or the window changes size.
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
    int (*pfnRand)() = NULL;    // random source of kinds 7; NULL: rand()
};

// Composes the frame into f.pWork and gives in rcCopy the client rectangle
// of the work buffer that must reach the screen (empty: nothing changes this
// frame). False for inconsistent input (missing buffers, bad sizes), with
// nothing written.
bool stat_ComposeAnimationFrame(const ANIMATION_FRAME_t& f, RECT& rcCopy);

// The Fade mix of nBytes bytes at p % (0 to 100), one path each: SSE2, and
// AVX2, which gives false and writes nothing on a processor without it. The
// Fade frame picks one of them; both give the same bytes.
void stat_FadeBytesSse2(const BYTE* pBk, const BYTE* pFinal, BYTE* pWork, size_t nBytes, int p);
bool stat_FadeBytesAvx2(const BYTE* pBk, const BYTE* pFinal, BYTE* pWork, size_t nBytes, int p);

class CExtPopupAnimation
{
public:
    enum : UINT
    {
        ANIM_TIMER_ID = 666,
        ANIM_TIMER_PERIOD = 30, // milliseconds
        ANIM_STEP = 20          // percent per tick
    };

    CExtPopupAnimation();
    virtual ~CExtPopupAnimation();

    // Settles the kind and clears the progress and the buffers. nKind is the
    // kind after the popup's own query; pfnRand draws the kind of "Random
    // select" (NULL: rand()). The kind and m_bAnimFinished are set; a screen
    // of 8 bits per pixel or less animates only kinds -1 and -2.
    void AnimStatePrepare(int nKind, int (*pfnRand)() = NULL);
    // One tick: advances the progress; true when the animation has finished
    // with this tick (m_bAnimFinished is then set and the kind is the global
    // option again). Nothing happens while no animation runs.
    bool AnimStateStep();
    // Deletes the three buffers (and nothing else).
    void AnimDeleteBuffers();
    // Takes a picture of the screen rectangle where the window is about to
    // show, used as the background on systems with desktop composition.
    void AnimTakeScreenSnapshot(const RECT& rcScreen);
    void AnimDeleteScreenSnapshot();

    // Paints the current frame into hDC, the client DC of the window hWnd.
    // At the first frame the buffers are made: the background from the
    // snapshot or the window's own surface, the finished picture through
    // paintContent over a copy of it. False when a buffer could not be made
    // (nothing is painted; the next frame tries again).
    bool AnimPaintFrame(HDC hDC, HWND hWnd, const RECT& rcContent, int nShadowSize,
                        const std::function<void(HDC)>& paintContent, const ANIMATION_ITEM_t* pItems = NULL,
                        int nItemCount = 0);

    int m_nAnimationType;
    int m_nAnimPercent = 0;
    int m_nAnimPercentOld = 0;
    bool m_bAnimFinished = true;
    int m_nSoundOnAnimationFinished = 0;
    CExtAnimationBuffer m_bmpScreenBk, m_bmpFinal, m_bmpWork;
    HBITMAP m_bmpScreenSnapshot = NULL;

    // Process clock (milliseconds) of the last animation step of any popup.
    static DWORD g_dwLastAnimationStepTime;

private:
    bool MakeBuffers(HDC hDC, int cx, int cy, const std::function<void(HDC)>& paintContent);
};
