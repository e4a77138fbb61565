#include "platform/clock.h"

#include "backend.h"
#include "platform/platform.h"

namespace plat {
namespace {

uint64_t gNextSlotUs = 0;  // monotonic time of the next 60 Hz slot; 0 before the first pass

}  // namespace

uint32_t TickCount() {
  const uint64_t ms = detail::Events().MonotonicMicros() / 1000u;
  return static_cast<uint32_t>(kTickCountStart + ms);  // wraps like the system's count
}

uint32_t TimeSeconds() { return detail::Events().WallSeconds(); }

void PaceFrame() {
  // 1/60 s in microseconds is 16666.67: slots are placed on thirds of a microsecond so that
  // 60 of them make exactly one second.
  auto& ev = detail::Events();
  const uint64_t now = ev.MonotonicMicros();
  static uint32_t third = 0;
  uint64_t step = 16666;
  third += 2;
  if (third >= 3) {
    third -= 3;
    step += 1;
  }
  if (PlatformIsHeadless()) {
    ev.SleepMicros(step);  // the virtual clock just moves on by one slot
    return;
  }
  if (gNextSlotUs == 0 || gNextSlotUs + step < now) {
    // First pass, or more than a whole slot late: no catch-up, the next slot starts from now.
    gNextSlotUs = now + step;
  } else {
    gNextSlotUs += step;
  }
  if (gNextSlotUs > now) ev.SleepMicros(gNextSlotUs - now);
}

void SleepMillis(uint32_t ms) { detail::Events().SleepMicros(static_cast<uint64_t>(ms) * 1000u); }

}  // namespace plat
