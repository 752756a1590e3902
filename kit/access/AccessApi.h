// The COM and MSAA functions the kit's accessibility uses, bound on first
// use so that starting a program loads none of their libraries.
#pragma once
#include "Framework.h"
#include <oleacc.h>

namespace ExtAccessApi
{
// Loads the libraries once; false when one of them or a function is missing.
bool Load();
// Each needs a successful Load first.
LRESULT LresultFromObject(REFIID riid, WPARAM wParam, LPUNKNOWN punk);
HRESULT AccessibleObjectFromWindow(HWND hWnd, DWORD dwObjectID, REFIID riid, void** ppv);
// Joins this thread to a single-threaded apartment once (a client in
// another process reaches the object through it).
bool EnsureApartment();
// A BSTR of an ANSI text, or NULL.
BSTR AllocString(LPCSTR lpsz);

// The interface identifiers, defined here (the import library of oleacc
// resolves IID_IAccessible to a stub that matches nothing).
extern const IID kIID_IUnknown;
extern const IID kIID_IDispatch;
extern const IID kIID_IAccessible;
} // namespace ExtAccessApi
