/// @file settings.h
/// The option words and the two ranking tables in the settings store: loaded once at start-up,
/// saved once at exit, in one write of the store.
#pragma once
#include <cstdint>

#include "game_context.h"

namespace plat {
class RegistryTransaction;
}

/// The key that holds the game's values, and the class it gets when it is created.
constexpr const char* kSettingsKeyPath = "SOFTWARE\\DWERN\\ZAVO95";
constexpr const char* kSettingsKeyClass = "OPTION";
/// Size of the stored "RECORDS" image: both tables, every number a little-endian int32.
constexpr int32_t kRecordsImageSize = 200;

/// 1 and the stored number, or 0 with *value untouched (no key, no value, more than 4 bytes).
/// A value shorter than 4 bytes gives its own bytes, the rest zero.
int RegistryReadDword(const char* name, int32_t* value);
/// 1 when written.
int RegistryWriteDword(const char* name, int32_t value);
/// 1 when a value of at most size bytes was read into buffer (its own bytes only).
int RegistryReadBinary(const char* name, void* buffer, int32_t size);
/// 1 when written.
int RegistryWriteBinary(const char* name, const void* buffer, int32_t size);
/// The same two writes into a save that the caller commits once (1 when the value is in it).
int RegistryWriteDword(plat::RegistryTransaction& save, const char* name, int32_t value);
int RegistryWriteBinary(plat::RegistryTransaction& save, const char* name, const void* buffer, int32_t size);

/// Reads a string value of up to 21 bytes (terminator included) into destination. 1 on success.
/// Nothing in the game calls it.
int RegistryReadString(const char* name, char* destination);
/// Deletes the publisher's key "SOFTWARE\\DWERN" with everything below it; returns 0.
/// Nothing in the game calls it.
int RegistryDeletePublisherKey();

/// Reads the seven stored options and the ranking image; each value that cannot be read, or
/// lies outside its range, takes its default. Removes what saves cut short left behind first.
/// A ranking image shorter than 200 bytes is read as far as it goes, reported on standard
/// error, and the store is kept as a backup before the next save writes over it. Always 1.
int OptionsLoadRegistry(GameContext* context);
/// Writes the same eight values in one write of the store; a failure is ignored (the store
/// then stays as it was). Always 1.
int OptionsSaveRegistry(GameContext* context);

/// The default rows of both ranking tables. Always 1.
int RecordsSetDefault(GameContext* context);

/// The stored image of records[0] and records[1] and back.
void RecordsEncode(const RankingTable records[2], uint8_t out[kRecordsImageSize]);
void RecordsDecode(const uint8_t in[kRecordsImageSize], RankingTable records[2]);
