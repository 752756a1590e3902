// Keyboard cues: whether a window shows its mnemonic underlines and its
// focus rectangle (the UI state of WM_UPDATEUISTATE, WM_CHANGEUISTATE and
// WM_QUERYUISTATE).
//
// Each kit window that draws cues keeps its own state word (UISF_HIDEACCEL,
// UISF_HIDEFOCUS) and hands the three messages to these helpers. On Windows
// DefWindowProc keeps the same state for every window and passes updates on
// to the children; the Wine this system runs on keeps none, so a kit window
// with children passes each update on itself where the system does not. The
// kit's dialog is the top of the tree: it starts its state from the system's
// keyboard-cue setting and clears the hide bits when the keyboard is used.
#pragma once
#include <windows.h>

class CExtUiState
{
public:
    // The two bits a state word may hold.
    static const DWORD g_dwAllFlags = UISF_HIDEACCEL | UISF_HIDEFOCUS;

    // The state of a window that starts a tree: both cues hidden when the
    // system hides them until the keyboard is used (SPI_GETKEYBOARDCUES off),
    // none hidden otherwise.
    static DWORD InitialState();
    // Menus opened with the mouse underline their mnemonics only when the
    // system says so (SPI_GETMENUUNDERLINES).
    static bool AreMenuUnderlinesShown();

    // Applies the wParam of WM_UPDATEUISTATE or WM_CHANGEUISTATE to a state
    // word. UIS_INITIALIZE stands for the state InitialState gives (both bits
    // when the high word names none). Returns true when the word changed; a
    // request with an unknown action or unknown bits changes nothing.
    static bool Apply(DWORD& dwState, WPARAM wParam);

    // The state a new window takes from its parent (0 without one).
    static DWORD FromParent(HWND hWnd);

    // What a kit control does with the three messages: keeps dwState,
    // repaints when it changed, passes updates on to its children where the
    // system does not. True when the message was answered (lResult set);
    // WM_UPDATEUISTATE still goes on to the window's base procedure, which
    // the caller runs afterwards.
    static bool OnControlMessage(HWND hWnd, DWORD& dwState, UINT message, WPARAM wParam, LRESULT& lResult);

    // The same for the top of a tree (the kit's dialog): WM_CHANGEUISTATE
    // goes up to the parent of a child window, and at the top becomes a
    // WM_UPDATEUISTATE of the window itself when it changes something.
    static bool OnTopLevelMessage(HWND hWnd, DWORD& dwState, UINT message, WPARAM wParam, LRESULT& lResult);

    // Keyboard use inside hWndTop's tree: Alt shows both cues, Tab and the
    // arrow keys show the focus rectangle (what the system's dialog manager
    // and DefWindowProc do). Sends WM_CHANGEUISTATE to hWndTop when needed.
    static void OnKeyboardInput(HWND hWndTop, const MSG& msg);

    // Sends WM_UPDATEUISTATE to every direct child of hWnd when the system
    // does not do it itself.
    static void ForwardToChildren(HWND hWnd, WPARAM wParam);
    // Whether the system's DefWindowProc keeps the UI state (it does on
    // Windows; Wine answers 0 to every WM_QUERYUISTATE). Asked once.
    static bool SystemKeepsState();
};
