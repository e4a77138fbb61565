// The sound layer on the headless mixer: the tables made at start-up, what each queued bit
// plays and at which pan, the mode and switch rules, the sound test and the music start.
#include "sound_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "platform/headless.h"
#include "platform/headless_sound.h"
#include "platform/platform.h"
#include "platform/resources.h"

namespace {

namespace hl = plat::headless;

constexpr uint32_t kSamples = 2000;  // about 0.18 s at 11025 Hz

// "IDW_01" to "IDW_68": 8-bit mono 11025 Hz, a constant level each, so a voice keeps playing
// until the test renders it out.
struct WavResources {
  // The entries hold bare pointers into images and names, so neither vector may grow or change
  // once the entries are built, and the object has to outlive the use of the resources.
  std::vector<std::vector<uint8_t>> images;
  std::vector<std::string> names;
  std::vector<plat::ResourceEntry> entries;
  WavResources() {
    images.resize(68);
    names.resize(68);
    for (int n = 1; n <= 68; ++n) {
      std::vector<uint8_t>& w = images[n - 1];
      // In 8-bit sound 128 is silence, so the constant 188 gives a steady level that is not silent
      // and shows up in the mixed output.
      w = filebytes::WavImage(1, 11025, 8, std::vector<uint8_t>(kSamples, static_cast<uint8_t>(128 + 60)));
      char name[8];
      std::snprintf(name, sizeof name, "IDW_%02d", n);
      names[n - 1] = name;
    }
    // The entries are built in a second loop, after all names have been assigned. A short string
    // may keep its letters inside the string object, so its pointer is good only while that object
    // stays where it is.
    for (int i = 0; i < 68; ++i) {
      entries.push_back({"WAV", names[i].c_str(), images[i].data(), images[i].size()});
    }
    plat::RegisterResources(entries.data(), entries.size());
  }
};

// The static object is built on the first call, so the resources are registered once for all
// tests, and it lives until the program ends, as the registered pointers require.
const WavResources& Resources() {
  static WavResources r;
  return r;
}

// slots points at the global array itself, so every walk over the tables sees the objects as they
// are at that moment, also after shut-down or a new start.
struct Table {
  const char* name;
  SoundObj** slots;
  int count;
};
const Table kTables[] = {
    {"player", g_sfx_player, kSfxPlayerSlots},
    {"voice", g_sfx_voice, kSfxVoiceSlots},
    {"stage", g_sfx_stage_voice, kSfxStageVoiceSlots},
    {"global", g_sfx_global, kSfxGlobalSlots},
    {"test", g_sfx_test, kSfxTestSlots},
};

// Which resource an object plays: the one whose sample data it points into.
int ResourceOf(const SoundObj* obj) {
  for (int i = 0; i < 68; ++i) {
    const std::vector<uint8_t>& img = Resources().images[i];
    if (obj->wave_data >= img.data() && obj->wave_data < img.data() + img.size()) return i + 1;
  }
  return 0;
}

// Gives each test a started sound layer with both switches on, and after each test checks that all
// its sound buffers were released. The headless platform and the resources must be in place before
// AppZAVOInitSound, which makes the sound objects from them.
class ShellSound : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plat::PlatformInit(plat::BackendKind::Headless));
    hl::Reset();
    hl::ResetSound();
    Resources();
    // Counted before the start, so buffers that already exist are not charged to the test.
    baseline_buffers_ = hl::LiveSoundBuffers();
    ctx_ = std::make_unique<GameContext>();
    ctx_->options.sound_on = 1;
    ctx_->options.bgm_on = 1;
    // The players must know each other, because a chain voice queued for one also queues a hit
    // voice for the opponent.
    ctx_->players[0].opponent = &ctx_->players[1];
    ctx_->players[1].opponent = &ctx_->players[0];
    ASSERT_EQ(AppZAVOInitSound(ctx_.get()), 1);
    ASSERT_EQ(ctx_->sound_ready, 1);
  }
  void TearDown() override {
    // Also runs after tests that have shut sound down themselves; the second call then finds
    // nothing ready and returns 0.
    AppZAVOTermSound(ctx_.get());
    EXPECT_EQ(hl::LiveSoundBuffers(), baseline_buffers_);
  }

  // The voices sounding now, as "table slot pan", sorted; then everything is stopped again.
  static std::vector<std::string> TakePlaying() {
    std::vector<std::string> out;
    for (const Table& t : kTables) {
      for (int s = 0; s < t.count; ++s) {
        SoundObj* obj = t.slots[s];
        if (obj == nullptr) continue;
        // Each buffer is one voice of the object, so an effect sounding twice at once gives two
        // equal entries.
        for (plat::SoundBuffer* b : obj->buffers) {
          uint32_t status = 0;
          int32_t pan = 0;
          if (b == nullptr || !plat::SoundBufferGetStatus(b, &status) || !(status & plat::kSoundStatusPlaying)) {
            continue;
          }
          plat::SoundBufferGetPan(b, &pan);
          out.push_back(std::string(t.name) + " " + std::to_string(s) + " " + std::to_string(pan));
        }
        // Stopping the object here means that the next call reports only what was started in
        // between.
        SoundObjStop(obj);
      }
    }
    // The order is that of text, not of numbers, and the expected lists have to follow it: "player
    // 8 -8000" comes before "player 8 8000" because the minus sign sorts before the digits.
    std::sort(out.begin(), out.end());
    return out;
  }

  void FlushAfterStep() {
    SoundFlushVoices(ctx_.get());
    SoundFlushEffects(ctx_.get());
  }

  std::unique_ptr<GameContext> ctx_;
  int baseline_buffers_ = 0;
};

TEST_F(ShellSound, StartUpMakesTheFourTablesAndShutDownReleasesEverything) {
  struct Slot {
    const char* table;
    int slot, resource, voices;
  };
  // A row gives the table, the slot, the resource number and the number of voices. Player slot 7
  // is not listed and must therefore be empty.
  std::vector<Slot> want = {
      {"player", 0, 7, 2},   {"player", 1, 8, 2},   {"player", 2, 9, 2},   {"player", 3, 10, 2},  {"player", 4, 11, 2},
      {"player", 5, 12, 2},  {"player", 6, 13, 2},  {"player", 8, 26, 2},  {"player", 9, 27, 2},  {"player", 10, 18, 2},
      {"player", 11, 19, 2}, {"player", 12, 1, 4},  {"player", 13, 14, 2}, {"player", 14, 19, 4}, {"player", 15, 16, 4},
      {"player", 16, 15, 4}, {"player", 17, 29, 2}, {"global", 0, 3, 2},   {"global", 1, 40, 2},  {"global", 2, 29, 2},
      {"global", 3, 2, 2},   {"global", 4, 17, 5},  {"global", 5, 35, 1},  {"global", 6, 5, 1},   {"global", 7, 41, 2},
  };
  // Voice slots 0 to 7 play resources 45 to 52, with four voices each; the next loop gives stage
  // slots 0 to 15 resources 53 to 68.
  for (int k = 0; k < 8; ++k) want.push_back({"voice", k, 45 + k, 4});
  for (int k = 0; k < 16; ++k) want.push_back({"stage", k, 53 + k, 2});
  int objects = 0, voices = 0;
  for (const Table& t : kTables) {
    for (int s = 0; s < t.count; ++s) {
      SoundObj* obj = t.slots[s];
      auto w = std::find_if(want.begin(), want.end(),
                            [&](const Slot& x) { return t.name == std::string(x.table) && x.slot == s; });
      // A slot without a row has to be null. That includes the whole test table, which stays empty
      // until SoundTestLoadAll fills it.
      if (w == want.end()) {
        EXPECT_EQ(obj, nullptr) << t.name << " " << s;
        continue;
      }
      ASSERT_NE(obj, nullptr) << t.name << " " << s;
      EXPECT_EQ(ResourceOf(obj), w->resource) << t.name << " " << s;
      EXPECT_EQ(obj->voice_count, w->voices) << t.name << " " << s;
      ++objects;
      voices += obj->voice_count;
    }
  }
  // 17 player effects, 8 game-wide effects, 8 voices and 16 stage voices.
  EXPECT_EQ(objects, 49);
  // Every voice must own exactly one buffer, so the buffers made since the baseline equal the sum
  // of the voice counts.
  EXPECT_EQ(hl::LiveSoundBuffers() - baseline_buffers_, voices);
  // A resource used twice is two objects.
  EXPECT_NE(g_sfx_player[11], g_sfx_player[14]);

  // The sound test's set, still open when the game quits, goes with the rest.
  ASSERT_EQ(SoundTestLoadAll(ctx_.get()), 1);
  EXPECT_EQ(AppZAVOTermSound(ctx_.get()), 1);
  EXPECT_EQ(ctx_->sound_ready, 0);
  EXPECT_EQ(g_sound_device, nullptr);
  EXPECT_EQ(ctx_->music_handle, nullptr);
  for (const Table& t : kTables) {
    for (int s = 0; s < t.count; ++s) EXPECT_EQ(t.slots[s], nullptr);
  }
  EXPECT_EQ(hl::LiveSoundBuffers(), baseline_buffers_);
  EXPECT_EQ(AppZAVOTermSound(ctx_.get()), 0);  // not ready any more
  // Nothing plays and nothing is cleared once sound is gone.
  ctx_->sfx_global_bits = 1 << GSFX_CURSOR;
  // Without sound SoundClearQueued refuses and leaves the bits alone, whereas SoundFlushEffects
  // below also returns 0 but still empties the queue.
  EXPECT_EQ(SoundClearQueued(ctx_.get()), 0);
  EXPECT_EQ(ctx_->sfx_global_bits, 1 << GSFX_CURSOR);
  EXPECT_EQ(SoundFlushEffects(ctx_.get()), 0);
  EXPECT_EQ(ctx_->sfx_global_bits, 0);
  EXPECT_EQ(SoundTestLoadAll(ctx_.get()), 0);
  EXPECT_EQ(SoundTestFreeAll(ctx_.get()), 0);
}

TEST_F(ShellSound, SoundObjectsThatCannotBeMadeLeaveTheirSlotsEmpty) {
  // The start in SetUp has already filled the tables, so they are released before the start with
  // failures is tried.
  AppZAVOTermSound(ctx_.get());
  // The first eight objects made are the chain sounds 0 to 6 and the first voice.
  hl::FailSoundBufferCreates(8);
  ASSERT_EQ(AppZAVOInitSound(ctx_.get()), 1);
  for (int s = 0; s <= 6; ++s) EXPECT_EQ(g_sfx_player[s], nullptr) << s;
  EXPECT_EQ(g_sfx_voice[0], nullptr);
  EXPECT_NE(g_sfx_voice[1], nullptr);
  EXPECT_NE(g_sfx_player[8], nullptr);
  // Their bits play nothing.
  ctx_->players[0].chain = 1;
  SoundQueueChain(&ctx_->players[0]);
  SoundQueuePlayer(&ctx_->players[0], SFX_LAND);
  FlushAfterStep();
  // The chain bit points to empty slot 0 and is passed over, while the landing sound in slot 8
  // still plays.
  EXPECT_EQ(TakePlaying(), (std::vector<std::string>{"player 8 -8000"}));
}

// Each row queues some sounds, plays them out once and compares the voices heard and the bits left
// over. Effect bits are always used up by the play-out, but voice bits that may not be spoken stay
// until SoundClearQueued.
TEST_F(ShellSound, QueuedSoundsPlayWithTheirPans) {
  enum Queue { kLand1, kLand2, kLand1Twice, kChain1, kChain9, kChainVoice1, kChainVoice2, kCursor, kStage5, kStage16 };
  struct Case {
    const char* what;
    int32_t mode, reverse;
    std::vector<Queue> queue;
    std::vector<std::string> played;
    // One entry for each player, as a bit mask: bit n stands for voice slot n.
    int32_t voice_bits_left[2];  // after the play-out
    int32_t stage_bits_left;
  };
  // A chain queues two voices: an attack voice for the player, in bits 0 to 3, and the hit voice
  // four bits higher for the opponent. A chain of 2 gives bits 0 and 4, a chain of 7 bits 3 and 7.
  // Only player 1's bits are spoken, so a chain by player 2 is heard as player 1's voice 7, while
  // player 2's bit 3 stays.
  const Case cases[] = {
      {"versus: player 1 left, player 2 right",
       MODE_VERSUS,
       0,
       {kLand1, kLand2},
       {"player 8 -8000", "player 8 8000"},
       {0, 0},
       0},
      {"story, side left", MODE_STORY, 0, {kLand1, kLand2}, {"player 8 -8000", "player 8 8000"}, {0, 0}, 0},
      {"two-player ignores the side", MODE_TWO_PLAYER, 1, {kLand2}, {"player 8 8000"}, {0, 0}, 0},
      {"demo", MODE_DEMO, 1, {kLand1}, {"player 8 -8000"}, {0, 0}, 0},
      {"queued twice, played once", MODE_VERSUS, 0, {kLand1Twice}, {"player 8 -8000"}, {0, 0}, 0},
      {"chain of 1: slot 0", MODE_VERSUS, 0, {kChain1}, {"player 0 -8000"}, {0, 0}, 0},
      {"chain of 9: slot 5", MODE_VERSUS, 0, {kChain9}, {"player 5 -8000"}, {0, 0}, 0},
      {"game-wide effects are centred", MODE_STORY, 1, {kCursor}, {"global 3 0"}, {0, 0}, 0},
      // Player 2 never speaks: its hit voice stays queued until the next scene entry.
      {"player 1's chain of 2: its attack voice", MODE_STORY, 0, {kChainVoice1}, {"voice 0 0"}, {0, 1 << 4}, 0},
      // Player 2's attack voice is not spoken and stays queued; player 1 cries out when hit.
      {"player 2's chain of 7: player 1's hit voice", MODE_VERSUS, 0, {kChainVoice2}, {"voice 7 0"}, {0, 1 << 3}, 0},
      {"stage voice", MODE_STORY, 0, {kStage5}, {"stage 5 0"}, {0, 0}, 0},
      {"stage voice bit 16 is cleared without sound", MODE_STORY, 0, {kStage16}, {}, {0, 0}, 0},
      {"no voices in two-player mode: they wait",
       MODE_TWO_PLAYER,
       0,
       {kChainVoice1, kStage5},
       {},
       {1 << 0, 1 << 4},
       1 << 5},
      {"nor in puzzle mode", MODE_PUZZLE, 0, {kChainVoice1}, {}, {1 << 0, 1 << 4}, 0},
      {"nor in the demo", MODE_DEMO, 0, {kChainVoice1}, {}, {1 << 0, 1 << 4}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ctx_->game_mode = c.mode;
    ctx_->options.reverse = c.reverse;
    PlayerRecord& p1 = ctx_->players[0];
    PlayerRecord& p2 = ctx_->players[1];
    for (Queue q : c.queue) {
      switch (q) {
        case kLand1: SoundQueuePlayer(&p1, SFX_LAND); break;
        case kLand2: SoundQueuePlayer(&p2, SFX_LAND); break;
        // The queue is a set of bits, so the second call sets a bit that is already set and the
        // effect starts once.
        case kLand1Twice:
          SoundQueuePlayer(&p1, SFX_LAND);
          SoundQueuePlayer(&p1, SFX_LAND);
          break;
        case kChain1:
          p1.chain = 1;
          SoundQueueChain(&p1);
          break;
        case kChain9:
          p1.chain = 9;
          SoundQueueChain(&p1);
          break;
        case kChainVoice1:
          p1.chain = 2;
          SoundQueueChainVoice(&p1);
          break;
        case kChainVoice2:
          p2.chain = 7;
          SoundQueueChainVoice(&p2);
          break;
        case kCursor: SoundQueueGlobal(ctx_.get(), GSFX_CURSOR); break;
        case kStage5: SoundQueueStageVoice(ctx_.get(), 5); break;
        // The stage table ends at slot 15, so number 16 has a bit but no sound object.
        case kStage16: SoundQueueStageVoice(ctx_.get(), 16); break;
      }
    }
    FlushAfterStep();
    EXPECT_EQ(TakePlaying(), c.played);
    EXPECT_EQ(p1.sfx_bits, 0);
    EXPECT_EQ(p2.sfx_bits, 0);
    EXPECT_EQ(ctx_->sfx_global_bits, 0);
    EXPECT_EQ(p1.voice_bits, c.voice_bits_left[0]);
    EXPECT_EQ(p2.voice_bits, c.voice_bits_left[1]);
    EXPECT_EQ(ctx_->sfx_stage_voice_bits, c.stage_bits_left);
    ASSERT_EQ(SoundClearQueued(ctx_.get()), 1);  // as the next scene entry does
    // Whatever the play-out left must be gone now, which also gives the next row an empty queue.
    EXPECT_EQ(p1.voice_bits | p2.voice_bits | ctx_->sfx_stage_voice_bits, 0);
  }
}

TEST_F(ShellSound, ThePlaySideDecidesWhoIsHeardWhere) {
  // One effect from one player at a time, so the pan belongs to that player.
  struct Case {
    int32_t mode, reverse, player, pan;
  };
  // Only in story mode does the reverse option swap the sides: there player 1 moves from -8000 to
  // 8000. The versus and puzzle rows set the option too and must keep player 1 on the left.
  const Case cases[] = {
      {MODE_STORY, 0, 0, -8000}, {MODE_STORY, 0, 1, 8000},   {MODE_STORY, 1, 0, 8000},
      {MODE_STORY, 1, 1, -8000}, {MODE_VERSUS, 1, 0, -8000}, {MODE_PUZZLE, 1, 0, -8000},
  };
  for (const Case& c : cases) {
    ctx_->game_mode = c.mode;
    ctx_->options.reverse = c.reverse;
    SoundQueuePlayer(&ctx_->players[c.player], SFX_ROTATE);
    FlushAfterStep();
    EXPECT_EQ(TakePlaying(), (std::vector<std::string>{"player 11 " + std::to_string(c.pan)}))
        << "mode " << c.mode << " reverse " << c.reverse << " player " << c.player;
  }

  // And the mixed output agrees: the left player's move sounds on the left only.
  ctx_->game_mode = MODE_VERSUS;
  SoundQueuePlayer(&ctx_->players[0], SFX_MOVE);
  FlushAfterStep();
  std::vector<int16_t> out;
  hl::RenderAudio(2048, &out);
  double left = 0, right = 0;
  // The samples alternate left and right, so the index moves by two and i + 1 is the right one of
  // the pair.
  for (size_t i = 0; i + 1 < out.size(); i += 2) {
    left += std::abs(out[i]);
    right += std::abs(out[i + 1]);
  }
  EXPECT_GT(left, 0);
  // The right side is allowed a trace of sound, below a thousandth of the left.
  EXPECT_LT(right, left / 1000);
}

// With effects off both play-outs return 0 yet still clear every kind of queued bit. Otherwise old
// sounds would come out as soon as the option is switched on again.
TEST_F(ShellSound, EffectsSwitchedOffClearEverythingAtThePlayOut) {
  ctx_->options.sound_on = 0;
  ctx_->game_mode = MODE_STORY;
  ctx_->players[0].chain = 3;
  SoundQueueChain(&ctx_->players[0]);
  SoundQueueChainVoice(&ctx_->players[0]);
  SoundQueuePlayer(&ctx_->players[1], SFX_TOP_OUT);
  SoundQueueGlobal(ctx_.get(), GSFX_DECIDE);
  SoundQueueStageVoice(ctx_.get(), 3);
  EXPECT_EQ(SoundFlushVoices(ctx_.get()), 0);
  EXPECT_EQ(SoundFlushEffects(ctx_.get()), 0);
  EXPECT_TRUE(TakePlaying().empty());
  EXPECT_EQ(ctx_->players[0].sfx_bits | ctx_->players[1].sfx_bits | ctx_->players[0].voice_bits |
                ctx_->players[1].voice_bits | ctx_->sfx_global_bits | ctx_->sfx_stage_voice_bits,
            0);
  // SoundPlayPause starts its sound at once and not through the queue, so no play-out is needed
  // before looking at what plays.
  SoundPlayPause(ctx_.get());
  EXPECT_TRUE(TakePlaying().empty());

  ctx_->options.sound_on = 1;
  SoundPlayPause(ctx_.get());
  EXPECT_EQ(TakePlaying(), (std::vector<std::string>{"global 7 0"}));
}

TEST_F(ShellSound, OneVoiceEffectIsSkippedWhileItSounds) {
  // GSFX_NO_BONUS has one voice, GSFX_CURSOR two.
  SoundQueueGlobal(ctx_.get(), GSFX_NO_BONUS);
  SoundQueueGlobal(ctx_.get(), GSFX_CURSOR);
  FlushAfterStep();
  // Rendering moves the play positions on from zero, but stops before the samples end, so both
  // voices are still busy when the effects are queued again.
  hl::RenderAudio(1024, nullptr);  // both are still sounding, part of the way in
  uint32_t before = 0;
  plat::SoundBufferGetPosition(g_sfx_global[GSFX_NO_BONUS]->buffers[0], &before);
  ASSERT_GT(before, 0u);
  SoundQueueGlobal(ctx_.get(), GSFX_NO_BONUS);
  SoundQueueGlobal(ctx_.get(), GSFX_CURSOR);
  FlushAfterStep();
  uint32_t after = 0;
  plat::SoundBufferGetPosition(g_sfx_global[GSFX_NO_BONUS]->buffers[0], &after);
  // An unchanged position shows that the busy voice was left running: a restart would have set it
  // back to zero.
  EXPECT_EQ(after, before);  // not started over
  // The cursor sound took its second voice; the one-voice sound did not sound twice.
  EXPECT_EQ(TakePlaying(), (std::vector<std::string>{"global 3 0", "global 3 0", "global 5 0"}));
}

TEST_F(ShellSound, SoundTestPlaysInTheOptionSceneEvenWithEffectsOff) {
  ctx_->scene = SCENE_OPTIONS;
  ASSERT_EQ(SoundTestLoadAll(ctx_.get()), 1);
  for (int i = 0; i < kSfxTestSlots; ++i) {
    ASSERT_NE(g_sfx_test[i], nullptr);
    EXPECT_EQ(ResourceOf(g_sfx_test[i]), i + 1);
    EXPECT_EQ(g_sfx_test[i]->voice_count, 3);
  }
  // A second set would leave buffers that nobody releases, and the count in TearDown would then no
  // longer match.
  SoundTestLoadAll(ctx_.get());  // again: nothing more is made
  struct Case {
    int32_t scene, sound_on, n;
    std::vector<std::string> played;
  };
  // The number counts from 1, so n plays slot n - 1: 20 is slot 19 and 68 is slot 67. 0 and 69 lie
  // outside the table and play nothing. With effects off the sound is heard only in the option
  // scene.
  const Case cases[] = {
      {SCENE_OPTIONS, 1, 1, {"test 0 0"}},
      {SCENE_OPTIONS, 0, 20, {"test 19 0"}},
      {SCENE_OPTIONS, 1, 68, {"test 67 0"}},
      {SCENE_OPTIONS, 1, 0, {}},
      {SCENE_OPTIONS, 1, 69, {}},
      {SCENE_TITLE, 0, 3, {}},
      {SCENE_TITLE, 1, 3, {"test 2 0"}},
  };
  for (const Case& c : cases) {
    ctx_->scene = c.scene;
    ctx_->options.sound_on = c.sound_on;
    // A queued effect serves as a marker, to show whether SoundTestPlay leaves the queue alone or
    // empties it.
    ctx_->sfx_global_bits = 1 << GSFX_DECIDE;
    SoundTestPlay(ctx_.get(), c.n);
    EXPECT_EQ(TakePlaying(), c.played) << "scene " << c.scene << " sound " << c.sound_on << " n " << c.n;
    // Refused because effects are off: the queued effects go too.
    EXPECT_EQ(ctx_->sfx_global_bits, c.scene == SCENE_TITLE && !c.sound_on ? 0 : 1 << GSFX_DECIDE);
  }
  // Freeing the test set also clears the queued voices, so a bit is set beforehand to show it.
  ctx_->players[1].voice_bits = 1;
  EXPECT_EQ(SoundTestFreeAll(ctx_.get()), 1);
  EXPECT_EQ(ctx_->players[1].voice_bits, 0);
  for (SoundObj* obj : g_sfx_test) EXPECT_EQ(obj, nullptr);
}

TEST_F(ShellSound, MusicStartsWhenMusicIsOnOrInTheOptionScene) {
  struct Case {
    int32_t bgm_on, scene, expect;
  };
  // The option scene overrides the music switch, so a start there returns 1 even with music off.
  // Elsewhere the switch alone decides.
  const Case cases[] = {
      {1, SCENE_TITLE, 1}, {0, SCENE_TITLE, 0}, {0, SCENE_OPTIONS, 1}, {1, SCENE_OPTIONS, 1}, {0, SCENE_STORY, 0},
  };
  for (const Case& c : cases) {
    ctx_->options.bgm_on = c.bgm_on;
    ctx_->scene = c.scene;
    // The music is not stopped between the rows, so a start that follows an earlier successful
    // start has to return 1 as well.
    EXPECT_EQ(SoundMusicStart(ctx_.get()), c.expect) << c.bgm_on << " " << c.scene;
  }
}

}  // namespace
