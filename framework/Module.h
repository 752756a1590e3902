// Process-wide module state: the instance and resource handles, and the
// clean-up of temporary handle wrappers made by FromHandle.
#pragma once
#include "FrameworkBase.h"

// Instance handle of the executable (GetModuleHandle(NULL) unless set).
HINSTANCE AFXAPI AfxGetInstanceHandle();
void AFXAPI AfxSetInstanceHandle(HINSTANCE hInst);

// Module searched for resources (defaults to the instance handle).
HINSTANCE AFXAPI AfxGetResourceHandle();
void AFXAPI AfxSetResourceHandle(HINSTANCE hResource);

// Temporary wrappers (CWnd::FromHandle, CDC::FromHandle, ...) live until the
// next idle time. Each kind of wrapper registers one function that frees its
// temporary objects; AfxDeleteTempObjects runs all of them.
typedef void (*AFX_TEMP_CLEANUP_PROC)();
void AFXAPI AfxRegisterTempCleanup(AFX_TEMP_CLEANUP_PROC pfn);
void AFXAPI AfxDeleteTempObjects();
