/// @file clock.h
/// The only source of time for the game: a millisecond tick count and 60 Hz pacing.
#pragma once
#include <cstdint>

namespace plat {

/// Milliseconds, unsigned 32-bit, wrapping. Starts at a large offset so that a stamp of 0
/// (a zeroed record) already lies more than any interval in the past.
uint32_t TickCount();

/// Seconds of wall-clock time, for seeding the generator (the headless clock's own seconds).
uint32_t TimeSeconds();

/// Ends one loop pass: waits until the next 1/60 s slot on a monotonic clock, sleeping.
/// A late pass starts the next slot from now (no catch-up). Headless: advances the virtual
/// clock by 1000/60 ms, carrying the remainder.
void PaceFrame();

/// Sleeps for the given milliseconds (headless: advances the virtual clock). For the
/// platform's own waits and the launcher; the game's logic never calls it.
void SleepMillis(uint32_t ms);

/// The offset at which TickCount starts (for tests).
constexpr uint32_t kTickCountStart = 0x40000000u;

}  // namespace plat
