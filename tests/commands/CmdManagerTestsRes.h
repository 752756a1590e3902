// Resource identifiers of the command manager tests (a range of their own,
// apart from the other resource scripts of the command tests).
#pragma once

#define IDR_CMDMGRTEST_MENU 42100
#define ID_CMDMGRTEST_OPEN 42101
#define ID_CMDMGRTEST_RECENT 42102
#define ID_CMDMGRTEST_EXIT 42103
#define ID_CMDMGRTEST_HELP 42104
#define ID_CMDMGRTEST_NESTED 42105

#define IDR_CMDMGRTEST_TOOLBAR 42110
#define ID_CMDMGRTEST_TB_RED 42111
#define ID_CMDMGRTEST_TB_BLUE 42112
#define IDR_CMDMGRTEST_TOOLBAR_BAD 42113
