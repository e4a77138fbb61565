// The SDL output of the mixer, each case in a child process of its own (one backend a
// process): rendering through SDL's disk driver into a file, and a machine with no usable
// audio device, where the mixer runs silently and sounds and music buffers still come back.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/midi.h"
#include "platform/platform.h"
#include "platform/sound.h"
#include "sound_test_util.h"

extern char** environ;

namespace {

std::string Temp(const char* name) { return std::string(ZAVO_BIN_DIR) + "/" + name; }

// Runs one test of this program again in a child, which takes the child's part (named by
// ZAVO_SDL_AUDIO_CHILD) with the extra environment; returns its exit status and what it wrote
// to standard error.
int RunChild(const char* test, const std::vector<std::string>& env, std::string* err) {
  const std::string errFile = Temp((std::string("sdl_audio_") + test + ".stderr").c_str());
  std::vector<std::string> vars(env);
  vars.push_back(std::string("ZAVO_SDL_AUDIO_CHILD=") + test);
  for (char** e = environ; *e != nullptr; ++e) vars.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string filter = std::string("--gtest_filter=") +
                       ::testing::UnitTest::GetInstance()->current_test_suite()->name() + "." +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::string self = "/proc/self/exe";
  char* argv[] = {self.data(), filter.data(), nullptr};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&fa, 2, 1);  // the child's test report too
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, "/proc/self/exe", &fa, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  std::ifstream f(errFile);
  *err = std::string(std::istreambuf_iterator<char>(f), {});
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Plays a tone on a sound buffer and a note on the MIDI stream for about half a second.
void PlayToneAndNote() {
  plat::SoundDevice* dev = plat::SoundDeviceCreate();
  ASSERT_NE(dev, nullptr);
  plat::SoundBuffer* b = soundtest::ConstantBuffer(dev, 11025, 2000, 0);
  ASSERT_NE(b, nullptr);
  // A square wave, so the level is easy to see.
  void* r1 = nullptr;
  void* r2 = nullptr;
  uint32_t n1 = 0, n2 = 0;
  ASSERT_TRUE(plat::SoundBufferLock(b, 0, 2000, &r1, &n1, &r2, &n2));
  for (uint32_t i = 0; i < n1; ++i) static_cast<uint8_t*>(r1)[i] = (i / 20) % 2 ? 160 : 96;
  plat::SoundBufferUnlock(b, r1, n1, r2, n2);

  std::atomic<int> done{0};
  plat::MidiStreamHandle s = 0;
  ASSERT_EQ(plat::MidiStreamOpen(
                &s, plat::kMidiMapper,
                [](plat::MidiStreamHandle, plat::MidiNotice n, void* d, plat::MidiHeader*, uint32_t) {
                  if (n == plat::MidiNotice::Done) static_cast<std::atomic<int>*>(d)->fetch_add(1);
                },
                &done),
            plat::kMidiOk);
  uint32_t events[] = {0, 0, 0x00643C90u, 96, 0, 0x00003C80u};
  plat::MidiHeader h;
  h.data = reinterpret_cast<uint8_t*>(events);
  h.bufferLength = sizeof events;
  h.bytesRecorded = sizeof events;
  plat::MidiStreamSetTimeDivision(s, 96);
  ASSERT_EQ(plat::MidiStreamPrepareHeader(s, &h), plat::kMidiOk);
  ASSERT_EQ(plat::MidiStreamOut(s, &h), plat::kMidiOk);
  // A silent buffer of 0.4 s started with them measures the output's own time: the mixer
  // plays it out after that many of its samples, however slowly the machine runs.
  plat::SoundBuffer* clock = soundtest::ConstantBuffer(dev, 11025, 4410, 0);
  ASSERT_NE(clock, nullptr);
  // Tone and note start together, once the synthesiser has its SoundFont.
  ASSERT_TRUE(plat::SoundBufferPlay(clock, 0));
  ASSERT_TRUE(plat::SoundBufferPlay(b, 0));
  ASSERT_EQ(plat::MidiStreamRestart(s), plat::kMidiOk);
  // The buffer comes back after its last event (half a second of output), never before it.
  auto waitFor = [](const auto& done) {
    const auto start = std::chrono::steady_clock::now();
    while (!done() && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  };
  waitFor([&] { return done != 0; });
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(soundtest::IsPlaying(clock)) << "the MIDI buffer came back before 0.4 s of output";
  EXPECT_FALSE(soundtest::IsPlaying(b)) << "the tone (0.18 s) has played out";
  // The note's release: 0.3 s more of output, timed by the silent buffer again.
  ASSERT_TRUE(plat::SoundBufferSetPosition(clock, 4410 - 3308));
  ASSERT_TRUE(plat::SoundBufferPlay(clock, 0));
  waitFor([&] { return !soundtest::IsPlaying(clock); });
  EXPECT_FALSE(soundtest::IsPlaying(clock));
  plat::SoundBufferRelease(clock);
  plat::MidiStreamClose(s);
  plat::SoundBufferRelease(b);
  plat::SoundDeviceRelease(dev);
  plat::SoundShutdown();
}

// True in the child: it plays through the SDL backend and ends there.
bool ChildPart(const char* name) {
  const char* child = std::getenv("ZAVO_SDL_AUDIO_CHILD");
  if (child == nullptr || std::strcmp(child, name) != 0) return false;
  EXPECT_TRUE(plat::PlatformInit(plat::BackendKind::Sdl));
  PlayToneAndNote();
  plat::PlatformShutdown();
  return true;
}

TEST(SdlAudio, RendersThroughTheDiskDriver) {
  if (ChildPart("Disk")) return;
  const std::string out = Temp("sdl_audio_test.raw");
  std::remove(out.c_str());
  std::string err;
  ASSERT_EQ(RunChild("Disk", {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + out, "SDL_VIDEODRIVER=dummy"}, &err), 0)
      << err;
  std::ifstream f(out, std::ios::binary);
  std::vector<char> bytes(std::istreambuf_iterator<char>(f), {});
  std::vector<int16_t> s(bytes.size() / 2);
  std::memcpy(s.data(), bytes.data(), s.size() * 2);
  // The output runs from the device's opening; the sounds start when the SoundFont is in.
  size_t start = 0;
  while (start < s.size() / 2 && std::abs(s[2 * start]) < 1000) ++start;
  const double seconds = static_cast<double>(s.size() / 2 - start) / plat::kMixerRate;
  EXPECT_GT(seconds, 0.5);
  // The tone: a square wave of 32 steps of 8-bit level.
  EXPECT_GT(soundtest::Rms(s, 0, start, start + 7000), 4000.0);
  EXPECT_GT(soundtest::Rms(s, 1, start, start + 7000), 4000.0);
  // Then the note, when a SoundFont is installed.
  const bool font = std::ifstream("/usr/share/sounds/sf2/default-GM.sf2").good() ||
                    std::ifstream("/usr/share/sounds/sf2/FluidR3_GM.sf2").good();
  if (font) {
    EXPECT_GT(soundtest::Rms(s, 0, start + 9000, start + 20000), 100.0) << "the MIDI note is not heard";
  }
}

TEST(SdlAudio, WithoutADeviceTheMixerRunsSilently) {
  if (ChildPart("NoDevice")) return;
  std::string err;
  ASSERT_EQ(RunChild("NoDevice", {"SDL_AUDIODRIVER=nosuchdriver", "SDL_VIDEODRIVER=dummy"}, &err), 0) << err;
  EXPECT_NE(err.find("no audio device"), std::string::npos) << err;
  size_t lines = 0;
  for (size_t at = err.find("no audio device"); at != std::string::npos; at = err.find("no audio device", at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << err;
}

}  // namespace
