// The SZDD copy: real files packed by mscompress expand to their originals, anything else is
// copied as it is, and a copy that cannot be completed leaves nothing behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "launcher_support.h"
#include "platform/lz.h"

namespace {

using launcher_test::FixturePath;
using launcher_test::ReadBytes;
using launcher_test::ScratchFolder;

std::vector<uint8_t> Header(uint32_t length) {
  std::vector<uint8_t> h = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33, 'A', 0};
  for (int i = 0; i < 4; ++i) h.push_back(static_cast<uint8_t>(length >> (8 * i)));
  return h;
}

std::vector<uint8_t> Append(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

class PackedFixture : public ::testing::TestWithParam<const char*> {};

TEST_P(PackedFixture, ExpandsToTheOriginal) {
  const std::string name = GetParam();
  const std::vector<uint8_t> packed = ReadBytes(FixturePath(name + ".szdd"));
  const std::vector<uint8_t> original = ReadBytes(FixturePath(name));
  ASSERT_TRUE(plat::IsLzCompressed(packed.data(), packed.size()));
  std::vector<uint8_t> out;
  std::string why;
  ASSERT_TRUE(plat::LzExpand(packed.data(), packed.size(), &out, &why)) << why;
  EXPECT_EQ(out, original);

  ScratchFolder dir;
  ASSERT_EQ(plat::LzCopyFile(FixturePath(name + ".szdd"), dir / "copy", &why), plat::LzResult::Ok) << why;
  EXPECT_EQ(ReadBytes(dir / "copy"), original);
  EXPECT_EQ(launcher_test::Entries(dir.path()), std::vector<std::string>{"copy"});
}

// Text with references near and across the 4096-byte window, incompressible bytes, and a file
// whose leading spaces the packer takes from the window's initial fill.
INSTANTIATE_TEST_SUITE_P(Mscompress, PackedFixture, ::testing::Values("text.txt", "random.bin", "spaces.txt"));

TEST(LzExpand, HandMadeEdgeCases) {
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    bool ok;
    std::string expanded;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"empty packed file", Header(0), true, ""},
      {"one literal", Append(Header(1), {0x01, 'Z'}), true, "Z"},
      // A reference into the initial fill: position 0 of a window of spaces, 3 bytes.
      {"reference into the fill", Append(Header(4), {0x01, 'x', 0x00, 0x00}), true, "x   "},
      // A reference to what was just written (position 4080 = 0xFF0), overlapping itself.
      {"overlapping reference", Append(Header(6), {0x01, 'a', 0xF0, 0xF2}), true, "aaaaaa"},
      {"stray item after the stated length", Append(Header(1), {0x03, 'Z', 'Q'}), true, "Z"},
      {"header cut short", Bytes("SZDD\x88\xF0\x27\x33" "A"), false, ""},
      {"unknown mode", Append(Bytes("SZDD\x88\xF0\x27\x33" "B"), {0, 1, 0, 0, 0, 0x01, 'Z'}), false, ""},
      {"data cut short", Append(Header(3), {0x07, 'a', 'b'}), false, ""},
      {"ends inside a reference", Append(Header(5), {0x00, 0x10}), false, ""},
      {"absurd stated length", Append(Header(0xFFFFFFF0u), {0xFF, 'a'}), false, ""},
      {"not packed", Bytes("SZDE plain"), true, "SZDE plain"},
      {"not packed, empty", {}, true, ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::vector<uint8_t> out;
    std::string why;
    EXPECT_EQ(plat::LzExpand(c.data.data(), c.data.size(), &out, &why), c.ok) << c.what;
    if (c.ok) {
      EXPECT_EQ(std::string(out.begin(), out.end()), c.expanded) << c.what;
    } else {
      EXPECT_TRUE(out.empty()) << c.what;
      EXPECT_FALSE(why.empty()) << c.what;
    }
  }
}

TEST(LzCopyFile, ANonPackedFileIsCopiedAsItIs) {
  ScratchFolder dir;
  launcher_test::WriteText(dir / "src/Plain.DLL", "not packed at all\n");
  // Names as the system writes them: backslashes and any case.
  ASSERT_EQ(plat::LzCopyFile(dir.path() + "\\SRC\\plain.dll", dir / "out.dll"), plat::LzResult::Ok);
  EXPECT_EQ(launcher_test::ReadText(dir / "out.dll"), "not packed at all\n");
  struct stat st;
  ASSERT_EQ(::stat((dir / "out.dll").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(LzCopyFile, FailuresLeaveNoDestinationAndExistingFilesAlone) {
  ScratchFolder dir;
  std::vector<uint8_t> packed = ReadBytes(FixturePath("text.txt.szdd"));
  packed.resize(packed.size() / 2);
  launcher_test::WriteBytes(dir / "cut.szdd", packed);
  launcher_test::WriteText(dir / "keep.txt", "mine");
  ::chmod((dir / "keep.txt").c_str(), 0);  // unreadable still counts as there

  std::string why;
  EXPECT_EQ(plat::LzCopyFile(dir / "cut.szdd", dir / "out", &why), plat::LzResult::Damaged);
  EXPECT_NE(why.find("shorter"), std::string::npos) << why;
  EXPECT_EQ(plat::LzCopyFile(dir / "missing", dir / "out"), plat::LzResult::SourceMissing);
  EXPECT_EQ(plat::LzCopyFile(FixturePath("text.txt.szdd"), dir / "no/such/folder/out"), plat::LzResult::WriteFailed);
  EXPECT_EQ(plat::LzCopyFile(FixturePath("text.txt.szdd"), dir / "KEEP.TXT"), plat::LzResult::DestinationExists);
  ::chmod((dir / "keep.txt").c_str(), 0644);
  EXPECT_EQ(launcher_test::ReadText(dir / "keep.txt"), "mine");
  // Nothing but what was there: no destination, no temporary file.
  EXPECT_EQ(launcher_test::Entries(dir.path()), (std::vector<std::string>{"cut.szdd", "keep.txt"}));
}

}  // namespace
