// The SDL backend's key mapping, by scancode (the USB usage numbers SDL uses): positional keys
// and the keypad always as numeric-keypad codes.
#include <gtest/gtest.h>

#include "backend.h"
#include "platform/input.h"

namespace {

TEST(KeyMap, ScancodesBecomeTheVirtualKeysTheGameReads) {
  struct Case {
    int scancode;
    int vk;
    const char* what;
  };
  // clang-format off
  const Case cases[] = {
      {4, 0x41, "A"},           {22, 0x53, "S"},          {9, 0x46, "F"},         {10, 0x47, "G"},
      {11, 0x48, "H"},          {5, 0x42, "B"},           {25, 0x56, "V"},        {23, 0x54, "T"},
      {29, 0x5A, "Z"},          {30, 0x31, "1"},          {39, 0x30, "0"},        {40, 0x0D, "Return"},
      {88, 0x0D, "keypad Enter"}, {41, 0x1B, "Escape"},   {44, 0x20, "Space"},    {55, 0xBE, "'.'"},
      {56, 0xBF, "'/'"},        {80, 0x25, "Left"},       {82, 0x26, "Up"},       {79, 0x27, "Right"},
      {81, 0x28, "Down"},       {98, 0x60, "keypad 0"},   {89, 0x61, "keypad 1"}, {90, 0x62, "keypad 2"},
      {92, 0x64, "keypad 4"},   {93, 0x65, "keypad 5"},   {94, 0x66, "keypad 6"}, {96, 0x68, "keypad 8"},
      {97, 0x69, "keypad 9"},   {225, 0x10, "left Shift"}, {229, 0x10, "right Shift"},
      {224, 0x11, "left Control"}, {228, 0x11, "right Control"}, {58, 0x70, "F1"}, {67, 0x79, "F10"},
      {0, 0, "unknown"},        {57, 0, "Caps Lock"},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(plat::detail::SdlVirtualKeyForScancode(c.scancode), c.vk) << c.what;
}

}  // namespace
