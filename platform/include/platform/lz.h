/// @file lz.h
/// Copies with expansion of files packed by the Windows compression tool (the SZDD format):
/// a packed file is written out expanded, any other file is copied as it is.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

/// True when data begins with the SZDD signature.
bool IsLzCompressed(const uint8_t* data, size_t size);

/// Expands SZDD data into out; data without the signature is copied as it is. False, with a
/// reason, for damaged data: a header cut short, an unknown mode, or packed data that does not
/// give exactly the length its header states.
bool LzExpand(const uint8_t* data, size_t size, std::vector<uint8_t>* out, std::string* whyNot = nullptr);

enum class LzResult {
  Ok,
  SourceMissing,      // the source cannot be read
  DestinationExists,  // something is there already: left as it is
  Damaged,            // packed data that does not expand
  WriteFailed,        // the destination folder is missing, full or not writable
};

/// Copies source to destination (names as the system writes them, files.h), expanding SZDD.
/// The expanded data goes to a temporary file beside the destination, which is moved into
/// place only once it is complete and on disk; a failure leaves no destination and no
/// temporary file. An existing destination is never replaced or truncated, also when it
/// appears while the copy is being written.
LzResult LzCopyFile(const std::string& source, const std::string& destination, std::string* whyNot = nullptr);

}  // namespace plat
