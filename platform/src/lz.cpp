// SZDD: a 14-byte header ("SZDD" 88 F0 27 33, mode 'A', the name's missing last character,
// the expanded length as 32 bits little endian), then LZSS data: one flag byte for every eight
// items, lowest bit first; a set bit is a literal byte, a clear bit a two-byte reference
// (position b0 | (b1 & 0xF0) << 4, length (b1 & 0x0F) + 3) into a 4096-byte window that starts
// filled with spaces and is written from position 4096 - 16 on.
#include "platform/lz.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/files.h"

namespace plat {
namespace {

constexpr uint8_t kSignature[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr size_t kHeaderSize = 14;
constexpr size_t kWindowSize = 4096;
// Eight references of 18 bytes for every 17 bytes read: no packed file expands further, so a
// header that claims more is damaged (and cannot make us reserve gigabytes).
constexpr uint64_t kMostExpansion = 9;

bool Fail(std::string* whyNot, const char* why) {
  if (whyNot != nullptr) *whyNot = why;
  return false;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool WriteAll(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// Moves tmp to path unless path exists. RENAME_NOREPLACE where the file system has it, else a
// hard link (which also refuses an existing name).
bool MoveIntoPlace(const std::string& tmp, const std::string& path, bool* existed) {
  *existed = false;
  if (::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) {
    *existed = true;
    return false;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
  if (::link(tmp.c_str(), path.c_str()) != 0) {
    *existed = errno == EEXIST;
    return false;
  }
  ::unlink(tmp.c_str());
  return true;
}

}  // namespace

bool IsLzCompressed(const uint8_t* data, size_t size) {
  return data != nullptr && size >= sizeof(kSignature) && std::memcmp(data, kSignature, sizeof(kSignature)) == 0;
}

bool LzExpand(const uint8_t* data, size_t size, std::vector<uint8_t>* out, std::string* whyNot) {
  out->clear();
  if (!IsLzCompressed(data, size)) {
    if (size > 0) out->assign(data, data + size);
    return true;
  }
  if (size < kHeaderSize) return Fail(whyNot, "the packed file's header is cut short");
  if (data[8] != 'A') return Fail(whyNot, "the packed file uses an unknown mode");
  const uint32_t length = static_cast<uint32_t>(data[10]) | (static_cast<uint32_t>(data[11]) << 8) |
                          (static_cast<uint32_t>(data[12]) << 16) | (static_cast<uint32_t>(data[13]) << 24);
  const size_t packed = size - kHeaderSize;
  if (length > packed * kMostExpansion + 16) return Fail(whyNot, "the packed file is shorter than its stated length");
  out->reserve(length);

  std::array<uint8_t, kWindowSize> window;
  window.fill(' ');
  size_t pos = kWindowSize - 16;
  size_t in = kHeaderSize;
  while (in < size && out->size() < length) {
    const uint8_t flags = data[in++];
    for (int bit = 0; bit < 8 && in < size && out->size() < length; ++bit) {
      if ((flags >> bit) & 1) {
        const uint8_t c = data[in++];
        out->push_back(c);
        window[pos] = c;
        pos = (pos + 1) & (kWindowSize - 1);
        continue;
      }
      if (in + 2 > size) return Fail(whyNot, "the packed file ends inside a reference");
      const size_t from = data[in] | ((data[in + 1] & 0xF0u) << 4);
      const size_t count = (data[in + 1] & 0x0Fu) + 3u;
      in += 2;
      for (size_t k = 0; k < count && out->size() < length; ++k) {
        const uint8_t c = window[(from + k) & (kWindowSize - 1)];
        out->push_back(c);
        window[pos] = c;
        pos = (pos + 1) & (kWindowSize - 1);
      }
    }
  }
  if (out->size() != length) {
    out->clear();
    return Fail(whyNot, "the packed file is shorter than its stated length");
  }
  // Bytes past the stated length are left alone: some packers write a stray item there.
  return true;
}

LzResult LzCopyFile(const std::string& source, const std::string& destination, std::string* whyNot) {
  auto fail = [&](LzResult r, const std::string& why) {
    if (whyNot != nullptr) *whyNot = why;
    return r;
  };
  const std::string dst = ResolvePath(destination);
  if (Exists(dst)) return fail(LzResult::DestinationExists, dst + " exists already");
  std::vector<uint8_t> packed;
  if (!ReadWholeFile(source, &packed)) return fail(LzResult::SourceMissing, ResolvePath(source) + " cannot be read");
  std::vector<uint8_t> data;
  std::string why;
  if (!LzExpand(packed.data(), packed.size(), &data, &why))
    return fail(LzResult::Damaged, ResolvePath(source) + ": " + why);

  std::string folder = ".";
  if (const size_t slash = dst.rfind('/'); slash != std::string::npos) folder = slash == 0 ? "/" : dst.substr(0, slash);
  std::string tmp = dst + ".partXXXXXX";
  std::vector<char> name(tmp.begin(), tmp.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return fail(LzResult::WriteFailed, folder + ": " + std::strerror(errno));
  tmp = name.data();
  bool ok = WriteAll(fd, data.data(), data.size());
  int error = ok ? 0 : errno;
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    error = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok) ::chmod(tmp.c_str(), 0644);
  bool existed = false;
  if (ok && !MoveIntoPlace(tmp, dst, &existed)) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    if (existed) return fail(LzResult::DestinationExists, dst + " appeared while it was being copied");
    return fail(LzResult::WriteFailed, dst + ": " + std::strerror(error));
  }
  const int dfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return LzResult::Ok;
}

}  // namespace plat
