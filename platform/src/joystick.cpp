/*
 * Routes joystick queries to the headless or the SDL backend, asking PlatformIsHeadless() on every
 * call, so no choice is cached here. Only index 0 or 1 with a non-null out reaches a backend;
 * otherwise the result is false and out stays untouched.
 */
#include "backend.h"
#include "platform/input.h"
#include "platform/platform.h"

namespace plat {
namespace detail {
bool SdlJoystickCaps(int index, JoystickCaps* out);
bool SdlJoystickPosition(int index, JoystickPosition* out);
bool HeadlessJoystickCaps(int index, JoystickCaps* out);
bool HeadlessJoystickPosition(int index, JoystickPosition* out);
}  // namespace detail

bool JoystickGetCaps(int index, JoystickCaps* out) {
  if (out == nullptr || index < 0 || index > 1) return false;
  return PlatformIsHeadless() ? detail::HeadlessJoystickCaps(index, out) : detail::SdlJoystickCaps(index, out);
}

bool JoystickGetPosition(int index, JoystickPosition* out) {
  if (out == nullptr || index < 0 || index > 1) return false;
  return PlatformIsHeadless() ? detail::HeadlessJoystickPosition(index, out) : detail::SdlJoystickPosition(index, out);
}

}  // namespace plat
