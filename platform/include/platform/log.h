/// @file log.h
/// The one way a program of this project says something on standard error: one line, behind
/// the program's own name, whichever layer writes it.
#pragma once

namespace plat {

/// The name each line starts with ("zavo95", "zavosel"); set once at the program's start.
void SetLogName(const char* name);
const char* LogName();

/// Writes "name: text\n" to standard error, formatted as printf does.
void LogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace plat
