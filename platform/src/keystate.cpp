/*
 * Keeps one process-wide record of 256 key codes behind a mutex, so keys may be reported on one
 * thread and queried on another. KeyStateSet feeds three views: the current state, a latch that
 * remembers a press until KeyAsyncDown reads it, and a byte table that SetKeyTable can overwrite
 * without touching the other two.
 */
#include <array>
#include <atomic>
#include <cstring>
#include <mutex>

#include "backend.h"
#include "platform/input.h"

namespace plat {
namespace {

struct KeyState {
  std::mutex mutex;
  std::array<bool, 256> down{};     // physical state, either side for Shift and Control
  std::array<bool, 256> latched{};  // pressed since the last async query
  std::array<uint8_t, 256> table{};
  bool tableOverridden = false;
};

KeyState& K() {
  static KeyState k;
  return k;
}

}  // namespace

bool KeyAsyncDown(int vk) {
  if (vk <= 0 || vk > 255) return false;
  KeyState& k = K();
  std::lock_guard<std::mutex> lock(k.mutex);
  const bool result = k.down[static_cast<size_t>(vk)] || k.latched[static_cast<size_t>(vk)];
  // Reading uses up the latch: a key pressed and released between two calls gives true once, then
  // false, while a held key stays true through down.
  k.latched[static_cast<size_t>(vk)] = false;
  return result;
}

bool KeyIsDown(int vk) {
  if (vk <= 0 || vk > 255) return false;
  KeyState& k = K();
  std::lock_guard<std::mutex> lock(k.mutex);
  return k.down[static_cast<size_t>(vk)];
}

void GetKeyTable(uint8_t out[256]) {
  KeyState& k = K();
  std::lock_guard<std::mutex> lock(k.mutex);
  for (size_t i = 0; i < 256; ++i) out[i] = k.table[i];
}

void SetKeyTable(const uint8_t in[256]) {
  KeyState& k = K();
  std::lock_guard<std::mutex> lock(k.mutex);
  for (size_t i = 0; i < 256; ++i) k.table[i] = in[i];
}

namespace detail {

void KeyStateSet(int vk, bool down) {
  if (vk <= 0 || vk > 255) return;
  KeyState& k = K();
  std::lock_guard<std::mutex> lock(k.mutex);
  const size_t i = static_cast<size_t>(vk);
  k.down[i] = down;
  // A release leaves the latch alone, or a short tap would be lost.
  if (down) k.latched[i] = true;
  k.table[i] = down ? 0x80 : 0x00;
}

void KeyStateReset() {
  KeyState& k = K();
  std::lock_guard<std::mutex> lock(k.mutex);
  k.down.fill(false);
  k.latched.fill(false);
  k.table.fill(0);
}

}  // namespace detail
}  // namespace plat
