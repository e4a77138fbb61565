/// @file files.h
/// File names as the game writes them: backslashes are folder separators and names are found
/// without regard to ASCII case.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

/// Turns a name with backslashes into a path with slashes, and finds each component in its
/// folder: the exact name first, then a case-insensitive (ASCII) match. Relative names are
/// taken from the current directory. When a component is not found, the rest is kept as
/// given (so a file can still be created there). Returns the resolved path.
std::string ResolvePath(const std::string& name);

bool FileExists(const std::string& name);

/// Reads a whole file (resolved as above). Fails on a missing or unreadable file, or one larger
/// than maxBytes.
bool ReadWholeFile(const std::string& name, std::vector<uint8_t>* out, size_t maxBytes = 64u << 20);

/// Writes a file atomically: a temporary file in the same folder, flushed to disk, then renamed
/// over the target. On failure the target is unchanged.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size);

/// Creates a folder and its parents.
bool MakeFolders(const std::string& path);

/// The folder of the running program.
std::string ProgramFolder();

}  // namespace plat
