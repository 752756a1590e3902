// WinMain of programs built on the framework. It lives in the library but is
// only linked into programs with an application object: the CWinApp
// constructor calls AfxLinkAppMain, which sits in this file.
#include "WinApp.h"

void AFXAPI AfxLinkAppMain()
{
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
