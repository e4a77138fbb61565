// The mixer on the headless output: play once, stop, rewind at the end, pan law, saturation,
// resampling, locks, duplicates and loose WAV files.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/headless_sound.h"
#include "platform/platform.h"
#include "platform/sound.h"
#include "sound_test_util.h"

namespace {

using soundtest::Render;
using soundtest::Rms;

class Mixer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::PlatformInit(plat::BackendKind::Headless));
    plat::headless::ResetSound();
    dev_ = plat::SoundDeviceCreate();
    ASSERT_NE(dev_, nullptr);
    // Counted once the device exists. TearDown expects the same number, so a test has to release
    // each buffer it creates.
    live_ = plat::headless::LiveSoundBuffers();
  }
  void TearDown() override {
    plat::SoundDeviceRelease(dev_);
    plat::headless::ResetSound();
    EXPECT_EQ(plat::headless::LiveSoundBuffers(), live_);
  }
  plat::SoundDevice* dev_ = nullptr;
  int live_ = 0;
};

TEST_F(Mixer, PlaysOnceThenStopsAndRewinds) {
  // 100 frames at 11025 Hz are 400 output frames.
  plat::SoundBuffer* b = soundtest::ConstantBuffer(dev_, 11025, 100, 64);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(Rms(Render(441), 0) < 1.0) << "a new buffer is stopped";
  ASSERT_TRUE(plat::SoundBufferPlay(b, 0));
  const auto out = Render(441);
  // An 8-bit level is scaled by 256, so 64 becomes 16384. The windows stop 10 frames short of the
  // end at 400 and resume just after it, leaving the edge itself out.
  EXPECT_NEAR(Rms(out, 0, 0, 390), 64 * 256, 1.0);
  EXPECT_NEAR(Rms(out, 1, 0, 390), 64 * 256, 1.0);
  EXPECT_LT(Rms(out, 0, 401), 1.0);
  EXPECT_FALSE(soundtest::IsPlaying(b));
  // Starts at a value that is not expected, so a call that wrote nothing would be noticed.
  uint32_t pos = 99;
  ASSERT_TRUE(plat::SoundBufferGetPosition(b, &pos));
  EXPECT_EQ(pos, 0u) << "a voice that reached its end starts again from 0";
  // And it plays again in full.
  ASSERT_TRUE(plat::SoundBufferPlay(b, 0));
  EXPECT_NEAR(Rms(Render(441), 0, 0, 390), 64 * 256, 1.0);
  plat::SoundBufferRelease(b);
}

TEST_F(Mixer, StopKeepsThePositionAndPlayGoesOn) {
  plat::SoundBuffer* b = soundtest::ConstantBuffer(dev_, 11025, 1000, 50);
  ASSERT_TRUE(plat::SoundBufferPlay(b, 0));
  Render(400);  // 100 source frames
  ASSERT_TRUE(plat::SoundBufferStop(b));
  uint32_t pos = 0;
  ASSERT_TRUE(plat::SoundBufferGetPosition(b, &pos));
  EXPECT_EQ(pos, 100u);
  EXPECT_LT(Rms(Render(400), 0), 1.0);
  ASSERT_TRUE(plat::SoundBufferPlay(b, 0));
  const auto out = Render(4000);
  // The remaining 900 source frames are 3600 output frames.
  EXPECT_GT(Rms(out, 0, 0, 3590), 50 * 256 - 1);
  // The sound ends after 3600 frames, not 4000: playing went on from frame 100 and did not start
  // over.
  EXPECT_LT(Rms(out, 0, 3610), 1.0);
  ASSERT_TRUE(plat::SoundBufferSetPosition(b, 500));
  ASSERT_TRUE(plat::SoundBufferGetPosition(b, &pos));
  EXPECT_EQ(pos, 500u);
  // The buffer has 1000 frames, so 1001 lies beyond its end.
  EXPECT_FALSE(plat::SoundBufferSetPosition(b, 1001));
  plat::SoundBufferRelease(b);
}

TEST_F(Mixer, LoopingGoesOnPastTheEnd) {
  plat::SoundBuffer* b = soundtest::ConstantBuffer(dev_, 11025, 50, 40);
  ASSERT_TRUE(plat::SoundBufferPlay(b, plat::kSoundPlayLooping));
  // 50 source frames are 200 output frames, so this covers ten rounds. A gap where the end meets
  // the start would pull the level down.
  const auto out = Render(2000);
  EXPECT_NEAR(Rms(out, 0), 40 * 256, 1.0);
  uint32_t status = 0;
  ASSERT_TRUE(plat::SoundBufferGetStatus(b, &status));
  EXPECT_EQ(status, plat::kSoundStatusPlaying | plat::kSoundStatusLooping);
  plat::SoundBufferRelease(b);
}

TEST_F(Mixer, PanFollowsTheDecibelLaw) {
  struct Case {
    int32_t pan;
    double left, right;  // expected gains
  };
  // Pan is in hundredths of a decibel and weakens only the far side, by 10^(-|pan| / 2000). A pan
  // of -2000 leaves the left at 1.0 and gives the right 0.1; -600 gives 10^-0.3 = 0.501187.
  const Case cases[] = {
      {0, 1.0, 1.0},    {-8000, 1.0, 1e-4},    {8000, 1e-4, 1.0},   {-2000, 1.0, 0.1},
      {2000, 0.1, 1.0}, {-600, 1.0, 0.501187}, {-10000, 1.0, 1e-5}, {10000, 1e-5, 1.0},
  };
  for (const Case& c : cases) {
    plat::SoundBuffer* b = soundtest::ConstantBuffer(dev_, 11025, 200, 100);
    ASSERT_TRUE(plat::SoundBufferSetPan(b, c.pan)) << c.pan;
    int32_t back = 0;
    ASSERT_TRUE(plat::SoundBufferGetPan(b, &back));
    EXPECT_EQ(back, c.pan);
    ASSERT_TRUE(plat::SoundBufferPlay(b, 0));
    const auto out = Render(700);
    const double full = 100 * 256;
    // The tolerance is 1% of the gain but at least one step of the 16-bit output. At a gain of
    // 1e-5 the level is 25600 * 1e-5 = 0.256, less than one step, where 1% could not be met.
    EXPECT_NEAR(Rms(out, 0, 0, 790) / full, c.left, std::max(1.0 / full, c.left * 0.01)) << c.pan;
    EXPECT_NEAR(Rms(out, 1, 0, 790) / full, c.right, std::max(1.0 / full, c.right * 0.01)) << c.pan;
    plat::SoundBufferRelease(b);
  }
  plat::SoundBuffer* b = soundtest::ConstantBuffer(dev_, 11025, 10, 1);
  // Both limits of 10000 are accepted in the table above; one step further is refused.
  EXPECT_FALSE(plat::SoundBufferSetPan(b, 10001));
  EXPECT_FALSE(plat::SoundBufferSetPan(b, -10001));
  plat::SoundBufferRelease(b);
}

TEST_F(Mixer, LoudVoicesSaturateInsteadOfWrapping) {
  plat::SoundBuffer* a = soundtest::ConstantBuffer(dev_, 11025, 200, 120);
  plat::SoundBuffer* b = soundtest::ConstantBuffer(dev_, 11025, 200, 120);
  plat::SoundBuffer* c = soundtest::ConstantBuffer(dev_, 11025, 200, -128);
  ASSERT_TRUE(plat::SoundBufferPlay(a, 0));
  ASSERT_TRUE(plat::SoundBufferPlay(b, 0));
  auto out = Render(400);
  // Each voice gives 120 * 256 = 30720, together 61440. Cut to 16 bits that would wrap to -4096
  // instead of holding at 32767.
  for (size_t i = 0; i < 700; ++i) ASSERT_EQ(out[i], 32767) << i;
  // Both voices are only half-way through, so they have to be stopped or they would cancel part of
  // the negative sum.
  for (auto* x : {a, b}) {
    plat::SoundBufferStop(x);
    plat::SoundBufferSetPosition(x, 0);
  }
  ASSERT_TRUE(plat::SoundBufferPlay(c, 0));
  plat::SoundBuffer* d = soundtest::ConstantBuffer(dev_, 11025, 200, -128);
  // One voice at -128 already reaches -32768. The second takes the sum to -65536, which would wrap
  // to 0.
  ASSERT_TRUE(plat::SoundBufferPlay(d, 0));
  out = Render(400);
  for (size_t i = 0; i < 700; ++i) ASSERT_EQ(out[i], -32768) << i;
  for (auto* x : {a, b, c, d}) plat::SoundBufferRelease(x);
}

TEST_F(Mixer, ResamplesFromTheBufferRate) {
  struct Case {
    uint32_t rate;
    uint16_t channels, bits;
    uint32_t frames;
    uint32_t outFrames;  // how long it sounds at 44100
  };
  // clang-format off
  const Case cases[] = {
      {11025, 1, 8, 1000, 4000}, {22050, 2, 16, 1000, 2000}, {44100, 1, 16, 1000, 1000}, {8000, 1, 8, 800, 4410},
  };
  // clang-format on
  for (const Case& c : cases) {
    const plat::WaveFormat f = soundtest::Format(c.rate, c.channels, c.bits);
    const uint32_t bytes = c.frames * f.blockAlign;
    plat::SoundBuffer* b = plat::SoundBufferCreate(dev_, f, bytes);
    ASSERT_NE(b, nullptr);
    void* r1 = nullptr;
    void* r2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    // The fill below writes through r1 alone, so it relies on a lock of the whole buffer from 0
    // coming back in one piece.
    ASSERT_TRUE(plat::SoundBufferLock(b, 0, bytes, &r1, &n1, &r2, &n2));
    auto* p = static_cast<uint8_t*>(r1);
    for (uint32_t i = 0; i < c.frames * c.channels; ++i) {
      if (c.bits == 8) {
        // 8-bit samples are unsigned with silence at 128, so 200 is a level of 72, or 72 * 256 in
        // the output.
        p[i] = 200;
      } else {
        p[2 * i] = 0x00;
        // The low byte comes first, so the pair reads 0x4000.
        p[2 * i + 1] = 0x40;  // 16384
      }
    }
    plat::SoundBufferUnlock(b, r1, n1, r2, n2);
    ASSERT_TRUE(plat::SoundBufferPlay(b, 0));
    const auto out = Render(c.outFrames + 1000);
    const double level = c.bits == 8 ? 72 * 256 : 16384;
    // With 800 frames at 8000 Hz the sound lasts 0.1 s, which is 4410 frames. The checks stay 10
    // frames clear of the end on both sides.
    EXPECT_NEAR(Rms(out, 0, 0, c.outFrames - 10), level, 2.0) << c.rate;
    EXPECT_LT(Rms(out, 0, c.outFrames + 10), 1.0) << c.rate;
    plat::SoundBufferRelease(b);
  }
}

TEST_F(Mixer, RefusesFormatsItCannotPlay) {
  // Each call departs from a playable request in a single point: channels, bits, rate, size,
  // format tag or device. A refusal can thus be put down to that point.
  EXPECT_EQ(plat::SoundBufferCreate(dev_, soundtest::Format(11025, 3, 8), 300), nullptr);
  EXPECT_EQ(plat::SoundBufferCreate(dev_, soundtest::Format(11025, 1, 24), 300), nullptr);
  EXPECT_EQ(plat::SoundBufferCreate(dev_, soundtest::Format(50, 1, 8), 300), nullptr);
  EXPECT_EQ(plat::SoundBufferCreate(dev_, soundtest::Format(11025, 1, 8), 0), nullptr);
  plat::WaveFormat adpcm = soundtest::Format(11025, 1, 8);
  adpcm.formatTag = 2;
  EXPECT_EQ(plat::SoundBufferCreate(dev_, adpcm, 300), nullptr);
  EXPECT_EQ(plat::SoundBufferCreate(nullptr, soundtest::Format(11025, 1, 8), 300), nullptr);
}

TEST_F(Mixer, LocksWrapAndSplit) {
  plat::SoundBuffer* b = plat::SoundBufferCreate(dev_, soundtest::Format(11025, 1, 8), 100);
  void* r1 = nullptr;
  void* r2 = nullptr;
  uint32_t n1 = 0, n2 = 0;
  // 50 bytes from offset 80 of 100 run past the end: 20 up to the end, then 30 from the start. The
  // first region therefore begins 80 bytes after the second.
  ASSERT_TRUE(plat::SoundBufferLock(b, 80, 50, &r1, &n1, &r2, &n2));
  EXPECT_EQ(n1, 20u);
  EXPECT_EQ(n2, 30u);
  EXPECT_EQ(static_cast<uint8_t*>(r1) - static_cast<uint8_t*>(r2), 80);
  // Refused in turn: a length greater than the buffer, an offset at its end, and a length of zero.
  EXPECT_FALSE(plat::SoundBufferLock(b, 0, 101, &r1, &n1, &r2, &n2));
  EXPECT_FALSE(plat::SoundBufferLock(b, 100, 1, &r1, &n1, &r2, &n2));
  EXPECT_FALSE(plat::SoundBufferLock(b, 0, 0, &r1, &n1, &r2, &n2));
  // Makes a lock that needs no wrap come back in two parts as well. Here the second part follows
  // the first directly, 30 bytes on, so callers have to fill both regions.
  plat::headless::SetSoundLockSplit(30);
  ASSERT_TRUE(plat::SoundBufferLock(b, 0, 100, &r1, &n1, &r2, &n2));
  EXPECT_EQ(n1, 30u);
  EXPECT_EQ(n2, 70u);
  EXPECT_EQ(static_cast<uint8_t*>(r2) - static_cast<uint8_t*>(r1), 30);
  plat::SoundBufferRelease(b);
}

TEST_F(Mixer, DuplicatesShareSamplesButNotState) {
  plat::SoundBuffer* a = soundtest::ConstantBuffer(dev_, 11025, 400, 30);
  plat::SoundBuffer* b = plat::SoundBufferDuplicate(dev_, a);
  ASSERT_NE(b, nullptr);
  // Set after the duplicate was made. The duplicate must keep its own pan of 0, its own position
  // and its own stopped state.
  ASSERT_TRUE(plat::SoundBufferSetPan(a, -10000));
  ASSERT_TRUE(plat::SoundBufferPlay(a, 0));
  Render(800);  // a is half-way
  EXPECT_FALSE(soundtest::IsPlaying(b));
  uint32_t pa = 0, pb = 7;
  plat::SoundBufferGetPosition(a, &pa);
  plat::SoundBufferGetPosition(b, &pb);
  EXPECT_EQ(pa, 200u);
  EXPECT_EQ(pb, 0u);
  int32_t pan = 1;
  plat::SoundBufferGetPan(b, &pan);
  EXPECT_EQ(pan, 0);
  // Samples written through the original sound in the duplicate, which outlives it.
  plat::SoundBufferStop(a);
  plat::SoundBufferRelease(a);
  ASSERT_TRUE(plat::SoundBufferPlay(b, 0));
  // Measured on the right, the side that the pan of a almost silences, so full level here shows
  // that b uses its own pan.
  EXPECT_NEAR(Rms(Render(1500), 1, 0, 1590), 30 * 256, 1.0);
  plat::SoundBufferRelease(b);
}

TEST_F(Mixer, LostBuffersComeBackSilentAfterRestore) {
  plat::SoundBuffer* b = soundtest::ConstantBuffer(dev_, 11025, 100, 30);
  plat::headless::LoseAllSoundBuffers();
  uint32_t status = 0;
  ASSERT_TRUE(plat::SoundBufferGetStatus(b, &status));
  // Lost is the only bit set. Until a restore succeeds, play and lock are both refused.
  EXPECT_EQ(status, plat::kSoundStatusLost);
  EXPECT_FALSE(plat::SoundBufferPlay(b, 0));
  void* r1 = nullptr;
  uint32_t n1 = 0;
  EXPECT_FALSE(plat::SoundBufferLock(b, 0, 10, &r1, &n1, nullptr, nullptr));
  // Only the next restore fails. The one after it succeeds, as for a caller that tries again.
  plat::headless::FailSoundBufferRestores(1);
  EXPECT_FALSE(plat::SoundBufferRestore(b));
  ASSERT_TRUE(plat::SoundBufferRestore(b));
  ASSERT_TRUE(plat::SoundBufferPlay(b, 0));
  // Restoring brings the buffer back but not its samples, so a caller has to fill it again to hear
  // anything.
  EXPECT_LT(Rms(Render(400), 0), 1.0);
  plat::SoundBufferRelease(b);
}

TEST_F(Mixer, LooseWaveFilesPlayByName) {
  const std::string dir = std::string(ZAVO_TEST_FIXTURES) + "/sound/";
  // The name is found whatever its case.
  ASSERT_TRUE(plat::PlayWaveFile((dir + "TONE8.WAV").c_str()));
  const auto out = Render(2400);
  EXPECT_GT(Rms(out, 0, 0, 2100), 2000.0);  // 551 frames of a half-scale tone
  EXPECT_LT(Rms(out, 0, 2230), 1.0);
  // PlayWaveFile hands out no buffer to release, so the count has to return to its starting value
  // once the sound has ended.
  EXPECT_EQ(plat::headless::LiveSoundBuffers(), live_) << "the voice frees itself";
  // A missing file, a file that is not a WAV and a null name all return false.
  EXPECT_FALSE(plat::PlayWaveFile((dir + "missing.wav").c_str()));
  EXPECT_FALSE(plat::PlayWaveFile((dir + "../musiclib/tempo.mid").c_str()));
  EXPECT_FALSE(plat::PlayWaveFile(nullptr));
}

}  // namespace
