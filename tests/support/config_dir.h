// A fresh settings folder for each test, named by ZAVO_CONFIG_DIR and removed afterwards.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/registry.h"

// Gives each test its own temporary root and points ZAVO_CONFIG_DIR at a config folder inside it.
// SetUp makes only the root, so a test starts with no config folder until WriteStore or the code
// it runs creates one; TearDown clears the variable and deletes the whole root.
class ConfigDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zavo_config_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
    dir_ = root_ + "/config";
    ::setenv("ZAVO_CONFIG_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("ZAVO_CONFIG_DIR");
    std::error_code ec;
    // With ec given, a failed removal is not thrown out of the teardown.
    std::filesystem::remove_all(root_, ec);
  }

  std::string StorePath() const { return plat::RegistryFilePath(); }

  void WriteStore(const std::string& text) const {
    std::filesystem::create_directories(dir_);
    std::ofstream(StorePath(), std::ios::binary) << text;
  }

  static std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  std::string root_;
  std::string dir_;
};
