// The save at exit as one transaction: one replace of the store, a save killed at any point
// leaves the old store or the new one, what a killed save leaves behind is removed at the next
// start, backups never replace backups, and a short ranking image is kept before it is
// written over.
#include <signal.h>
#include <sys/inotify.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/registry.h"

#include "config_dir.h"
#include "settings.h"

namespace {

namespace fs = std::filesystem;

class SettingsSave : public ConfigDirTest {
 protected:
  void Write(const std::string& path, const std::string& text) const {
    fs::create_directories(dir_);
    std::ofstream(path, std::ios::binary) << text;
  }
  // Every name in the settings folder but the store itself.
  std::vector<std::string> Others() const {
    std::vector<std::string> out;
    if (!fs::exists(dir_)) return out;
    for (const auto& e : fs::directory_iterator(dir_)) {
      if (e.path().filename() != "settings.reg") out.push_back(e.path().filename().string());
    }
    return out;
  }
};

std::unique_ptr<GameContext> Context(int32_t com_level, int32_t score) {
  auto ctx = std::make_unique<GameContext>();
  RecordsSetDefault(ctx.get());
  ctx->options.best_puzzle = com_level * 10;
  ctx->options.com_level = com_level;
  ctx->options.reverse = com_level & 1;
  ctx->options.use_10key = 1 - (com_level & 1);
  ctx->options.bgm_on = 1;
  ctx->options.sound_on = com_level & 1;
  ctx->options.mouse_control = com_level;
  ctx->records[1].score[0] = score;
  return ctx;
}

TEST_F(SettingsSave, TheStoreIsReplacedOnceForAllEightValues) {
  auto old_ctx = Context(0, 1);
  OptionsSaveRegistry(old_ctx.get());  // a store to replace
  const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_GE(::inotify_add_watch(fd, dir_.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE | IN_CREATE), 0);
  auto ctx = Context(3, 777);
  OptionsSaveRegistry(ctx.get());

  int renamed_onto_store = 0, created = 0;
  alignas(inotify_event) char buf[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
      if ((e->mask & IN_MOVED_TO) != 0 && std::strcmp(e->name, "settings.reg") == 0) ++renamed_onto_store;
      if ((e->mask & IN_CREATE) != 0) ++created;
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
  ::close(fd);
  EXPECT_EQ(renamed_onto_store, 1);
  EXPECT_EQ(created, 1);  // one temporary file
  EXPECT_TRUE(Others().empty());

  auto back = std::make_unique<GameContext>();
  OptionsLoadRegistry(back.get());
  EXPECT_EQ(std::memcmp(&back->options, &ctx->options, sizeof ctx->options), 0);
  EXPECT_EQ(back->records[1].score[0], 777);

  // A transaction that changes nothing writes nothing; one not committed writes nothing.
  const std::string before = ReadText(StorePath());
  {
    plat::RegistryTransaction t;
    EXPECT_TRUE(t.Commit());
    plat::RegistryTransaction u;
    ASSERT_TRUE(u.CreateKey("SOFTWARE\\OTHER", nullptr));
  }
  EXPECT_EQ(ReadText(StorePath()), before);
}

TEST_F(SettingsSave, BackupsNeverReplaceEarlierOnes) {
  const std::string damaged[] = {"first damage\n", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\K\n", "third\n"};
  const std::string names[] = {"settings.reg.damaged", "settings.reg.damaged.2", "settings.reg.damaged.3"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    Write(StorePath(), damaged[i]);
    auto ctx = std::make_unique<GameContext>();
    testing::internal::CaptureStderr();
    OptionsLoadRegistry(ctx.get());
    OptionsSaveRegistry(ctx.get());
    const std::string err = testing::internal::GetCapturedStderr();
    // Told once, with the name it went to.
    const std::string told = "kept as " + dir_ + "/" + names[i];
    EXPECT_NE(err.find(told), std::string::npos) << err;
    EXPECT_EQ(err.find("kept as", err.find(told) + 1), std::string::npos) << err;
    for (int j = 0; j <= i; ++j) EXPECT_EQ(ReadText(dir_ + "/" + names[j]), damaged[j]);
    EXPECT_EQ(Others().size(), static_cast<size_t>(i + 1));
  }
}

TEST_F(SettingsSave, AShortRankingImageIsReadAsFarAsItGoesAndKeptBeforeTheSave) {
  auto saved = Context(2, 4242);
  uint8_t image[kRecordsImageSize];
  RecordsEncode(saved->records, image);
  ASSERT_TRUE(plat::RegistryCreateKey(kSettingsKeyPath, kSettingsKeyClass));
  ASSERT_TRUE(plat::RegistrySetValue(kSettingsKeyPath, "RECORDS", plat::kRegBinary, image, 150));
  const std::string original = ReadText(StorePath());

  auto ctx = std::make_unique<GameContext>();  // zero tables: the bytes past 150 stay zero
  testing::internal::CaptureStderr();
  OptionsLoadRegistry(ctx.get());
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("short (150 of 200 bytes)"), std::string::npos) << err;
  EXPECT_EQ(ctx->records[0].score[0], saved->records[0].score[0]);
  EXPECT_EQ(ctx->records[0].cleared[4], saved->records[0].cleared[4]);  // offset 96, inside
  EXPECT_EQ(ctx->records[1].score[0], 0);                               // offset 160, past the end

  testing::internal::CaptureStderr();
  OptionsSaveRegistry(ctx.get());
  err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("kept as " + dir_ + "/settings.reg.damaged"), std::string::npos) << err;
  EXPECT_EQ(ReadText(dir_ + "/settings.reg.damaged"), original);

  // The store now holds the whole image: no notice, no further backup.
  auto again = std::make_unique<GameContext>();
  testing::internal::CaptureStderr();
  OptionsLoadRegistry(again.get());
  OptionsSaveRegistry(again.get());
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "");
  EXPECT_EQ(Others().size(), 1u);
}

TEST_F(SettingsSave, WhatACutShortSaveLeftIsRemovedAtTheStart) {
  auto ctx = Context(1, 5);
  OptionsSaveRegistry(ctx.get());
  const std::string store = ReadText(StorePath());
  Write(dir_ + "/settings.reg.tmpAb3xYz", "half a sto");
  Write(dir_ + "/settings.reg.tmpQQQQQQ", "");
  Write(dir_ + "/settings.reg.tmp12", "not one of ours");
  Write(dir_ + "/notes.tmpAb3xYz", "not one of ours");
  auto loaded = std::make_unique<GameContext>();
  OptionsLoadRegistry(loaded.get());
  std::vector<std::string> left = Others();
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"notes.tmpAb3xYz", "settings.reg.tmp12"}));
  EXPECT_EQ(ReadText(StorePath()), store);
  EXPECT_EQ(loaded->options.com_level, 1);
}

// ---- Killed while saving ---------------------------------------------------------------------

enum class KillAt { SyscallStop, Time };

struct Outcome {
  bool old_store = false;
  bool new_store = false;
  bool left_temporary = false;
};

// Runs the save of `next` in a child and kills it: after `stops` syscall stops (traced), or
// `delay` after the child says it starts the save.
Outcome KillOneSave(const GameContext& next, KillAt how, int stops, std::chrono::nanoseconds delay,
                    const std::string& old_text, const std::string& new_text, int* stops_of_a_whole_save) {
  int ready[2];
  EXPECT_EQ(::pipe(ready), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    if (how == KillAt::SyscallStop) {
      if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(3);
      ::raise(SIGSTOP);
    } else {
      (void)!::write(ready[1], "r", 1);
    }
    GameContext copy = next;
    OptionsSaveRegistry(&copy);
    ::_exit(0);
  }
  ::close(ready[1]);
  int status = 0;
  bool reaped = false;
  if (how == KillAt::SyscallStop) {
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSTOPPED(status));
    int seen = 0;
    for (;;) {
      if (stops_of_a_whole_save == nullptr && seen >= stops) break;
      if (::ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr) != 0) break;
      if (::waitpid(pid, &status, 0) != pid || WIFEXITED(status) || WIFSIGNALED(status)) {
        reaped = true;
        break;
      }
      ++seen;
    }
    if (stops_of_a_whole_save != nullptr) *stops_of_a_whole_save = seen;
  } else {
    char c = 0;
    EXPECT_EQ(::read(ready[0], &c, 1), 1);
    const auto until = std::chrono::steady_clock::now() + delay;
    while (std::chrono::steady_clock::now() < until) {}
  }
  ::close(ready[0]);
  if (!reaped) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }

  Outcome out;
  std::ifstream in(plat::RegistryFilePath(), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  out.old_store = ss.str() == old_text;
  out.new_store = ss.str() == new_text;
  for (const auto& e : fs::directory_iterator(plat::RegistryFolder())) {
    if (e.path().filename() != "settings.reg") out.left_temporary = true;
  }
  return out;
}

TEST_F(SettingsSave, ASaveKilledAtAnyPointLeavesTheOldStoreOrTheNewOne) {
  auto a = Context(0, 100);
  auto b = Context(3, 200);
  OptionsSaveRegistry(b.get());
  const std::string new_text = ReadText(StorePath());
  OptionsSaveRegistry(a.get());
  const std::string old_text = ReadText(StorePath());
  ASSERT_NE(old_text, new_text);

  // A whole traced save, to know its syscall stops; and a few saves, to know how long one takes.
  int whole = 0;
  Outcome full = KillOneSave(*b, KillAt::SyscallStop, 0, {}, old_text, new_text, &whole);
  if (whole == 0) GTEST_SKIP() << "processes cannot be traced here";
  ASSERT_TRUE(full.new_store);
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) OptionsSaveRegistry(i % 2 == 0 ? b.get() : a.get());
  const auto save_time = (std::chrono::steady_clock::now() - t0) / 5;

  struct Tally {
    int old_store = 0, new_store = 0, temporary = 0;
  };
  Tally tally[2];
  std::mt19937 random(95);
  constexpr int kTrials = 200;
  for (int kind = 0; kind < 2; ++kind) {
    const KillAt how = kind == 0 ? KillAt::SyscallStop : KillAt::Time;
    for (int trial = 0; trial < kTrials; ++trial) {
      SCOPED_TRACE((kind == 0 ? "syscall stop trial " : "timed trial ") + std::to_string(trial));
      // Each trial starts from the old store, with nothing else in the folder.
      Write(StorePath(), old_text);
      // Every stop of the save in turn, and the moment after it is done; or a random moment
      // from the start of the save to half its time again after it.
      const int stops = trial % (whole + 1);
      const auto delay = std::chrono::nanoseconds(
          std::uniform_int_distribution<int64_t>(0, std::chrono::nanoseconds(save_time).count() * 3 / 2)(random));
      const Outcome o = KillOneSave(*b, how, stops, delay, old_text, new_text, nullptr);
      ASSERT_TRUE(o.old_store || o.new_store) << "the store is neither the old one nor the new one";
      tally[kind].old_store += o.old_store ? 1 : 0;
      tally[kind].new_store += o.new_store ? 1 : 0;
      tally[kind].temporary += o.left_temporary ? 1 : 0;

      // The next start: the old or the new values, and nothing left beside the store.
      auto loaded = std::make_unique<GameContext>();
      OptionsLoadRegistry(loaded.get());
      const GameContext& want = o.new_store ? *b : *a;
      EXPECT_EQ(std::memcmp(&loaded->options, &want.options, sizeof want.options), 0);
      EXPECT_EQ(std::memcmp(loaded->records, want.records, sizeof want.records), 0);
      for (const auto& e : fs::directory_iterator(dir_)) EXPECT_EQ(e.path().filename(), "settings.reg");
    }
  }
  // Traced, every stop is reached: the early ones keep the old store, the last one has the new.
  EXPECT_GT(tally[0].old_store, 0);
  EXPECT_GT(tally[0].new_store, 0);
  EXPECT_GT(tally[0].temporary, 0);
  std::printf(
      "save: %d syscall stops, %lld us; traced kills: %d old, %d new, %d left a temporary file; "
      "timed kills: %d old, %d new, %d left a temporary file\n",
      whole, static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(save_time).count()),
      tally[0].old_store, tally[0].new_store, tally[0].temporary, tally[1].old_store, tally[1].new_store,
      tally[1].temporary);
}

}  // namespace
