#pragma once
// The text-mode window kit: everything an application uses.

#include "platform/terminal/keys.h"
#include "textkit/boxes.h"
#include "textkit/colours.h"
#include "textkit/dialogs.h"
#include "textkit/editbox.h"
#include "textkit/file_dialogs.h"
#include "textkit/files.h"
#include "textkit/menus.h"
#include "textkit/messages.h"
#include "textkit/system.h"
#include "textkit/window.h"
