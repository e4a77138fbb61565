// Sound objects over WAV resources: the RIFF walk over real and damaged images, loading, and
// the voice rotation on the headless mixer.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/byte_order.h"
#include "platform/headless_sound.h"
#include "platform/platform.h"
#include "platform/resources.h"
#include "platform/sound.h"
#include "sound_objects.h"
#include "sound_test_util.h"

namespace {

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty vector.
std::vector<uint8_t> Fixture(const char* name) {
  std::ifstream f(std::string(ZAVO_TEST_FIXTURES) + "/sound/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Builds one RIFF chunk: a four-byte id, a little-endian length, the body, and a zero pad byte
// after an odd body. The pad is not counted in the length, so 551 samples take 8 + 551 + 1 = 560
// bytes. A length of 0 or more replaces the true one, which is how the damaged images get chunks
// that lie about their size.
std::vector<uint8_t> Chunk(const char* id, std::vector<uint8_t> body, int64_t length = -1) {
  std::vector<uint8_t> c(id, id + 4);
  c.resize(8);
  plat::PutLe32(&c[4], length < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(length));
  c.insert(c.end(), body.begin(), body.end());
  if (body.size() % 2 == 1) c.push_back(0);
  return c;
}

// Joins finished chunks behind the 12-byte header. The length field counts what follows it, hence
// the total size less 8; passing riffLength declares another end without changing the bytes.
std::vector<uint8_t> Riff(const std::vector<std::vector<uint8_t>>& chunks, int64_t riffLength = -1) {
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  for (const auto& c : chunks) out.insert(out.end(), c.begin(), c.end());
  plat::PutLe32(&out[4], riffLength < 0 ? static_cast<uint32_t>(out.size() - 8) : static_cast<uint32_t>(riffLength));
  return out;
}

// The parts of the sox-written tone: its "fmt " data and its samples.
struct Tone {
  std::vector<uint8_t> fmt, samples;
  // The slices rely on the fixture's exact layout: RIFF header to 12, "fmt " chunk header to 20,
  // 16 bytes of format to 36, "data" header to 44, then 551 samples ending at 595.
  Tone() {
    const auto f = Fixture("tone8.wav");
    fmt.assign(f.begin() + 20, f.begin() + 36);
    samples.assign(f.begin() + 44, f.begin() + 44 + 551);
  }
};

// One image and what the walk should make of it. When found is 0 the offsets and the size are
// fillers that the test does not compare.
struct RiffCase {
  const char* name;
  std::vector<uint8_t> image;
  int32_t found;
  int64_t fmtAt, dataAt;  // offsets into the image, -1 none
  uint32_t size;
};

std::vector<RiffCase> RiffCases() {
  const Tone t;
  const auto sox = Fixture("tone8.wav");
  const auto fmt = Chunk("fmt ", t.fmt);
  const auto data = Chunk("data", t.samples);
  // Two bytes fewer than the 14-byte format that TST_FMT14 loads with, so the two lengths mark
  // both sides of the limit.
  std::vector<uint8_t> fmt12(t.fmt.begin(), t.fmt.begin() + 12);
  auto cut = sox;
  cut.resize(44 + 100);  // the data chunk claims 551 bytes, 100 are there
  auto bigRiff = sox;
  plat::PutLe32(&bigRiff[4], 0x7FFFFFF0);
  // Offsets count from the start of the image. With data first, its samples begin at 20, take 552
  // bytes with the pad, and 8 more for the next header put the format at 580. A three-byte LIST
  // takes 12 bytes, moving the samples from 44 to 56. The huge chunk's body starts at 44: adding
  // 0xFFFFFFF0 in 32 bits would wrap round to 28, inside the image, and the walk would go
  // backwards. A RIFF length of 4 + 24 ends at byte 36, exactly where the data chunk starts.
  return {
      {"written by sox", sox, 1, 20, 44, 551},
      {"a 12-byte fmt chunk", Riff({Chunk("fmt ", fmt12), data}), 0, -1, -1, 0},
      {"data before fmt", Riff({data, fmt}), 1, 12 + 8 + 552 + 8, 20, 551},
      {"an odd chunk with its pad byte", Riff({fmt, Chunk("LIST", {1, 2, 3}), data}), 1, 20, 36 + 12 + 8, 551},
      {"no data chunk", Riff({fmt, Chunk("LIST", {1, 2})}), 0, -1, -1, 0},
      {"no fmt chunk", Riff({data}), 0, -1, -1, 0},
      {"samples cut short", cut, 1, 20, 44, 100},
      {"a RIFF length past the image", bigRiff, 1, 20, 44, 551},
      {"a fmt length past the image", Riff({Chunk("fmt ", t.fmt, 0x10000)}), 0, -1, -1, 0},
      {"a huge chunk before the data", Riff({fmt, Chunk("junk", {0, 0}, 0xFFFFFFF0), data}), 0, -1, -1, 0},
      {"data outside the RIFF length", Riff({fmt, data}, 4 + 24), 0, -1, -1, 0},
      {"not RIFF", {'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, 0, -1, -1, 0},
      {"shorter than a header", {'R', 'I', 'F', 'F'}, 0, -1, -1, 0},
  };
}

TEST(WaveParseRiff, FindsTheChunksOrRefusesTheImage) {
  for (const RiffCase& c : RiffCases()) {
    SCOPED_TRACE(c.name);
    // The outputs start with values that no case expects, so a successful walk that leaves one
    // unwritten fails the comparisons below.
    const uint8_t* fmt = reinterpret_cast<const uint8_t*>(1);
    const uint8_t* data = reinterpret_cast<const uint8_t*>(1);
    uint32_t size = 7;
    ASSERT_EQ(WaveParseRiff(c.image.data(), c.image.size(), &fmt, &data, &size), c.found);
    if (c.found == 0) continue;
    EXPECT_EQ(fmt - c.image.data(), c.fmtAt);
    EXPECT_EQ(data - c.image.data(), c.dataAt);
    EXPECT_EQ(size, c.size);
  }
}

TEST(WaveParseRiff, OnlyWhatIsAskedForIsLookedFor) {
  const Tone t;
  const auto noFmt = Riff({Chunk("data", t.samples)});
  uint32_t size = 0;
  // A null output means that chunk is not required: with no fmt pointer, an image lacking a format
  // chunk is still accepted.
  EXPECT_EQ(WaveParseRiff(noFmt.data(), noFmt.size(), nullptr, nullptr, &size), 1);
  EXPECT_EQ(size, 551u);
  const uint8_t* fmt = nullptr;
  const auto noData = Riff({Chunk("fmt ", t.fmt)});
  EXPECT_EQ(WaveParseRiff(noData.data(), noData.size(), &fmt, nullptr, nullptr), 1);
  // The call before this one succeeded with fmt as its output, so the null checked next has to
  // come from this refused call.
  EXPECT_EQ(WaveParseRiff(nullptr, 0, &fmt, nullptr, nullptr), 0);
  EXPECT_EQ(fmt, nullptr) << "cleared";
}

// The images registered as the program's WAV resources.
struct Images {
  std::vector<uint8_t> tone = Fixture("tone8.wav");
  std::vector<uint8_t> stereo = Fixture("tone16s.wav");
  std::vector<uint8_t> fmt14;
  std::vector<uint8_t> bad;
  std::vector<plat::ResourceEntry> entries;
  // The entries point straight into the vectors, so all four images must be complete before the
  // table is filled, and must not be resized or destroyed while the resources are in use.
  Images() {
    const Tone t;
    std::vector<uint8_t> f14(t.fmt.begin(), t.fmt.begin() + 14);
    fmt14 = Riff({Chunk("fmt ", f14), Chunk("data", t.samples)});
    bad = Riff({Chunk("fmt ", std::vector<uint8_t>(t.fmt.begin(), t.fmt.begin() + 12)), Chunk("data", t.samples)});
    entries = {{"WAV", "TST_TONE", tone.data(), tone.size()},
               {"WAV", "TST_STEREO", stereo.data(), stereo.size()},
               {"WAV", "TST_FMT14", fmt14.data(), fmt14.size()},
               {"WAV", "TST_BAD", bad.data(), bad.size()}};
    plat::RegisterResources(entries.data(), entries.size());
  }
};

class SoundObjects : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Built once and never freed: the resource table points into this object, and a repeated suite
    // setup must not register the images again.
    static Images* images = new Images;
    (void)images;
  }
  void SetUp() override {
    ASSERT_TRUE(plat::PlatformInit(plat::BackendKind::Headless));
    plat::headless::ResetSound();
    dev_ = plat::SoundDeviceCreate();
    ASSERT_NE(dev_, nullptr);
    // The baseline for the leak check in TearDown, taken before the test creates any voice.
    live_ = plat::headless::LiveSoundBuffers();
  }
  void TearDown() override {
    plat::headless::ResetSound();
    plat::SoundDeviceRelease(dev_);
    // A test must release each buffer and object it made; one left over fails here even if the
    // test's own checks passed.
    EXPECT_EQ(plat::headless::LiveSoundBuffers(), live_) << "voices left behind";
  }
  // The bytes a buffer holds, read back through a lock.
  static std::vector<uint8_t> Contents(plat::SoundBuffer* b) {
    // Only the first region is returned, so a split lock would give just the front of the buffer.
    // Tests that set a split must clear it before calling this.
    void* r1 = nullptr;
    void* r2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    const uint32_t size = plat::SoundBufferSize(b);
    if (!plat::SoundBufferLock(b, 0, size, &r1, &n1, &r2, &n2)) return {};
    std::vector<uint8_t> out(static_cast<uint8_t*>(r1), static_cast<uint8_t*>(r1) + n1);
    plat::SoundBufferUnlock(b, r1, n1, r2, n2);
    return out;
  }
  plat::SoundDevice* dev_ = nullptr;
  int live_ = 0;
};

TEST_F(SoundObjects, LoadsTheResourceSamples) {
  const Tone t;
  struct Case {
    const char* name;
    bool loads;
    uint32_t size;
  };
  // The lower-case name shows that resource names are matched without regard to case. The two
  // images of 551 bytes carry the tone's own samples and are compared byte for byte; the stereo
  // one is checked by size alone.
  for (const Case& c : {Case{"TST_TONE", true, 551}, Case{"tst_stereo", true, 1764}, Case{"TST_FMT14", true, 551},
                        Case{"TST_BAD", false, 0}, Case{"IDW_NONE", false, 0}}) {
    plat::SoundBuffer* b = SoundBufferLoadWave(dev_, c.name);
    ASSERT_EQ(b != nullptr, c.loads) << c.name;
    if (b == nullptr) continue;
    EXPECT_EQ(plat::SoundBufferSize(b), c.size) << c.name;
    if (c.size == 551) {
      EXPECT_EQ(Contents(b), t.samples) << c.name;
    }
    plat::SoundBufferRelease(b);
  }
  EXPECT_EQ(SoundObjCreate(dev_, "TST_BAD", 2), nullptr);
  EXPECT_EQ(SoundObjCreate(dev_, "IDW_NONE", 2), nullptr);
}

TEST_F(SoundObjects, ALockInTwoRegionsIsFilledInOrder) {
  const Tone t;
  plat::headless::SetSoundLockSplit(100);
  plat::SoundBuffer* b = SoundBufferLoadWave(dev_, "TST_TONE");
  // The split applies to the load alone; Contents needs the whole buffer in one region.
  plat::headless::SetSoundLockSplit(0);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(Contents(b), t.samples);
  // A fill with no source, no bytes or no buffer is refused with 0.
  EXPECT_EQ(SoundBufferFill(b, nullptr, 10), 0);
  EXPECT_EQ(SoundBufferFill(b, t.samples.data(), 0), 0);
  EXPECT_EQ(SoundBufferFill(nullptr, t.samples.data(), 10), 0);
  plat::SoundBufferRelease(b);
}

TEST_F(SoundObjects, OneVoiceIsNotPlayedOverItself) {
  SoundObj* o = SoundObjCreate(dev_, "TST_TONE", 0);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->voice_count, 1) << "0 voices count as 1";
  plat::SoundBuffer* v = SoundObjGetFreeBuffer(o);
  ASSERT_EQ(v, o->buffers[0]);
  ASSERT_TRUE(plat::SoundBufferPlay(v, 0));
  EXPECT_EQ(SoundObjGetFreeBuffer(o), nullptr);
  soundtest::Render(2500);  // 551 frames at 11025 Hz have played
  // Starts at 1 so that a query which writes nothing cannot pass for a rewound voice.
  uint32_t pos = 1;
  plat::SoundBufferGetPosition(v, &pos);
  EXPECT_EQ(pos, 0u) << "the finished voice is back at its start";
  EXPECT_EQ(SoundObjGetFreeBuffer(o), v);
  // A status that cannot be read counts as not playing.
  plat::SoundBufferPlay(v, 0);
  // The voice is playing again, and a working query would give null as it did above; getting the
  // voice back can only come from the failed one.
  plat::headless::FailSoundStatusQueries(1);
  EXPECT_EQ(SoundObjGetFreeBuffer(o), v);
  SoundObjDestroy(o);
}

TEST_F(SoundObjects, ABusyObjectCutsOffItsOldestVoice) {
  SoundObj* o = SoundObjCreate(dev_, "TST_TONE", 3);
  ASSERT_NE(o, nullptr);
  std::vector<plat::SoundBuffer*> got;
  for (int i = 0; i < 4; ++i) {
    plat::SoundBuffer* v = SoundObjGetFreeBuffer(o);
    ASSERT_NE(v, nullptr);
    got.push_back(v);
    // By the fourth request all three voices have been started. The rotation steps on from voice 2
    // to voice 0, the one started first, and stops and rewinds it before handing it out.
    if (i == 3) {
      EXPECT_FALSE(soundtest::IsPlaying(v)) << "cut off";
      uint32_t pos = 1;
      plat::SoundBufferGetPosition(v, &pos);
      EXPECT_EQ(pos, 0u) << "and rewound";
    }
    plat::SoundBufferPlay(v, 0);
    // The renders must stay short: after three of them, 1323 frames, voice 0 must still be
    // sounding, or there would be nothing to cut off.
    soundtest::Render(441);  // each one plays a little
  }
  EXPECT_EQ(got, (std::vector<plat::SoundBuffer*>{o->buffers[0], o->buffers[1], o->buffers[2], o->buffers[0]}));
  // An idle voice is reused where it is: the rotation moves only past busy voices.
  soundtest::Render(4000);
  // Asked twice without playing in between, the object gives the same voice, so a request alone
  // does not advance the rotation.
  EXPECT_EQ(SoundObjGetFreeBuffer(o), o->buffers[0]);
  EXPECT_EQ(SoundObjGetFreeBuffer(o), o->buffers[0]);
  SoundObjDestroy(o);
}

TEST_F(SoundObjects, VoicesShareTheirSamplesAndPlayTogether) {
  SoundObj* o = SoundObjCreate(dev_, "TST_TONE", 2);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(plat::headless::LiveSoundBuffers(), live_ + 2);
  EXPECT_EQ(Contents(o->buffers[1]), Tone().samples);
  plat::SoundBuffer* a = SoundObjGetFreeBuffer(o);
  plat::SoundBufferSetPan(a, -8000);
  plat::SoundBufferPlay(a, 0);
  // Voice 0 must already be playing here, otherwise the same idle voice would be handed out again.
  plat::SoundBuffer* b = SoundObjGetFreeBuffer(o);
  ASSERT_NE(a, b);
  plat::SoundBufferSetPan(b, 8000);
  plat::SoundBufferPlay(b, 0);
  const auto out = soundtest::Render(2000);
  EXPECT_GT(soundtest::Rms(out, 0), 1000.0);
  // The pans mirror each other, so equal levels left and right mean that both voices sound, each
  // with its own pan. One voice alone would make its side much louder.
  EXPECT_NEAR(soundtest::Rms(out, 0), soundtest::Rms(out, 1), 5.0);
  SoundObjDestroy(o);
}

TEST_F(SoundObjects, AFailedDuplicateFallsBackToALoad) {
  // Voice 0 is loaded from the resource and the others are duplicated from it. The failure hits
  // voice 1, which must then be loaded on its own and hold the same samples.
  plat::headless::FailSoundBufferDuplicates(1);
  SoundObj* o = SoundObjCreate(dev_, "TST_TONE", 3);
  ASSERT_NE(o, nullptr);
  for (auto* b : o->buffers) EXPECT_NE(b, nullptr);
  EXPECT_EQ(Contents(o->buffers[1]), Tone().samples);
  SoundObjDestroy(o);
  // With that load failing too, the object goes and leaves no voice behind.
  plat::headless::FailSoundBufferDuplicates(1);
  plat::headless::FailSoundBufferCreates(1, 1);  // voice 0's create goes through
  // Voice 0 is created, the duplicate for voice 1 fails, and so does the load that replaces it.
  // Creation then has to release voice 0, which TearDown confirms by its count.
  EXPECT_EQ(SoundObjCreate(dev_, "TST_TONE", 3), nullptr);
}

TEST_F(SoundObjects, WithoutItsFirstVoiceThereIsNoObject) {
  plat::headless::FailSoundBufferCreates(1);
  EXPECT_EQ(SoundObjCreate(dev_, "TST_TONE", 3), nullptr);
  EXPECT_EQ(plat::headless::LiveSoundBuffers(), live_);
  // Null objects are accepted by both calls: no voice is given, and destroying does nothing.
  EXPECT_EQ(SoundObjGetFreeBuffer(nullptr), nullptr);
  SoundObjDestroy(nullptr);
}

TEST_F(SoundObjects, LostVoicesAreRestoredAndRefilled) {
  SoundObj* o = SoundObjCreate(dev_, "TST_TONE", 2);
  ASSERT_NE(o, nullptr);
  plat::headless::LoseAllSoundBuffers();
  plat::headless::FailSoundBufferRestores(1);
  EXPECT_EQ(SoundObjGetFreeBuffer(o), nullptr) << "the restore failed: no voice this time";
  plat::SoundBuffer* v = SoundObjGetFreeBuffer(o);
  ASSERT_EQ(v, o->buffers[0]) << "the next call tries again";
  // Comparing the bytes tells a refilled voice from one that was merely restored.
  EXPECT_EQ(Contents(v), Tone().samples);
  ASSERT_TRUE(plat::SoundBufferPlay(v, 0));
  EXPECT_GT(soundtest::Rms(soundtest::Render(2000), 0), 1000.0);
  SoundObjDestroy(o);
}

TEST_F(SoundObjects, PlayStopAndReload) {
  SoundObj* one = SoundObjCreate(dev_, "TST_TONE", 1);
  SoundObj* two = SoundObjCreate(dev_, "TST_TONE", 2);
  EXPECT_EQ(SoundObjPlay(two, plat::kSoundPlayLooping), 0) << "looping needs a single voice";
  EXPECT_EQ(SoundObjPlay(one, plat::kSoundPlayLooping), 1);
  EXPECT_EQ(SoundObjPlay(two, 0), 1);
  soundtest::Render(1000);
  EXPECT_TRUE(soundtest::IsPlaying(one->buffers[0]));
  EXPECT_EQ(SoundObjStop(one), 1);
  EXPECT_EQ(SoundObjStop(two), 1);
  // Stopping covers the whole object: voices that were never started are checked as well, and each
  // must be silent and at position 0.
  for (SoundObj* o : {one, two}) {
    for (auto* b : o->buffers) {
      uint32_t pos = 1;
      plat::SoundBufferGetPosition(b, &pos);
      EXPECT_FALSE(soundtest::IsPlaying(b));
      EXPECT_EQ(pos, 0u);
    }
  }
  EXPECT_EQ(SoundObjStop(nullptr), 0);
  EXPECT_EQ(SoundObjPlay(nullptr, 0), 0);
  plat::headless::LoseAllSoundBuffers();
  // Reloading works on a lost buffer without the object's help, and reports 0 when the named
  // resource does not exist.
  EXPECT_EQ(SoundBufferReloadWave(one->buffers[0], "TST_TONE"), 1);
  EXPECT_EQ(Contents(one->buffers[0]), Tone().samples);
  EXPECT_EQ(SoundBufferReloadWave(two->buffers[0], "IDW_NONE"), 0);
  SoundObjDestroy(one);
  SoundObjDestroy(two);
}

}  // namespace
