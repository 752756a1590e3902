// Mnemonics of control texts, one rule for every control and dialog.
//
// A text marks its keyboard mnemonic with an ampersand before a character
// ("&Save" has S); "&&" stands for an ampersand and marks nothing, and an
// ampersand at the very end marks nothing either. Texts are in a code page
// (the active one unless told otherwise) and are walked a character at a
// time, so the marked character may take several bytes (UTF-8, double-byte
// code pages) and a byte inside a character is never taken for '&'.
//
// A pressed key matches a mnemonic the way the system's buttons and dialog
// manager match it: the character the key types and the marked character
// are compared as UTF-16, both upper-cased by the system (CharUpperBuffW),
// so letters beyond ASCII match in either case too.
#pragma once
#include "Framework.h"
#include <windows.h>

class CExtMnemonic
{
public:
    // Finds the mnemonic of lpszText: nPos is the byte index of the marked
    // character and nLen its length in bytes. False when there is none.
    static bool Find(LPCSTR lpszText, int& nPos, int& nLen, UINT nCodePage = CP_ACP);

    // The marked character as a Unicode code point; 0 when the text has no
    // mnemonic or the marked bytes are not a valid character.
    static UINT GetChar(LPCSTR lpszText, UINT nCodePage = CP_ACP);

    // Whether nChar (a Unicode code point, as CharFromKey gives) is the
    // mnemonic of lpszText, without regard to case.
    static bool Matches(LPCSTR lpszText, UINT nChar, UINT nCodePage = CP_ACP);

    // Whether two code points are the same character without regard to case.
    static bool SameCharNoCase(UINT nChar1, UINT nChar2);

    // The character the key nVirtualKey types, as a code point, with the
    // present keyboard state (Alt left out: it only selects the mnemonic)
    // and the keyboard layout of hWnd's thread; 0 when the key types no
    // printable character. A VK_PACKET key (a character typed by an input
    // method or sent as Unicode input) carries its UTF-16 unit in the high
    // word of the key message's lParam, lKeyData.
    static UINT CharFromKey(HWND hWnd, UINT nVirtualKey, LPARAM lKeyData = 0);

    // Upper case of a code point, as the system gives it (CharUpperBuffW);
    // the code point itself when it has none or is not a character.
    static UINT ToUpper(UINT nChar);

    // The next character of a text in nCodePage after the one at p (p itself
    // at the terminating zero).
    static LPCSTR NextChar(LPCSTR p, UINT nCodePage = CP_ACP);

    // The text as shown: every single "&" left out, "&&" kept as one "&".
    static CString RemoveMarks(LPCSTR lpszText, UINT nCodePage = CP_ACP);
};
