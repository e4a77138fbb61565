// The file-backed registry: typed values, the REGEDIT4 text, atomic saves and damaged files.
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "config_dir.h"

namespace {

constexpr const char* kKey = "SOFTWARE\\MAKER\\PRODUCT";

using RegistryStore = ConfigDirTest;

// The buffer starts as 0xEE bytes so that untouched bytes stand out. It is cut to the value's size
// only on Ok; after any other result the caller gets all capacity bytes back, so the result has to
// be checked before the data means anything.
std::vector<uint8_t> Query(const char* name, uint32_t capacity, plat::RegResult* result, uint32_t* type = nullptr) {
  std::vector<uint8_t> buf(capacity, 0xEE);
  // The size goes in as the room available and comes out as the value's byte count.
  uint32_t size = capacity;
  *result = plat::RegistryQueryValue(kKey, name, type, buf.data(), &size);
  if (*result == plat::RegResult::Ok) buf.resize(size);
  return buf;
}

TEST(RegistryFolder, FollowsTheEnvironment) {
  // The value is copied into a std::string because the pointer from getenv may stop being valid
  // once setenv changes the variable. The pointer itself is later tested only for null, which
  // tells an unset variable from an empty one.
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  std::string keep = saved != nullptr ? saved : "";
  ::setenv("ZAVO_CONFIG_DIR", "/tmp/a", 1);
  ::setenv("XDG_CONFIG_HOME", "/tmp/x", 1);
  // ZAVO_CONFIG_DIR wins over XDG_CONFIG_HOME and is used as it stands; the two fallbacks get a
  // folder name added.
  EXPECT_EQ(plat::RegistryFolder(), "/tmp/a");
  ::unsetenv("ZAVO_CONFIG_DIR");
  EXPECT_EQ(plat::RegistryFolder(), "/tmp/x/zavo95");
  ::unsetenv("XDG_CONFIG_HOME");
  if (const char* home = std::getenv("HOME")) {
    EXPECT_EQ(plat::RegistryFolder(), std::string(home) + "/.config/zavo95");
  }
  // A variable that was unset at the start needs no work here, since the unsetenv above has
  // already left it so.
  if (saved != nullptr) ::setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
}

TEST_F(RegistryStore, ValuesRoundTripThroughTheFile) {
  EXPECT_FALSE(plat::RegistryKeyExists(kKey));
  plat::RegResult r;
  // A missing key gives NoKey, while a missing name under an existing key gives NoValue, as
  // checked further down.
  Query("A", 4, &r);
  EXPECT_EQ(r, plat::RegResult::NoKey);
  // Setting a value needs the key.
  const uint8_t four[4] = {1, 2, 3, 4};
  EXPECT_FALSE(plat::RegistrySetValue(kKey, "A", plat::kRegDword, four, 4));
  // A refused set must not leave a new store file behind as a side effect.
  EXPECT_FALSE(std::filesystem::exists(StorePath()));

  ASSERT_TRUE(plat::RegistryCreateKey(kKey, "CLASSY"));
  ASSERT_TRUE(plat::RegistryCreateKey(kKey, "OTHER"));  // an existing key keeps its class
  std::vector<uint8_t> blob(200);
  // The cast wraps modulo 256, so the bytes run over the whole range. The first three are 3, 10
  // and 17, which is the 03,0a,11 looked for in the file text below.
  for (size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<uint8_t>(i * 7 + 3);
  const char text[] = "say \"hi\" \\ bye";
  ASSERT_TRUE(plat::RegistrySetValue(kKey, "Number", plat::kRegDword, four, 4));
  ASSERT_TRUE(plat::RegistrySetValue(kKey, "Blob", plat::kRegBinary, blob.data(), 200));
  // sizeof counts the closing zero, so the zero belongs to the stored data and must come back with
  // it, although the file text does not show it.
  ASSERT_TRUE(plat::RegistrySetValue(kKey, "Text", plat::kRegString, text, sizeof text));
  ASSERT_TRUE(plat::RegistrySetValue(kKey, "Short", plat::kRegDword, four, 2));  // odd size: kept as hex(4)
  ASSERT_TRUE(plat::RegistrySetValue(kKey, "Empty", plat::kRegBinary, nullptr, 0));
  // The first spelling has to survive this second set: the file is later searched for "Number"
  // with a capital.
  ASSERT_TRUE(plat::RegistrySetValue(kKey, "number", plat::kRegDword, four + 0, 4));  // same name, any case

  std::string cls;
  ASSERT_TRUE(plat::RegistryKeyClass("software\\maker\\product", &cls));
  EXPECT_EQ(cls, "CLASSY");

  struct Case {
    const char* name;
    uint32_t type;
    std::vector<uint8_t> data;
  };
  const Case cases[] = {
      {"NUMBER", plat::kRegDword, {1, 2, 3, 4}},
      {"Blob", plat::kRegBinary, blob},
      {"Text", plat::kRegString, std::vector<uint8_t>(text, text + sizeof text)},
      {"Short", plat::kRegDword, {1, 2}},
      {"Empty", plat::kRegBinary, {}},
  };
  for (const Case& c : cases) {
    uint32_t type = 0;
    std::vector<uint8_t> got = Query(c.name, 256, &r, &type);
    ASSERT_EQ(r, plat::RegResult::Ok) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(got, c.data) << c.name;
  }
  Query("Missing", 4, &r);
  EXPECT_EQ(r, plat::RegResult::NoValue);

  const std::string file = ReadText(StorePath());
  // rfind with position 0 can match only at the very start, so this tests that the file begins
  // with the header.
  EXPECT_EQ(file.rfind("REGEDIT4\n", 0), 0u);
  EXPECT_NE(file.find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\MAKER\\PRODUCT]\n; class: CLASSY\n"), std::string::npos);
  // The bytes 1, 2, 3, 4 are a little-endian number, so the text form is 04030201.
  EXPECT_NE(file.find("\"Number\"=dword:04030201\n"), std::string::npos);
  // In the file each quote and each backslash of the text has a backslash put before it.
  EXPECT_NE(file.find("\"Text\"=\"say \\\"hi\\\" \\\\ bye\"\n"), std::string::npos);
  EXPECT_NE(file.find("\"Short\"=hex(4):01,02\n"), std::string::npos);
  EXPECT_NE(file.find("\"Blob\"=hex:03,0a,11,"), std::string::npos);
  // No temporary file is left behind.
  int entries = 0;
  // The folder may hold the store and nothing else after all these saves.
  for (const auto& e : std::filesystem::directory_iterator(dir_)) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST_F(RegistryStore, ReadIntoASmallerBufferFails) {
  ASSERT_TRUE(plat::RegistryCreateKey(kKey, nullptr));
  const uint8_t five[5] = {9, 9, 9, 9, 9};
  ASSERT_TRUE(plat::RegistrySetValue(kKey, "Five", plat::kRegBinary, five, 5));
  std::vector<uint8_t> buf(4, 0xEE);
  uint32_t size = 4;
  EXPECT_EQ(plat::RegistryQueryValue(kKey, "Five", nullptr, buf.data(), &size), plat::RegResult::MoreData);
  // On MoreData the size reports what is needed, 5 bytes here, so a caller can retry with enough
  // room.
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(buf, std::vector<uint8_t>(4, 0xEE));  // nothing copied
  size = 8;
  buf.assign(8, 0xEE);
  EXPECT_EQ(plat::RegistryQueryValue(kKey, "Five", nullptr, buf.data(), &size), plat::RegResult::Ok);
  EXPECT_EQ(size, 5u);
  // Only the five bytes of the value are written; the three fill bytes behind them stay.
  EXPECT_EQ(buf, (std::vector<uint8_t>{9, 9, 9, 9, 9, 0xEE, 0xEE, 0xEE}));
}

TEST_F(RegistryStore, ReadsAHandWrittenFile) {
  WriteStore(
      "\xEF\xBB\xBFREGEDIT4\r\n"
      "\r\n"
      "; written by hand\r\n"
      "[HKEY_LOCAL_MACHINE\\Software\\Maker\\Product]\r\n"
      "\"Level\" = dword:3\r\n"
      "\"List\"=hex:01,02,\\\r\n"
      "    03,  04\r\n"
      "\"Odd\"=hex(7):41,00\r\n"
      "@=\"default\"\r\n"
      "\"Level\"=dword:00000002\r\n"
      "[HKEY_LOCAL_MACHINE\\Other]\r\n");
  plat::RegResult r;
  uint32_t type = 0;
  // Both spellings of the number are accepted, "3" with one digit and "00000002" with eight, and
  // come back as four little-endian bytes.
  EXPECT_EQ(Query("LEVEL", 4, &r, &type), (std::vector<uint8_t>{2, 0, 0, 0}));  // the later line wins
  EXPECT_EQ(type, plat::kRegDword);
  // The backslash joins two lines into one list, and the spaces around the bytes are skipped.
  EXPECT_EQ(Query("List", 8, &r, &type), (std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(type, plat::kRegBinary);
  // The number in hex(7) is the type and is handed back unchanged.
  EXPECT_EQ(Query("Odd", 8, &r, &type), (std::vector<uint8_t>{0x41, 0}));
  EXPECT_EQ(type, 7u);
  // Seven letters come back as eight bytes, because reading quoted text adds the closing zero.
  EXPECT_EQ(Query("", 16, &r, &type), (std::vector<uint8_t>{'d', 'e', 'f', 'a', 'u', 'l', 't', 0}));
  EXPECT_TRUE(plat::RegistryKeyExists("OTHER"));
  // A change keeps what was there.
  const uint8_t one[4] = {1, 0, 0, 0};
  ASSERT_TRUE(plat::RegistrySetValue(kKey, "New", plat::kRegDword, one, 4));
  EXPECT_EQ(Query("List", 8, &r), (std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_TRUE(plat::RegistryKeyExists("Other"));
}

TEST_F(RegistryStore, DamagedFileReadsAsEmptyAndIsKeptBeforeItIsReplaced) {
  struct Case {
    const char* text;
    const char* problem;  // in the message
  };
  const Case cases[] = {
      {"", "empty"},
      {"garbage\n", "line 1"},
      {"REGEDIT4\n\"A\"=dword:1\n", "line 2: a value before the first key"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"A\"=dword:123456789\n", "line 3"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"A\"=hex:1,02\n", "line 3"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"A=dword:1\n", "line 3"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\K\n", "line 2"},
      {"REGEDIT4\n[HKEY_CURRENT_USER\\K]\n", "line 2"},
      {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\K]\n\"A\"=dword:\x00\n", "zero bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    std::filesystem::remove_all(dir_);
    // strlen stops at the zero byte in the last case, so 2 is added there for the zero and the
    // newline after it. The other cases hold no zero and are taken at their full length.
    const std::string damaged(c.text, std::strlen(c.text) + (std::strstr(c.problem, "zero") ? 2 : 0));
    WriteStore(damaged);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(plat::RegistryKeyExists("K"));
    // The second lookup finds the same damaged file and must not report it again.
    EXPECT_FALSE(plat::RegistryKeyExists("K"));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("damaged"), std::string::npos) << err;
    EXPECT_NE(err.find(c.problem), std::string::npos) << err;
    // The first newline being the last character means the two lookups printed exactly one line.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "reported once: " << err;

    // The first change keeps the damaged file beside the new store.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(plat::RegistryCreateKey("K", nullptr));
    err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(".damaged"), std::string::npos) << err;
    EXPECT_EQ(ReadText(StorePath() + ".damaged"), damaged);
    // The new store is built from nothing but the created key; no line of the damaged file is
    // carried over.
    EXPECT_EQ(ReadText(StorePath()), "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\K]\n\n");
  }
}

TEST_F(RegistryStore, StoreThatCannotBeKeptIsNotWrittenOver) {
  // A damaged file whose backup cannot be made (every backup name is taken) stays as it was.
  WriteStore("not a store");
  std::ofstream(StorePath() + ".damaged") << "first";
  // Together with the plain ".damaged" name this takes 99 names, up to ".damaged.99", after which
  // no backup name is left to try.
  for (int n = 2; n <= 99; ++n) std::ofstream(StorePath() + ".damaged." + std::to_string(n)) << n;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(plat::RegistryCreateKey(kKey, nullptr));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("not written over"), std::string::npos) << err;
  EXPECT_EQ(ReadText(StorePath()), "not a store");
  EXPECT_EQ(ReadText(StorePath() + ".damaged"), "first");

  // Something that is not a file in the store's place is left alone.
  std::filesystem::remove_all(dir_);
  // A folder under the store's own name can be neither read as a file nor replaced, so lookup and
  // change both fail.
  std::filesystem::create_directories(StorePath());
  testing::internal::CaptureStderr();
  EXPECT_FALSE(plat::RegistryKeyExists(kKey));
  EXPECT_FALSE(plat::RegistryCreateKey(kKey, nullptr));
  err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("cannot be read"), std::string::npos) << err;
  EXPECT_TRUE(std::filesystem::is_directory(StorePath()));

  // A folder that cannot be made: the write fails and says so.
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
  // A plain file cannot have a folder beneath it, so "blocker/sub" cannot be created.
  std::ofstream(dir_ + "/blocker") << "x";
  ::setenv("ZAVO_CONFIG_DIR", (dir_ + "/blocker/sub").c_str(), 1);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(plat::RegistryCreateKey(kKey, nullptr));
  err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("not kept"), std::string::npos) << err;
}

}  // namespace
