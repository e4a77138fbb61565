/*
 * Finds the folder that stands in for the system folder and fills it from a setup folder.
 * SystemFolder picks the place from the environment and makes it; InstallSystemFiles then copies
 * each regular file there through LzCopyFile. JoinPath and NameStaysInFolder treat both slash and
 * backslash as separators.
 */
#include "platform/sysfolder.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/files.h"
#include "platform/lz.h"

namespace plat {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
  // Without a usable HOME the user database is asked, and /tmp is the last resort.
  if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
  return "/tmp";
}

std::string WithoutTrailingSeparators(std::string p) {
  while (p.size() > 1 && IsSeparator(p.back())) p.pop_back();
  return p;
}

}  // namespace

std::string SystemFolder() {
  std::string folder;
  if (const char* dir = std::getenv("ZAVO_SYSTEM_DIR"); dir != nullptr && dir[0] != '\0') {
    // A relative XDG_DATA_HOME is passed over, so the result does not depend on the current
    // folder.
    folder = dir;
  } else if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') {
    folder = JoinPath(data, "zavo95/system");
  } else {
    folder = JoinPath(HomeFolder(), ".local/share/zavo95/system");
  }
  folder = WithoutTrailingSeparators(folder);
  MakeFolders(folder);
  return folder;
}

// Exactly one separator is put between the parts: the folder's own if it ends in one, else the one
// that starts the name, else '/'. "a/" and "/b" give "a/b".
std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  size_t keep = folder.size();
  while (keep > 0 && IsSeparator(folder[keep - 1])) --keep;
  size_t skip = 0;
  while (skip < name.size() && IsSeparator(name[skip])) ++skip;
  // A root folder keeps its one separator: "/" + "x" is "/x".
  const char sep = keep < folder.size() ? folder[keep] : (skip > 0 ? name[0] : '/');
  return folder.substr(0, keep) + sep + name.substr(skip);
}

// Each part is checked, so "a\..\b", "a//b" and "a/" are all refused.
bool NameStaysInFolder(const std::string& name) {
  if (name.empty() || IsSeparator(name[0])) return false;
  size_t start = 0;
  for (;;) {
    size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    const std::string part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == name.size()) return true;
    start = end + 1;
  }
}

// One bad file does not stop the rest. The result is then Failed, and *whyNot tells of the last
// failure. A file already there counts as done, so setup can be repeated.
SetupResult InstallSystemFiles(const std::string& setupFolder, std::string* whyNot) {
  const std::string from = ResolvePath(setupFolder);
  DIR* dir = ::opendir(from.c_str());
  if (dir == nullptr) {
    if (whyNot != nullptr) *whyNot = from + ": no such folder";
    return SetupResult::Failed;
  }
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(dir)) {
    const std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    struct stat st;
    if (::stat(JoinPath(from, n).c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(n);
  }
  ::closedir(dir);
  // readdir gives no fixed order; sorting makes each run copy and report alike.
  std::sort(names.begin(), names.end());
  const std::string to = SystemFolder();
  SetupResult result = SetupResult::Done;
  for (const std::string& n : names) {
    // A backslash is a folder separator to the copy: "..\\x" would land beside the folder.
    if (!NameStaysInFolder(n)) {
      result = SetupResult::Failed;
      if (whyNot != nullptr) *whyNot = JoinPath(from, n) + ": a name that leaves the system folder; not copied";
      continue;
    }
    std::string why;
    // Looked up without regard to case, as the system folder's names are.
    const LzResult r = LzCopyFile(JoinPath(from, n), JoinPath(to, n), &why);
    if (r != LzResult::Ok && r != LzResult::DestinationExists) {
      result = SetupResult::Failed;
      if (whyNot != nullptr) *whyNot = why;
    }
  }
  return result;
}

}  // namespace plat
