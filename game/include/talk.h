/// @file talk.h
/// Talk-scene scripts and the event list they are converted into.
#pragma once
#include <cstdint>

/// One entry of a static talk script.
struct TalkScriptEntry {
  int32_t delay;        // ticks of 100 ms after the previous entry; -1 ends the script
  int32_t kind;         // 0..9: the anims record it fills; 3 and 9 a speech balloon
  const int32_t* data;  // frame, frame list or balloon data
};

/// One event of the running talk scene; `count` 0 ends the list.
struct TalkEvent {
  int32_t time;   // scene clock tick at which it runs
  int32_t kind;   // as the entry's, a 9 stored as 3
  int32_t count;  // 1, or the frame count for kinds 1, 2, 5, 6, 7, 8
  const int32_t* data;
};

constexpr int32_t kTalkEventCount = 100;
