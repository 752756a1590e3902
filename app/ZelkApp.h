// CZelkApp: the application object. It prepares the process, points the
// profile at the registry key "Zelk" and runs the main dialog modally; the
// process ends when that dialog closes.
#pragma once
#include "Kit.h"

class CZelkApp : public CWinApp
{
public:
    CZelkApp();
    ~CZelkApp() override;

    BOOL InitInstance() override;
    // Binds the common controls at the first idle moment of the main
    // dialog's modal loop (see InitInstance).
    BOOL OnIdle(LONG lCount) override;

protected:
    // The opening animation of the kit's popup menus: 4, "Fade". A program
    // that runs Zelk's dialog otherwise as Zelk does may choose another.
    int m_nMenuAnimationType = 4;

    DECLARE_MESSAGE_MAP()
};

extern CZelkApp theApp;
