/// @file crt.h
/// The C run-time's generator with its exact rule, and bounded formatting.
#pragma once
#include <cstddef>
#include <cstdint>

namespace plat {

/// One global state, starting at 1: state = state * 214013 + 2531011 (mod 2^32).
void CrtSrand(uint32_t seed);
/// Returns bits 16 to 30 of the new state: 0..32767.
int32_t CrtRand();
uint32_t CrtRandState();

constexpr int32_t kCrtRandMax = 32767;

/// snprintf that always terminates and never writes past size; returns the length written
/// (truncated output is cut, never overrun).
int FormatText(char* out, size_t size, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

}  // namespace plat
