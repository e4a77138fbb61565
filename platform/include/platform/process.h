/// @file process.h
/// Starting another program: by path, in a working folder of its own, without waiting for it.
#pragma once
#include <string>

namespace plat {

/// Starts the program at `path` with `workingFolder` as its current directory, no arguments
/// (its argv[0] is the path) and the caller's environment. Both names are taken as the system
/// writes them (backslashes, any ASCII case; files.h).
///
/// The caller never waits: the program is handed to the system, so no zombie is left behind
/// whether or not anybody looks at it again. It inherits no descriptor but the three standard
/// streams, starts with default signal handling and an empty signal mask, and runs in a session
/// of its own, so closing the caller (or its terminal) does not take it along.
///
/// False, with a reason, when the program could not be started (missing, not executable, the
/// folder missing); the program's own later failures are not seen here.
bool StartProgram(const std::string& path, const std::string& workingFolder, std::string* whyNot = nullptr);

}  // namespace plat
