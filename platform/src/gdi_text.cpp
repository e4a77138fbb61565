// Text on 8-bit surfaces: a face found by name through fontconfig (or a font for the text's
// language when that face is not installed), glyphs rendered by FreeType in one bit a pixel,
// as an 8-bit display draws them.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <utility>

#include "ascii_fold.h"
#include "display_internal.h"
#include "platform/gdi.h"

namespace plat {
namespace {

// Held by the three public functions below for the font cache, the open faces and FreeType's
// per-face state (size and glyph slot), which each rendering overwrites. It is not recursive, so
// code running under it must call ResolveLocked, not ResolveFontFile.
std::mutex gTextMutex;

// The fonts a language falls back to, best first; the first installed one is taken.
const std::vector<const char*>& FallbackFamilies(const std::string& language) {
  static const std::vector<const char*> kTraditional = {"AR PL UMing TW", "AR PL UKai TW", "Noto Serif CJK TC",
                                                        "Noto Sans CJK TC"};
  static const std::vector<const char*> kJapanese = {"IPAMincho",        "IPAexMincho", "Noto Serif CJK JP",
                                                     "Noto Sans CJK JP", "IPAGothic",   "VL Gothic"};
  static const std::vector<const char*> kOther = {"DejaVu Sans"};
  // Tags are compared exactly, letter case included.
  if (language == "zh-tw" || language == "zh-hk" || language == "zh") return kTraditional;
  if (language == "ja") return kJapanese;
  return kOther;
}

// Turns UTF-8 into code points: E6 97 A5 starts with 6, becomes 0x197 and then 0x65E5. Malformed
// input does not stop it; U+FFFD stands in for what cannot be read.
std::vector<uint32_t> DecodeUtf8(std::string_view s) {
  std::vector<uint32_t> out;
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<uint8_t>(s[i]);
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0) {
      cp = c & 0x1F;
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      cp = c & 0x0F;
      extra = 2;
    } else if ((c & 0xF8) == 0xF0) {
      cp = c & 0x07;
      extra = 3;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool ok = i + static_cast<size_t>(extra) < s.size();  // all continuation bytes are there
    for (int k = 1; ok && k <= extra; ++k) {
      const auto d = static_cast<uint8_t>(s[i + static_cast<size_t>(k)]);
      if ((d & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Only the lead byte is skipped, so the bytes after it are looked at afresh: E6 followed by
      // "A" gives U+FFFD and then "A".
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

// One kana settles on Japanese at once, while Han characters only set a flag until the whole text
// is seen, since Japanese mixes both. Text in Han alone is taken as "zh-tw", so a caller who knows
// better should set the style's language. Empty text gives "en".
std::string GuessLanguage(const std::vector<uint32_t>& text) {
  bool han = false;
  for (uint32_t cp : text) {
    if (cp >= 0x3040 && cp <= 0x30FF) return "ja";  // kana
    if ((cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0xFF00 && cp <= 0xFFEF)) han = true;
  }
  return han ? "zh-tw" : "en";
}

// Matches a pattern; with `exactFamily` only a font whose own family name is `family` counts.
std::string Match(const std::string& family, const std::string& language, bool exactFamily, int* faceIndex) {
  FcPattern* pattern = FcPatternCreate();
  if (pattern == nullptr) return {};
  if (!family.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!language.empty()) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language.c_str()));
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Both substitutions have to be applied before FcFontMatch: the first brings in the user's
  // configuration rules, the second fills in defaults for what the pattern leaves open.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (found == nullptr) return {};
  std::string file;
  // FcFontMatch offers the closest font even when the family asked for is not installed, so
  // without the name check below a missing face would look found and the fallback list would not
  // be tried.
  bool familyOk = !exactFamily;
  FcChar8* name = nullptr;
  // A font can carry several family names, for example in different languages; one that matches is
  // enough.
  for (int i = 0; !familyOk && FcPatternGetString(found, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
    familyOk = detail::AsciiEqualFolded(reinterpret_cast<const char*>(name), family);
  }
  FcChar8* path = nullptr;
  if (familyOk && FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch) {
    // The string belongs to the found pattern, so it is copied before that is destroyed.
    file = reinterpret_cast<const char*>(path);
    int index = 0;
    FcPatternGetInteger(found, FC_INDEX, 0, &index);
    if (faceIndex != nullptr) *faceIndex = index;
  }
  FcPatternDestroy(found);
  return file;
}

// Tries the named face, then the language's fallback families, then any font for the language, and
// remembers the answer for the pair of face and language. Call with gTextMutex held.
std::string ResolveLocked(const std::string& face, const std::string& language, int* faceIndex) {
  static std::map<std::pair<std::string, std::string>, std::pair<std::string, int>> cache;
  const auto key = std::make_pair(face, language);
  if (auto it = cache.find(key); it != cache.end()) {
    if (faceIndex != nullptr) *faceIndex = it->second.second;
    return it->second.first;
  }
  // Returns before the cache is touched, so a failed start of fontconfig is tried again on the
  // next call.
  if (FcInit() != FcTrue) return {};
  int index = 0;
  std::string file = face.empty() ? std::string() : Match(face, language, true, &index);
  for (const char* family : FallbackFamilies(language)) {
    if (!file.empty()) break;
    file = Match(family, language, true, &index);
  }
  // Nothing by name: whatever fontconfig offers for the language.
  if (file.empty()) file = Match({}, language, false, &index);
  // An empty result is stored too, so a font installed later is not noticed for this pair while
  // the process runs.
  cache[key] = {file, index};
  if (faceIndex != nullptr) *faceIndex = index;
  return file;
}

struct Fonts {
  FT_Library library = nullptr;
  // Keyed by file and index, because one font collection file can hold several faces.
  std::map<std::pair<std::string, int>, FT_Face> faces;
};

Fonts& TheFonts() {
  static Fonts f;
  return f;
}

FT_Face OpenFace(const std::string& file, int index) {
  Fonts& f = TheFonts();
  // The library is started on first use; after a failure the pointer is null again, so the next
  // call makes another attempt.
  if (f.library == nullptr && FT_Init_FreeType(&f.library) != 0) {
    f.library = nullptr;
    return nullptr;
  }
  const auto key = std::make_pair(file, index);
  if (auto it = f.faces.find(key); it != f.faces.end()) return it->second;
  FT_Face face = nullptr;
  if (FT_New_Face(f.library, file.c_str(), index, &face) != 0) face = nullptr;
  // A face that failed to open is kept as null, so the same file is not tried again for each text.
  f.faces[key] = face;
  return face;
}

// Lays the text out and, when surface is given, draws it.
DisplayResult RenderLocked(Surface* surface, int32_t x, int32_t y, std::string_view utf8, const TextStyle& style,
                           TextExtent* extent) {
  const std::vector<uint32_t> text = DecodeUtf8(utf8);
  const std::string language = style.language.empty() ? GuessLanguage(text) : style.language;
  int index = 0;
  const std::string file = ResolveLocked(style.face, language, &index);
  if (file.empty()) return DisplayResult::Failed;
  FT_Face face = OpenFace(file, index);
  if (face == nullptr) return DisplayResult::Failed;
  // Zero and negative heights become 1, and anything above 512 becomes 512.
  const int pixelHeight = std::clamp(style.pixelHeight, 1, 512);
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight)) != 0) return DisplayResult::Failed;
  // FreeType gives these in 1/64 pixel, with the descender negative below the baseline. Both are
  // rounded up so the cell holds the whole line: 840 gives 903 >> 6 = 14, and -200 gives 263 >> 6
  // = 4, a cell of 18.
  const int ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  const int descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
  const int cellHeight = std::max(ascent + descent, 1);

  PaletteEntry pal[kPaletteSize];
  uint8_t textIndex = 0, backIndex = 0;
  // Without a surface the call only measures. Layout runs through the same loop either way, so
  // measured and drawn extents agree.
  if (surface != nullptr) {
    if (IsSurfaceLost(surface)) return DisplayResult::SurfaceLost;
    SurfacePaletteEntries(surface, pal);
    textIndex = NearestPaletteIndex(pal, style.textColour);
    backIndex = NearestPaletteIndex(pal, style.backColour);
  }
  // Clips pixel by pixel, in 64 bits so that positions near the int32 limits do not overflow. It
  // uses surface unchecked, so it may be called only when there is one.
  auto put = [&](int64_t px, int64_t py, uint8_t value) {
    if (px < 0 || py < 0 || px >= surface->width || py >= surface->height) return;
    surface->pixels[static_cast<size_t>(py) * surface->width + static_cast<size_t>(px)] = value;
  };

  int64_t penX = x;
  for (uint32_t cp : text) {
    // A character the face lacks yields glyph 0, the font's missing-glyph shape, and is still
    // drawn and measured.
    const FT_UInt glyph = FT_Get_Char_Index(face, cp);
    // A glyph that cannot be loaded is left out and does not move the pen.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) continue;
    const FT_GlyphSlot slot = face->glyph;
    // Rounded to the nearest whole pixel, again from 1/64: 416 (6.5 pixels) gives 448 >> 6 = 7.
    const int advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (surface != nullptr) {
      if (style.opaque) {
        // The background goes down before the glyph's own pixels, which it would otherwise cover.
        // It spans the advance and the full cell height, not just the glyph's outline.
        for (int j = 0; j < cellHeight; ++j) {
          for (int i = 0; i < advance; ++i) put(penX + i, static_cast<int64_t>(y) + j, backIndex);
        }
      }
      const FT_Bitmap& bm = slot->bitmap;
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
        for (unsigned row = 0; row < bm.rows; ++row) {
          const unsigned char* line = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
          for (unsigned col = 0; col < bm.width; ++col) {
            // Eight pixels to a byte, leftmost in the highest bit: column 10 is byte 1 under mask
            // 0x80 >> 2 = 0x20. Clear bits are skipped, leaving what is underneath.
            if ((line[col >> 3] & (0x80 >> (col & 7))) == 0) continue;
            // y is the top of the cell and the baseline lies ascent below it; bitmap_top counts up
            // from the baseline. With y 20, ascent 14 and bitmap_top 10, the glyph's first row
            // lands on 24.
            put(penX + slot->bitmap_left + col, static_cast<int64_t>(y) + ascent - slot->bitmap_top + row, textIndex);
          }
        }
      }
    }
    penX += advance;
  }
  if (extent != nullptr) {
    // The sum of the advances, so clipping at the surface's edge does not shorten it, and ink
    // reaching past the last advance is not counted.
    extent->width = static_cast<int32_t>(penX - x);
    extent->height = cellHeight;
  }
  return DisplayResult::Ok;
}

}  // namespace

std::string ResolveFontFile(const std::string& face, const std::string& language, int* faceIndex) {
  std::lock_guard<std::mutex> lock(gTextMutex);
  return ResolveLocked(face, language, faceIndex);
}

DisplayResult GdiDrawText(Surface* surface, int32_t x, int32_t y, std::string_view utf8, const TextStyle& style,
                          TextExtent* extent) {
  // Refused here because RenderLocked would take a null surface as a request to measure and report
  // Ok without drawing.
  if (surface == nullptr) return DisplayResult::Refused;
  std::lock_guard<std::mutex> lock(gTextMutex);
  return RenderLocked(surface, x, y, utf8, style, extent);
}

bool GdiMeasureText(std::string_view utf8, const TextStyle& style, TextExtent* extent) {
  std::lock_guard<std::mutex> lock(gTextMutex);
  // A false result means no usable font was found or opened, or its size could not be set; extent
  // is then left as it was.
  return RenderLocked(nullptr, 0, 0, utf8, style, extent) == DisplayResult::Ok;
}

}  // namespace plat
