// Basic definitions shared by every framework header: the Windows headers in
// their ANSI form and the diagnostic macros.
#pragma once

#ifdef UNICODE
#error "The framework is built as ANSI: do not define UNICODE."
#endif

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// windowsx.h is left out on purpose: its macros (SubclassWindow, CopyRgn, ...)
// would hide members of the same names; include it where GET_X_LPARAM is used.
#include <commctrl.h>
#include <tchar.h>
#include <cassert>
#include <cstddef>

#ifndef ASSERT
#ifdef NDEBUG
#define ASSERT(f) ((void)0)
#else
#define ASSERT(f) assert(f)
#endif
#endif
#ifndef VERIFY
#ifdef NDEBUG
#define VERIFY(f) ((void)(f))
#else
#define VERIFY(f) assert(f)
#endif
#endif
#ifndef ASSERT_VALID
#define ASSERT_VALID(p) ((void)0)
#endif
#ifndef TRACE
#define TRACE(...) ((void)0)
#endif
#ifndef UNUSED_ALWAYS
#define UNUSED_ALWAYS(x) ((void)(x))
#endif
#ifndef AFXAPI
#define AFXAPI
#endif
#ifndef AFX_CDECL
#define AFX_CDECL
#endif

// Opaque position of collection iteration.
struct __POSITION {};
typedef __POSITION* POSITION;
#define BEFORE_START_POSITION ((POSITION)-1L)
