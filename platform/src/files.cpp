/*
 * Finds, reads and writes files through POSIX calls, letting names written with backslashes or in
 * another letter case match what is on disk. FileExists and ReadWholeFile pass their name through
 * ResolvePath, which matches it folder by folder. WriteFileAtomic and MakeFolders take the path
 * exactly as given, so a caller who wants an existing file matched without regard to case resolves
 * the name first. Failures come back as false.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ascii_fold.h"

namespace plat {
namespace {

// lstat looks at the name itself, so a link counts as present even when its target is missing.
bool PathExists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

// Finds `component` inside `folder`: exact first, then an ASCII case-folded match (the first in
// name order, so the choice does not depend on the directory's order).
bool FindComponent(const std::string& folder, const std::string& component, std::string* found) {
  const std::string base = folder.empty() ? std::string(".") : folder;
  const std::string exact = folder.empty() ? component : (folder == "/" ? "/" + component : folder + "/" + component);
  if (PathExists(exact)) {
    *found = component;
    return true;
  }
  DIR* dir = ::opendir(base.c_str());
  if (dir == nullptr) return false;
  bool ok = false;
  std::string best;
  while (dirent* e = ::readdir(dir)) {
    // Byte order decides between several matches: for "readme", README wins over ReadMe because
    // 'E' sorts before 'e'.
    if (detail::AsciiEqualFolded(component, e->d_name) && (!ok || best.compare(e->d_name) > 0)) {
      best = e->d_name;
      ok = true;
    }
  }
  ::closedir(dir);
  if (ok) *found = best;
  return ok;
}

}  // namespace

// Repeated and trailing slashes drop out, and "." and ".." pass through unsearched. If only "data"
// exists, "Data\New\A.txt" becomes "data/New/A.txt": the first part is matched, and from the first
// miss on the rest keeps its spelling.
std::string ResolvePath(const std::string& name) {
  std::string p = name;
  for (char& c : p) {
    if (c == '\\') c = '/';
  }
  std::string out;
  size_t pos = 0;
  if (!p.empty() && p[0] == '/') {
    out = "/";
    pos = 1;
  }
  bool searching = true;
  while (pos <= p.size()) {
    size_t next = p.find('/', pos);
    if (next == std::string::npos) next = p.size();
    std::string comp = p.substr(pos, next - pos);
    pos = next + 1;
    if (comp.empty()) {
      if (next >= p.size()) break;
      continue;
    }
    std::string found = comp;
    if (searching && comp != "." && comp != "..") {
      if (!FindComponent(out == "/" ? "/" : (out.empty() ? "" : out), comp, &found)) {
        searching = false;  // the rest does not exist yet: keep it as given
        found = comp;
      }
    }
    if (out.empty() || out == "/") {
      out += found;
    } else {
      out += "/" + found;
    }
    if (next >= p.size()) break;
  }
  if (out.empty()) out = p;
  return out;
}

bool FileExists(const std::string& name) {
  struct stat st;
  return ::stat(ResolvePath(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ReadWholeFile(const std::string& name, std::vector<uint8_t>* out, size_t maxBytes) {
  out->clear();
  const std::string path = ResolvePath(name);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  // The check uses the open descriptor, so it concerns the very file that is read. The size limit
  // is applied before any memory is taken.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return false;
  }
  out->resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < out->size()) {
    ssize_t n = ::read(fd, out->data() + got, out->size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  out->resize(got);
  return true;
}

// The data goes to a temporary file beside the target, so the rename stays within one file system
// and replaces the target in one step. Readers see the old file or the new one, not a part.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size) {
  std::string folder = ".";
  size_t slash = path.rfind('/');
  if (slash != std::string::npos) folder = slash == 0 ? "/" : path.substr(0, slash);
  std::string tmp = path + ".tmpXXXXXX";
  std::vector<char> name(tmp.begin(), tmp.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  size_t done = 0;
  bool ok = true;
  while (done < size) {
    ssize_t n = ::write(fd, p + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // The data has to be on disk before the rename, or a crash could leave the new name on
  // incomplete contents.
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  // mkstemp creates the file readable by its owner alone.
  if (ok) ::chmod(name.data(), 0644);
  if (ok && ::rename(name.data(), path.c_str()) != 0) ok = false;
  if (!ok) {
    ::unlink(name.data());
    return false;
  }
  // Make the rename itself durable.
  int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

bool MakeFolders(const std::string& path) {
  if (path.empty()) return false;
  std::string cur;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    cur = path.substr(0, next);
    // For "a/b/c" this makes "a", "a/b" and "a/b/c" in turn; a leading slash gives an empty
    // prefix, which is skipped. EEXIST is also reported for a plain file, hence the folder check
    // at the end.
    if (!cur.empty() && ::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) return false;
    pos = next + 1;
  }
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ProgramFolder() {
  char buf[4096];
  // readlink adds no terminator, so one byte is held back for it.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  if (n <= 0) return ".";
  buf[n] = '\0';
  std::string p(buf);
  size_t slash = p.rfind('/');
  // The result has no trailing slash, except that a program in the root folder gives "/".
  return slash == std::string::npos ? std::string(".") : p.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace plat
