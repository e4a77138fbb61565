/*
 * Keeps keys and typed values in one REGEDIT4 text file in the user's configuration folder. A
 * query takes gMutex, loads and parses the whole file and looks the answer up in that fresh copy,
 * so no settings are cached between calls. Changes go through RegistryTransaction, which loads
 * once, edits a copy of the store in memory and writes it out whole at Commit; the functions that
 * make a single change are transactions of one step. The LoadStatus of the load travels on to
 * SaveFile, which decides from it whether the old file may be replaced, must be backed up first or
 * must be left alone.
 */
#include "platform/registry.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "ascii_fold.h"
#include "platform/files.h"
#include "platform/log.h"

namespace plat {
namespace {

constexpr const char* kFileName = "settings.reg";
constexpr const char* kHeader = "REGEDIT4";
constexpr const char* kRoot = "HKEY_LOCAL_MACHINE";
constexpr const char* kClassComment = "; class: ";
// Far beyond anything the game stores; a larger file is not a settings file.
constexpr size_t kMaxFileBytes = 1u << 20;
// Backups kept beside the store before it stops making more (and stops writing over a file
// that would need one).
constexpr int kMaxBackups = 99;

// An empty name stands for the key's default value, which the file writes as @ instead of a quoted
// name.
struct Value {
  std::string name;
  uint32_t type = kRegNone;
  std::vector<uint8_t> data;
};

// Keys form a flat list, not a tree: a subkey is an entry whose path goes on after a backslash,
// and its parent need not be an entry itself.
struct Key {
  std::string path;  // below the root, as first written
  std::string className;
  std::vector<Value> values;
};

struct Store {
  std::vector<Key> keys;
};

// Missing and Ok let a save go ahead, Damaged makes it keep a backup first, and Unreadable forbids
// it. The queries do not look at the status; they rely on the store being empty in each state but
// Ok.
enum class LoadStatus { Missing, Ok, Damaged, Unreadable };

struct Loaded {
  LoadStatus status = LoadStatus::Missing;
  Store store;
  std::vector<uint8_t> raw;  // the file as read, kept for the backup of a damaged one
};

// Held around each load, each save and the removal of temporary files. It guards gLastWarning too,
// so WarnOnce must be called with it held. Edits to a transaction's own store take no lock, so two
// threads must not edit one transaction at once.
std::mutex gMutex;
std::string gLastWarning;  // so that one fault is reported once, not at every read

using detail::AsciiEqualFolded;

bool StartsFolded(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && AsciiEqualFolded(s.substr(0, prefix.size()), prefix);
}

// The pointer goes into store.keys, so adding or erasing a key may leave it dangling. Paths match
// without regard to ASCII case.
Key* FindKey(Store& store, const std::string& path) {
  for (Key& k : store.keys) {
    if (AsciiEqualFolded(k.path, path)) return &k;
  }
  return nullptr;
}

Value* FindValue(Key& key, const std::string& name) {
  for (Value& v : key.values) {
    if (AsciiEqualFolded(v.name, name)) return &v;
  }
  return nullptr;
}

// The text is passed through "%s" because it can hold a path, and a percent sign in it must not be
// taken for a format.
void Warn(const std::string& text) { plat::LogLine("%s", text.c_str()); }

// `what` tells one fault from the next (for a damaged file: its content).
void WarnOnce(const std::string& text, const std::string& what = std::string()) {
  // The zero byte keeps the two parts apart. Only the latest warning is remembered, so two faults
  // that take turns are each reported again.
  const std::string key = text + '\0' + what;
  if (key == gLastWarning) return;
  gLastWarning = key;
  Warn(text);
}

// ---- Reading the REGEDIT4 text ---------------------------------------------------------------

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return s.substr(b, e - b);
}

// A quoted text with the escapes \\ and \" starting at s[*pos] == '"'; *pos ends past the
// closing quote.
bool ParseQuoted(const std::string& s, size_t* pos, std::string* out) {
  out->clear();
  size_t i = *pos + 1;
  while (i < s.size()) {
    char c = s[i];
    if (c == '"') {
      *pos = i + 1;
      return true;
    }
    if (c == '\\') {
      // A backslash must be followed by a backslash or a quote. Any other character, or the end of
      // the text, fails the parse instead of being kept as written.
      if (i + 1 >= s.size() || (s[i + 1] != '\\' && s[i + 1] != '"')) return false;
      c = s[i + 1];
      ++i;
    }
    out->push_back(c);
    ++i;
  }
  return false;
}

// "bb,bb,..." (possibly empty); whitespace around the bytes is allowed.
bool ParseHexList(const std::string& text, std::vector<uint8_t>* out) {
  out->clear();
  std::string s = Trim(text);
  if (s.empty()) return true;
  size_t i = 0;
  for (;;) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    // A byte needs exactly two digits. Past the end of the text the digit counts as -1, so both
    // "0a,5" and a trailing comma as in "0a," are refused.
    int hi = i < s.size() ? HexDigit(s[i]) : -1;
    int lo = i + 1 < s.size() ? HexDigit(s[i + 1]) : -1;
    if (hi < 0 || lo < 0) return false;
    out->push_back(static_cast<uint8_t>(hi * 16 + lo));
    i += 2;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i == s.size()) return true;
    if (s[i] != ',') return false;
    ++i;
  }
}

// The start of the text picks the form: a quote, dword:, hex: or hex(n):. On failure *type and
// *data may already have been changed, so the caller must drop the value.
bool ParseData(const std::string& text, uint32_t* type, std::vector<uint8_t>* data) {
  std::string s = Trim(text);
  data->clear();
  if (!s.empty() && s[0] == '"') {
    size_t pos = 0;
    std::string str;
    if (!ParseQuoted(s, &pos, &str) || !Trim(s.substr(pos)).empty()) return false;
    *type = kRegString;
    data->assign(str.begin(), str.end());
    // The quoted form leaves the terminating zero out; it is put back here so that the data has
    // the same bytes as before Serialise wrote it.
    data->push_back(0);
    return true;
  }
  if (StartsFolded(s, "dword:")) {
    std::string digits = s.substr(6);
    // At most eight digits, so v cannot overflow. "dword:12c" gives v = 300, stored low byte first
    // as 2c 01 00 00.
    if (digits.empty() || digits.size() > 8) return false;
    uint32_t v = 0;
    for (char c : digits) {
      int d = HexDigit(c);
      if (d < 0) return false;
      v = v * 16u + static_cast<uint32_t>(d);
    }
    *type = kRegDword;
    for (int i = 0; i < 4; ++i) data->push_back(static_cast<uint8_t>(v >> (8 * i)));
    return true;
  }
  if (StartsFolded(s, "hex:")) {
    *type = kRegBinary;
    return ParseHexList(s.substr(4), data);
  }
  if (StartsFolded(s, "hex(")) {
    size_t close = s.find(')');
    // The digits start at index 4, so a bracket at 4 means there are none and one at 12 means
    // eight, the most a uint32_t can hold. In "hex(7):" the bracket is at 5 and the bytes start at
    // 7, which is close + 2.
    if (close == std::string::npos || close == 4 || close > 12 || close + 1 >= s.size() || s[close + 1] != ':') {
      return false;
    }
    uint32_t t = 0;
    for (size_t i = 4; i < close; ++i) {
      int d = HexDigit(s[i]);
      if (d < 0) return false;
      t = t * 16u + static_cast<uint32_t>(d);
    }
    *type = t;
    return ParseHexList(s.substr(close + 2), data);
  }
  return false;
}

// Fills store from the text; on failure *problem names the line and what is wrong with it.
bool ParseStore(const std::string& textIn, Store* store, std::string* problem) {
  std::string text = textIn;
  // A UTF-8 byte order mark is dropped, or the first line would not equal the header.
  if (text.size() >= 3 && static_cast<uint8_t>(text[0]) == 0xEF && static_cast<uint8_t>(text[1]) == 0xBB &&
      static_cast<uint8_t>(text[2]) == 0xBF) {
    text.erase(0, 3);
  }
  // This also catches UTF-16 text, where each ASCII character brings a zero byte with it.
  if (text.find('\0') != std::string::npos) {
    *problem = "it holds zero bytes (not a text file)";
    return false;
  }
  std::vector<std::string> lines;
  size_t start = 0;
  // A last line without a newline is still taken. Text that ends in a newline gives one more,
  // empty line, which the loop below skips.
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    std::string line = text.substr(start, nl - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (nl == text.size()) break;
    start = nl + 1;
  }

  auto fail = [&](size_t lineIndex, const char* what) {
    *problem = "line " + std::to_string(lineIndex + 1) + ": " + what;
    return false;
  };

  bool headerSeen = false;
  // Points into store->keys. Each key line sets it again after its push_back, so growth of the
  // vector does not leave it dangling.
  Key* key = nullptr;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = Trim(lines[i]);
    if (line.empty()) continue;
    // The first line that is not blank must be the header, in exactly this case; even a comment
    // before it is refused.
    if (!headerSeen) {
      if (line != kHeader) return fail(i, "the first line is not REGEDIT4");
      headerSeen = true;
      continue;
    }
    // Other comments have no place in the Store, so a comment added by hand is gone after the next
    // save.
    if (line[0] == ';') {
      if (key != nullptr && StartsFolded(line, kClassComment))
        key->className = Trim(line.substr(std::strlen(kClassComment)));
      continue;
    }
    if (line[0] == '[') {
      if (line.back() != ']') return fail(i, "a key line without its closing ']'");
      // The line starts with '[' and ends with ']', so it has at least two characters and the
      // subtraction cannot wrap.
      std::string full = line.substr(1, line.size() - 2);
      std::string root = std::string(kRoot) + "\\";
      if (!StartsFolded(full, root) || full.size() == root.size()) return fail(i, "a key outside HKEY_LOCAL_MACHINE");
      std::string path = full.substr(root.size());
      // A key that appears twice is merged into its first entry, which keeps its first spelling.
      key = FindKey(*store, path);
      if (key == nullptr) {
        store->keys.push_back(Key{path, "", {}});
        key = &store->keys.back();
      }
      continue;
    }
    if (key == nullptr) return fail(i, "a value before the first key");
    // i moves on while continued lines are joined, so the starting line is kept for the error
    // message.
    size_t first = i;
    // A value's data may go on over lines that end in a backslash.
    while (!line.empty() && line.back() == '\\' && i + 1 < lines.size()) {
      line.pop_back();
      line += Trim(lines[++i]);
    }
    std::string name;
    size_t pos = 0;
    if (line[0] == '@') {
      pos = 1;
    } else if (line[0] == '"') {
      if (!ParseQuoted(line, &pos, &name)) return fail(first, "a value name without its closing quote");
    } else {
      return fail(first, "neither a key, a value nor a comment");
    }
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    if (pos >= line.size() || line[pos] != '=') return fail(first, "a value without '='");
    Value v;
    v.name = name;
    if (!ParseData(line.substr(pos + 1), &v.type, &v.data)) return fail(first, "value data that cannot be read");
    // When a name is repeated within a key, the last value wins.
    if (Value* old = FindValue(*key, name)) {
      *old = v;
    } else {
      key->values.push_back(v);
    }
  }
  if (!headerSeen) {
    *problem = "it is empty (no REGEDIT4 line)";
    return false;
  }
  return true;
}

Loaded LoadFile(const std::string& path) {
  Loaded out;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return out;  // first run: no store yet
    out.status = LoadStatus::Unreadable;
    WarnOnce("the settings file " + path + " cannot be read (" + std::strerror(errno) + "); the defaults are used");
    return out;
  }
  // The file type is tested before the read because opening something like a pipe could block.
  if (!S_ISREG(st.st_mode) || !ReadWholeFile(path, &out.raw, kMaxFileBytes)) {
    out.status = LoadStatus::Unreadable;
    WarnOnce("the settings file " + path +
             " cannot be read (not a readable file of at most 1 MiB); the defaults are used");
    return out;
  }
  std::string problem;
  std::string text(out.raw.begin(), out.raw.end());
  if (!ParseStore(text, &out.store, &problem)) {
    out.status = LoadStatus::Damaged;
    // ParseStore may have added keys before it failed; they are dropped so that half of the
    // settings do not get mixed with defaults.
    out.store = Store{};
    WarnOnce("the settings file " + path + " is damaged (" + problem + "); the defaults are used", text);
    return out;
  }
  out.status = LoadStatus::Ok;
  return out;
}

// ---- Writing ---------------------------------------------------------------------------------

std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\\' || c == '"') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('"');
  return out;
}

// Tells whether string data can be written as quoted text and come back unchanged. It must end in
// a zero byte and have no control character before it: a newline would cut the line in two, and an
// inner zero byte would make the next load refuse the file. Bytes from 0x80 up are let through.
bool PlainText(const std::vector<uint8_t>& data) {
  if (data.empty() || data.back() != 0) return false;
  for (size_t i = 0; i + 1 < data.size(); ++i) {
    if (data[i] < 0x20 || data[i] == 0x7F) return false;
  }
  return true;
}

// A wrapped line ends in a comma and a backslash, which ParseStore takes as a sign to join the
// next one. The length is tested only when another byte follows, so no continuation line is left
// without data.
void AppendHex(std::string* out, std::string prefix, const std::vector<uint8_t>& data) {
  static const char kDigits[] = "0123456789abcdef";
  std::string line = prefix;
  for (size_t i = 0; i < data.size(); ++i) {
    line.push_back(kDigits[data[i] >> 4]);
    line.push_back(kDigits[data[i] & 15]);
    if (i + 1 < data.size()) {
      line.push_back(',');
      // Wrapped as the registry editor wraps long lists.
      if (line.size() >= 76) {
        *out += line + "\\\n";
        line = "  ";
      }
    }
  }
  *out += line + "\n";
}

// Whatever is written here must be readable by ParseStore, or the next load will find the file
// damaged. A change to one of the two needs the matching change in the other.
std::string Serialise(const Store& store) {
  std::string out = std::string(kHeader) + "\n\n";
  for (const Key& k : store.keys) {
    out += "[" + std::string(kRoot) + "\\" + k.path + "]\n";
    if (!k.className.empty()) out += kClassComment + k.className + "\n";
    for (const Value& v : k.values) {
      std::string lead = (v.name.empty() ? std::string("@") : Quote(v.name)) + "=";
      if (v.type == kRegDword && v.data.size() == 4) {
        // The bytes are widened before the shift: left alone they would promote to int, where 0x80
        // << 24 does not fit.
        uint32_t n = static_cast<uint32_t>(v.data[0]) | static_cast<uint32_t>(v.data[1]) << 8 |
                     static_cast<uint32_t>(v.data[2]) << 16 | static_cast<uint32_t>(v.data[3]) << 24;
        char buf[16];
        std::snprintf(buf, sizeof buf, "dword:%08x", n);
        out += lead + buf + "\n";
      } else if (v.type == kRegString && PlainText(v.data)) {
        out += lead + Quote(std::string(v.data.begin(), v.data.end() - 1)) + "\n";
      } else if (v.type == kRegBinary) {
        AppendHex(&out, lead + "hex:", v.data);
      } else {
        // Takes the types without a form of their own, and data that does not suit its type, such
        // as a kRegDword of two bytes. The type number goes out in hexadecimal, as ParseData reads
        // it.
        char buf[24];
        std::snprintf(buf, sizeof buf, "hex(%x):", v.type);
        AppendHex(&out, lead + buf, v.data);
      }
    }
    out += "\n";
  }
  return out;
}

// "/a/b" gives "/a", "/b" gives "/" and a bare "b" gives ".".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A name that was added or removed is sure to last through a crash only once its folder is synced
// as well. This is done as far as possible; a failure is not reported.
void SyncFolder(const std::string& folder) {
  const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  ::fsync(dfd);
  ::close(dfd);
}

// write may take fewer bytes than it was given or be interrupted by a signal, so it is repeated
// from where it stopped.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Keeps the bytes under the first free name of "<file>.damaged", "<file>.damaged.2", ...
// The finished copy is linked to its name, which never replaces a name that exists: an
// earlier backup is never lost, and a backup is never seen half written.
bool KeepBackup(const std::string& path, const std::vector<uint8_t>& raw, std::string* where) {
  // The same temporary names as the store's own saves, so a cut-short backup is cleaned up too.
  std::string tmp = path + ".tmpXXXXXX";
  // mkstemp fills in the X characters within tmp itself. The file lies in the store's own folder
  // because neither link nor rename can cross file systems.
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) return false;
  bool ok = WriteAll(fd, raw) && ::fsync(fd) == 0;
  // close can report a write error that was held back until then, so its result counts too. It
  // runs even when the write failed, so the descriptor is not leaked.
  if (::close(fd) != 0) ok = false;
  // mkstemp creates the file with access for its owner only.
  ok = ok && ::chmod(tmp.c_str(), 0644) == 0;
  bool kept = false;
  // A name already taken (EEXIST) moves the search on to the next number; any other error ends it.
  // renameat2 is tried where link fails for another reason, as on file systems without hard links,
  // and RENAME_NOREPLACE keeps it from replacing an existing file.
  for (int n = 1; ok && !kept && n <= kMaxBackups; ++n) {
    const std::string name = path + ".damaged" + (n == 1 ? std::string() : "." + std::to_string(n));
    if (::link(tmp.c_str(), name.c_str()) == 0 ||
        (errno != EEXIST && ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0)) {
      kept = true;
      *where = name;
    } else if (errno != EEXIST) {
      ok = false;
    }
  }
  ::unlink(tmp.c_str());
  if (kept) SyncFolder(FolderOf(path));
  return kept;
}

// Writes the store over the file. A damaged file (or one its owner asked to keep) is kept
// beside it first; one that could not be read at all is left alone (writing over it might
// destroy settings that are still there).
bool SaveFile(const std::string& path, const Loaded& before, const Store& store, bool keepFirst) {
  if (before.status == LoadStatus::Unreadable) {
    WarnOnce("the settings file " + path + " was not written: the file there cannot be read");
    return false;
  }
  if (!MakeFolders(RegistryFolder())) {
    WarnOnce("the settings folder " + RegistryFolder() + " cannot be made; the settings are not kept");
    return false;
  }
  const bool damaged = before.status == LoadStatus::Damaged;
  // The copy is made from before.raw, the bytes as they were loaded. A Missing file has nothing to
  // keep, even when keepFirst is set.
  if (damaged || (keepFirst && before.status == LoadStatus::Ok)) {
    std::string backup;
    if (!KeepBackup(path, before.raw, &backup)) {
      WarnOnce("the " + std::string(damaged ? "damaged " : "") + "settings file " + path +
               " could not be kept as a backup beside it; it is not written over");
      return false;
    }
    Warn("the " + std::string(damaged ? "damaged " : "") + "settings file was kept as " + backup);
  }
  std::string text = Serialise(store);
  if (!WriteFileAtomic(path, text.data(), text.size())) {
    WarnOnce("the settings file " + path + " cannot be written; the settings are not kept");
    return false;
  }
  return true;
}

// The exact length matters: "settings.reg.tmp" has 16 characters, so only names of 22 match, and
// the ".damaged" backups are left out.
bool IsInterruptedSave(const std::string& name) {
  // WriteFileAtomic's temporary names: the file's name, ".tmp" and mkstemp's six characters.
  const std::string stem = std::string(kFileName) + ".tmp";
  return name.size() == stem.size() + 6 && name.compare(0, stem.size(), stem) == 0;
}

// Control characters are refused because a line break would split the entry in the file. An empty
// name passes, since it means the default value.
bool ValidName(const char* s) {
  if (s == nullptr) return false;
  for (const char* p = s; *p != '\0'; ++p) {
    if (static_cast<unsigned char>(*p) < 0x20) return false;
  }
  return true;
}

// Brackets mark the ends of a key line in the file, so a path must not contain them.
bool ValidKeyPath(const char* s) {
  if (s == nullptr || *s == '\0' || !ValidName(s)) return false;
  return std::strchr(s, '[') == nullptr && std::strchr(s, ']') == nullptr;
}

}  // namespace

// The first usable setting wins: ZAVO_CONFIG_DIR as it stands, then XDG_CONFIG_HOME if it is an
// absolute path, then HOME. Without any of them the folder is placed below the current one.
std::string RegistryFolder() {
  const char* dir = std::getenv("ZAVO_CONFIG_DIR");
  if (dir != nullptr && *dir != '\0') return dir;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && *xdg == '/') return std::string(xdg) + "/zavo95";
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr && *home != '\0' ? home : ".") + "/.config/zavo95";
}

std::string RegistryFilePath() { return RegistryFolder() + "/" + kFileName; }

bool RegistryKeyExists(const char* keyPath) {
  if (!ValidKeyPath(keyPath)) return false;
  std::lock_guard<std::mutex> lock(gMutex);
  Loaded l = LoadFile(RegistryFilePath());
  return FindKey(l.store, keyPath) != nullptr;
}

// A key that already exists counts as success. It keeps its old class, and the file is not
// written, because CreateKey then leaves nothing for Commit to do.
bool RegistryCreateKey(const char* keyPath, const char* className) {
  RegistryTransaction t;
  return t.CreateKey(keyPath, className) && t.Commit();
}

bool RegistryKeyClass(const char* keyPath, std::string* className) {
  if (!ValidKeyPath(keyPath)) return false;
  std::lock_guard<std::mutex> lock(gMutex);
  Loaded l = LoadFile(RegistryFilePath());
  Key* k = FindKey(l.store, keyPath);
  if (k == nullptr) return false;
  if (className != nullptr) *className = k->className;
  return true;
}

// *size holds the room in data on entry and the stored size on return. With 12 bytes stored and
// *size at 4, nothing is copied, *size becomes 12 and the result is MoreData, so a caller can ask
// with null and 0 first. *type is set only on Ok.
RegResult RegistryQueryValue(const char* keyPath, const char* name, uint32_t* type, void* data, uint32_t* size) {
  if (!ValidKeyPath(keyPath)) return RegResult::NoKey;
  if (name == nullptr || size == nullptr || (data == nullptr && *size != 0)) return RegResult::NoValue;
  std::lock_guard<std::mutex> lock(gMutex);
  Loaded l = LoadFile(RegistryFilePath());
  Key* k = FindKey(l.store, keyPath);
  if (k == nullptr) return RegResult::NoKey;
  Value* v = FindValue(*k, name);
  if (v == nullptr) return RegResult::NoValue;
  const uint32_t stored = static_cast<uint32_t>(v->data.size());
  if (stored > *size) {
    *size = stored;
    return RegResult::MoreData;
  }
  if (stored != 0) std::memcpy(data, v->data.data(), stored);
  *size = stored;
  if (type != nullptr) *type = v->type;
  return RegResult::Ok;
}

// Does not create the key: without an earlier RegistryCreateKey this returns false.
bool RegistrySetValue(const char* keyPath, const char* name, uint32_t type, const void* data, uint32_t size) {
  RegistryTransaction t;
  return t.SetValue(keyPath, name, type, data, size) && t.Commit();
}

bool RegistryDeleteKey(const char* keyPath) {
  RegistryTransaction t;
  return t.DeleteKey(keyPath) && t.Commit();
}

// before stays as it was loaded, to tell SaveFile about the file being replaced, while store takes
// the changes.
struct RegistryTransaction::State {
  std::string path;
  Loaded before;
  Store store;  // the store with the changes made so far
  bool changed = false;
  bool keepFirst = false;
};

RegistryTransaction::RegistryTransaction() : state_(std::make_unique<State>()) {
  std::lock_guard<std::mutex> lock(gMutex);
  state_->path = RegistryFilePath();
  state_->before = LoadFile(state_->path);
  state_->store = state_->before.store;
}

RegistryTransaction::~RegistryTransaction() = default;

bool RegistryTransaction::CreateKey(const char* keyPath, const char* className) {
  if (!ValidKeyPath(keyPath) || (className != nullptr && !ValidName(className))) return false;
  if (FindKey(state_->store, keyPath) != nullptr) return true;
  state_->store.keys.push_back(Key{keyPath, className != nullptr ? Trim(className) : "", {}});
  state_->changed = true;
  return true;
}

bool RegistryTransaction::SetValue(const char* keyPath, const char* name, uint32_t type, const void* data,
                                   uint32_t size) {
  if (!ValidKeyPath(keyPath) || !ValidName(name) || (data == nullptr && size != 0)) return false;
  Key* k = FindKey(state_->store, keyPath);
  if (k == nullptr) return false;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  // Null data with size 0 gives an empty vector, as adding 0 to a null pointer is allowed.
  std::vector<uint8_t> bytes(p, p + size);
  if (Value* old = FindValue(*k, name)) {
    old->type = type;
    old->data = std::move(bytes);
  } else {
    k->values.push_back(Value{name, type, std::move(bytes)});
  }
  state_->changed = true;
  return true;
}

bool RegistryTransaction::DeleteKey(const char* keyPath) {
  if (!ValidKeyPath(keyPath)) return false;
  const std::string below = std::string(keyPath) + "\\";
  std::vector<Key>& keys = state_->store.keys;
  const size_t before = keys.size();
  // The backslash at the end of below limits the match to real subkeys: deleting "A\B" also
  // removes "A\B\C" but leaves "A\BC".
  std::erase_if(keys, [&](const Key& k) { return AsciiEqualFolded(k.path, keyPath) || StartsFolded(k.path, below); });
  if (keys.size() == before) return false;
  state_->changed = true;
  return true;
}

void RegistryTransaction::KeepBackupFirst() { state_->keepFirst = true; }

// Without changes nothing is written, even after KeepBackupFirst. After a failed save, changed and
// keepFirst stay set, so Commit can be called again.
bool RegistryTransaction::Commit() {
  if (!state_->changed) return true;
  std::lock_guard<std::mutex> lock(gMutex);
  if (!SaveFile(state_->path, state_->before, state_->store, state_->keepFirst)) return false;
  // Later commits of this transaction write over what this one wrote, which needs no backup.
  state_->before.status = LoadStatus::Ok;
  state_->keepFirst = false;
  state_->changed = false;
  return true;
}

// Returns how many leftovers were deleted. Holding gMutex keeps it from deleting the temporary
// file of a save under way in this process.
int RegistryRemoveInterruptedSaves() {
  std::lock_guard<std::mutex> lock(gMutex);
  const std::string folder = RegistryFolder();
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return 0;
  // The names are collected first, so the folder does not change while readdir walks through it.
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(dir)) {
    if (IsInterruptedSave(e->d_name)) names.push_back(e->d_name);
  }
  ::closedir(dir);
  int removed = 0;
  for (const std::string& n : names) {
    if (::unlink((folder + "/" + n).c_str()) == 0) ++removed;
  }
  if (removed > 0) SyncFolder(folder);
  return removed;
}

}  // namespace plat
