// Zelk's main dialog in a program of its own that sets the kit up as Zelk
// does, except that popup menus open without animation: the system menu
// benchmark compares its Alt+Space with that of the plain dialog, where
// the system's menu has no animation either. The dialog and its resources
// are Zelk's own (app/ZelkApp.cpp, app/ZelkDlg.cpp, app/AboutDlg.cpp,
// app/Zelk.rc).
#include "../../app/ZelkApp.h"

namespace
{
class CZelkAnimationOffApp : public CZelkApp
{
public:
    CZelkAnimationOffApp() { m_nMenuAnimationType = 0; } // "(none)"
};

CZelkAnimationOffApp theAnimationOffApp;
} // namespace
