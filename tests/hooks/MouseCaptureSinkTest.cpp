// The mouse-capture mixin: taking and releasing the capture, and mouse input
// following the capture.
#include "HookTestSupport.h"

namespace
{
// A control that counts the captures it takes through the mixin.
class CountingCapture : public CExtMouseCaptureSink
{
public:
    int m_nTaken = 0;
    HWND SetCapture(HWND hWnd) override
    {
        ++m_nTaken;
        return CExtMouseCaptureSink::SetCapture(hWnd);
    }
};
} // namespace

TEST(MouseCaptureSink, TakesAndReleasesTheCaptureAndInputFollowsIt)
{
    Trace trace;
    TestWindow left(trace, "left", WS_POPUP | WS_VISIBLE, NULL, {100, 100, 250, 250});
    TestWindow right(trace, "right", WS_POPUP | WS_VISIBLE, NULL, {300, 100, 450, 250});
    ASSERT_TRUE(MakeActive(left.m_hWnd));
    MoveMouseTo(ClientCentreOnScreen(left.m_hWnd));
    ASSERT_TRUE(PumpUntil([&]() { return left.Received(WM_MOUSEMOVE); }));

    CountingCapture sink;
    CExtMouseCaptureSink& mixin = sink;
    EXPECT_EQ(mixin.SetCapture(left.m_hWnd), (HWND)NULL);
    EXPECT_EQ(sink.m_nTaken, 1);
    EXPECT_EQ(CExtMouseCaptureSink::GetCapture(), left.m_hWnd);

    // While the left window has the capture, moves over the right one go to it.
    left.m_received.clear();
    right.m_received.clear();
    const POINT ptOverRight = ClientCentreOnScreen(right.m_hWnd);
    MoveMouseTo(ptOverRight);
    ASSERT_TRUE(PumpUntil([&]() { return left.Received(WM_MOUSEMOVE); }));
    EXPECT_FALSE(right.Received(WM_MOUSEMOVE));
    POINT ptLeftClient = ptOverRight;
    ::ScreenToClient(left.m_hWnd, &ptLeftClient);
    EXPECT_EQ(left.LastReceived(WM_MOUSEMOVE).lParam, MAKELPARAM(ptLeftClient.x, ptLeftClient.y));

    EXPECT_EQ(mixin.SetCapture(left.m_hWnd), left.m_hWnd);
    EXPECT_TRUE(CExtMouseCaptureSink::ReleaseCapture());
    EXPECT_EQ(CExtMouseCaptureSink::GetCapture(), (HWND)NULL);
    EXPECT_TRUE(PumpUntil([&]() { return left.Received(WM_CAPTURECHANGED); }));

    // Released, the moves go to the window under the mouse again.
    left.m_received.clear();
    MoveMouseTo({ptOverRight.x + 3, ptOverRight.y + 3});
    EXPECT_TRUE(PumpUntil([&]() { return right.Received(WM_MOUSEMOVE); }));
    EXPECT_FALSE(left.Received(WM_MOUSEMOVE));
}
