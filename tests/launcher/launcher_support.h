// Shared helpers of the launcher tests: scratch folders, files, and the message pump.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/window.h"

namespace launcher_test {

inline std::string FixturePath(const std::string& name) {
  return std::string(ZAVO_TEST_FIXTURES) + "/launcher/" + name;
}

// A file that cannot be opened gives an empty vector, just as an empty file does; use Exists to
// tell the two apart.
inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string ReadText(const std::string& path) {
  std::vector<uint8_t> b = ReadBytes(path);
  return std::string(b.begin(), b.end());
}

// Makes missing parent folders first and replaces the content of a file that is already there.
inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& data) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

inline void WriteText(const std::string& path, const std::string& text) {
  WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// Uses lstat, so a dangling symbolic link and a file without read permission both count as
// existing.
inline bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

/// Names of the entries of a folder, sorted.
inline std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(folder)) out.push_back(e.path().filename().string());
  // The iterator's order is unspecified. Sorting goes by byte value, so "DSOUND.DLL" comes before
  // "dinput.dll" in expected lists.
  std::sort(out.begin(), out.end());
  return out;
}

/// A fresh folder for one test, removed afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zavosel-test-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so it needs a writable, zero-terminated
    // buffer.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    // On failure the path stays empty, and the destructor then removes nothing.
    path_ = ::mkdtemp(buf.data()) != nullptr ? buf.data() : "";
  }
  ~ScratchFolder() {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing out of the destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  // Plain text joining: backslashes and a trailing slash in rel reach the code under test
  // unchanged.
  std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

 private:
  std::string path_;
};

/// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied because setenv may invalidate the pointer from getenv.
    if (const char* old = std::getenv(name)) {
      had_ = true;
      old_ = old;
    }
    // A null value removes the variable for the object's life.
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (had_) {
      ::setenv(name_.c_str(), old_.c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }

 private:
  std::string name_, old_;
  // Tells a variable that was unset from one set to an empty string, so the destructor restores
  // the right state.
  bool had_ = false;
};

}  // namespace launcher_test
