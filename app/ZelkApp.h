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

    DECLARE_MESSAGE_MAP()
};

extern CZelkApp theApp;
