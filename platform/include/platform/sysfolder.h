/// @file sysfolder.h
/// The stand-in for the Windows system folder, and for the set-up that installs the display
/// and sound run-time into it.
#pragma once
#include <string>

namespace plat {

/// The per-user folder that takes the place of the Windows system folder: ZAVO_SYSTEM_DIR
/// when set, else $XDG_DATA_HOME/zavo95/system, else ~/.local/share/zavo95/system. It is made
/// when missing (when that fails, the copies into it fail later and say so). Never a trailing
/// slash, except for "/" itself.
std::string SystemFolder();

/// Appends a name to a folder with exactly one separator between them, whether the folder
/// ends in one (a root such as "/") or the name starts with one ("\\MSVCRT40.DLL").
std::string JoinPath(const std::string& folder, const std::string& name);

/// True when a name read from the disc stays inside the folder it is put in: not empty, not
/// absolute, and no part (between '/' or '\\') that is "." or ".." or empty.
bool NameStaysInFolder(const std::string& name);

enum class SetupResult {
  Done,           // everything the set-up folder holds is in the system folder
  RestartNeeded,  // done, but the machine must restart first (the stand-in never asks this)
  Failed,         // the set-up folder is missing, or a file could not be installed
};

/// The stand-in for the display and sound run-time set-up: copies (LZ-expanding, lz.h) every
/// file of setupFolder that the system folder lacks into it. Files already there are kept. A
/// name that would leave the system folder is refused (Failed, with why; the others are copied).
SetupResult InstallSystemFiles(const std::string& setupFolder, std::string* whyNot = nullptr);

}  // namespace plat
