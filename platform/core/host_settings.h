#pragma once
// The virtual PC's own settings. The programs' command lines stay as they are,
// so the host side is configured from the environment:
//   LUMO_DISPLAY    "window" or "headless" (default: window when DISPLAY or
//                   WAYLAND_DISPLAY is set, else headless)
//   LUMO_SCRIPT     path of an input script; implies a virtual clock
//   LUMO_SCALE      integer window scale (default 1)
//   LUMO_EMS_PAGES  total 16 KB pages of the expanded-memory manager
//                   (default 2048, i.e. 32 MiB; 0 means no manager)
//   LUMO_SCREENSHOT_DIR  folder for screenshots (default: current directory)
//   LUMO_THREADS    threads a render traces on, 1 to 256 (default: the
//                   machine's cores; 1 traces on the program's own thread)
// and one setting of the host itself:
//   SHELL           the shell the editor's DOS shell command runs
//                   (default /bin/sh)

#include <optional>
#include <string>

namespace host {

enum class Display { Window, Headless };

Display displayChoice();
std::optional<std::string> inputScriptPath();
int windowScale();
int emsTotalPages();
std::string screenshotDir();
int renderThreads();
std::string userShell();

// Reads an environment variable; nothing when unset or empty.
std::optional<std::string> environment(const char* name);

} // namespace host
