/// @file registry.h
/// A small registry: keys under the machine root holding named, typed values, kept in one
/// REGEDIT4 text file in the user's configuration folder.
///
/// Every call reads the file afresh. Changes are made in a transaction that writes the file
/// once (temporary file in the same folder, flush, rename, flush of the folder), so the store
/// on disk is always the whole old one or the whole new one. A file that cannot be understood
/// is reported once on standard error and read as an empty store; before the first change is
/// written over it, it is kept beside the store as a backup ("<file>.damaged", then
/// "<file>.damaged.2" and so on: a backup never replaces an earlier one).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace plat {

/// Value types by their registry numbers; any other number is kept as given.
enum : uint32_t {
  kRegNone = 0,
  kRegString = 1,  // text with its terminating zero byte
  kRegBinary = 3,
  kRegDword = 4,  // 32 bits, little-endian
};

enum class RegResult {
  Ok,
  NoKey,     // the key does not exist
  NoValue,   // the key exists, the value does not
  MoreData,  // the stored value is larger than the buffer; nothing copied
};

/// The folder of the store: $ZAVO_CONFIG_DIR when set, else $XDG_CONFIG_HOME/zavo95, else
/// $HOME/.config/zavo95. Looked up at every call.
std::string RegistryFolder();
/// The store file inside that folder.
std::string RegistryFilePath();

/// Key paths are below the machine root and use backslashes ("SOFTWARE\\MAKER\\PRODUCT");
/// keys and value names compare without regard to ASCII case.
bool RegistryKeyExists(const char* keyPath);
/// Opens or creates a key. A new key gets the class (may be null or empty); an existing one
/// keeps its own. Fails when the store cannot be written.
bool RegistryCreateKey(const char* keyPath, const char* className);
/// The class of an existing key ("" when it has none); false when the key does not exist.
bool RegistryKeyClass(const char* keyPath, std::string* className);

/// Reads a value into data, which holds *size bytes. On Ok, *size becomes the stored size and
/// *type (when not null) the stored type. A stored value larger than the buffer gives MoreData
/// with *size set to the size needed. data may be null only with *size 0.
RegResult RegistryQueryValue(const char* keyPath, const char* name, uint32_t* type, void* data, uint32_t* size);

/// Sets a value of an existing key (RegistryCreateKey first) and writes the store. False when
/// the key does not exist or the store cannot be written; the file on disk is then unchanged.
bool RegistrySetValue(const char* keyPath, const char* name, uint32_t type, const void* data, uint32_t size);

/// Deletes a key with every key below it. False when it does not exist or the store cannot be
/// written.
bool RegistryDeleteKey(const char* keyPath);

/// Several changes written as one: the store is read when the transaction begins, each call
/// changes that copy (and answers as the single call above would), and Commit writes the
/// file once. Nothing is written without Commit.
class RegistryTransaction {
 public:
  RegistryTransaction();
  ~RegistryTransaction();
  RegistryTransaction(const RegistryTransaction&) = delete;
  RegistryTransaction& operator=(const RegistryTransaction&) = delete;

  bool CreateKey(const char* keyPath, const char* className);
  bool SetValue(const char* keyPath, const char* name, uint32_t type, const void* data, uint32_t size);
  bool DeleteKey(const char* keyPath);
  /// The file as it is now is kept as a backup before the commit writes over it (as a damaged
  /// one always is); for a store that reads but holds a value its owner found unsound.
  void KeepBackupFirst();
  /// Writes every change in one atomic replace of the file. True when there was nothing to
  /// write or it was written; false leaves the file as it was.
  bool Commit();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

/// Removes the temporary files of saves that were cut short (a killed program leaves them).
/// Only the store's owner calls it, at its start, when no save of its own can be running.
/// Returns how many it removed.
int RegistryRemoveInterruptedSaves();

}  // namespace plat
