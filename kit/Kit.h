// Umbrella header of the kit.
#pragma once
#include "Framework.h"
#include "theme/Theme.h"
#include "hooks/Hooks.h"
#include "resources/RegistryArchiver.h"
#include "resources/ResourceManager.h"
#include "resources/ResDlg.h"
#include "resources/ResPP.h"
#include "commands/CmdIcon.h"
#include "commands/CmdItem.h"
#include "commands/CmdProfile.h"
#include "commands/CmdManager.h"
#include "dialogs/Dialogs.h"
