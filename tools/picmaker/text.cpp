/*
 * Finds fonts through fontconfig, opens them with FreeType and hands them to Cairo for measuring
 * and outlining text. SetFace and SetBitmapFace put a cached face, a size and rendering options on
 * the context. Measure and the path functions work with whatever font the context then holds, so
 * select a face first.
 */
#include "text.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <map>

namespace pm {
namespace {

// Fontconfig treats these names as requests: when a font is not installed it normally offers its
// closest match, so the lettering changes without an error.
const char* Pattern(Face f) {
  switch (f) {
    case Face::SansBold: return "DejaVu Sans:style=Bold";
    case Face::Sans: return "DejaVu Sans:style=Book";
    case Face::SerifBold: return "DejaVu Serif:style=Bold";
    case Face::Ming: return "AR PL UMing TW:lang=zh-tw";
    case Face::Kai: return "AR PL UKai TW:lang=zh-tw";
  }
  return "DejaVu Sans";
}

struct Fonts {
  FT_Library lib = nullptr;
  // Keyed by face and load mode: 0 unhinted outlines, 1 hinted outlines, 2 embedded bitmaps.
  std::map<std::pair<Face, int>, cairo_font_face_t*> faces;

  Fonts() {
    if (FT_Init_FreeType(&lib) != 0) {
      std::fprintf(stderr, "picmaker: FreeType does not start\n");
      std::exit(1);
    }
    FcInit();
  }

  // Opens a font on the first request for a face and mode, and returns the stored one afterwards.
  // The mode indexes the flags table unchecked, so it must be 0, 1 or 2. Failures end the program,
  // so callers get no null.
  cairo_font_face_t* Get(Face f, int mode) {
    auto it = faces.find({f, mode});
    if (it != faces.end()) return it->second;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(Pattern(f)));
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    FcChar8* file = nullptr;
    int index = 0;
    if (!match || FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) {
      std::fprintf(stderr, "picmaker: no font for %s\n", Pattern(f));
      std::exit(1);
    }
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FT_Face face = nullptr;
    // The file name belongs to the match pattern, so the font must be opened before that pattern
    // is destroyed.
    if (FT_New_Face(lib, reinterpret_cast<const char*>(file), index, &face) != 0) {
      std::fprintf(stderr, "picmaker: cannot open font %s\n", file);
      std::exit(1);
    }
    FcPatternDestroy(match);
    FcPatternDestroy(pat);
    // The FreeType face lives as long as the program; Cairo holds its own reference.
    const int flags[3] = {FT_LOAD_NO_HINTING, FT_LOAD_TARGET_LIGHT, FT_LOAD_TARGET_MONO};
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, flags[mode]);
    faces[{f, mode}] = cf;
    return cf;
  }
};

Fonts& Lib() {
  static Fonts* fonts = new Fonts();  // never freed: Cairo may still hold the faces at exit
  return *fonts;
}

}  // namespace

void SetFace(cairo_t* cr, Face face, double size, bool hinted) {
  cairo_set_font_face(cr, Lib().Get(face, hinted ? 1 : 0));
  cairo_set_font_size(cr, size);
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_hint_style(fo, hinted ? CAIRO_HINT_STYLE_SLIGHT : CAIRO_HINT_STYLE_NONE);
  // Unrounded metrics keep advances and extents fractional, so centring is not shifted by
  // whole-pixel rounding.
  cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, fo);
  cairo_font_options_destroy(fo);
}

void SetBitmapFace(cairo_t* cr, Face face, int px) {
  cairo_set_font_face(cr, Lib().Get(face, 2));
  cairo_set_font_size(cr, px);
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_FULL);
  cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_ON);
  cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_NONE);
  cairo_set_font_options(cr, fo);
  cairo_font_options_destroy(fo);
}

TextBox Measure(cairo_t* cr, const std::string& utf8) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, utf8.c_str(), &e);
  return {e.x_bearing, e.y_bearing, e.width, e.height, e.x_advance};
}

void TextPath(cairo_t* cr, double x, double y, const std::string& utf8) {
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, utf8.c_str());
}

void TextPathCentred(cairo_t* cr, double cx, double cy, const std::string& utf8) {
  TextBox b = Measure(cr, utf8);
  // Subtracting the bearing puts the ink, not the origin, in the middle. With cx 16, width 20 and
  // x_bearing 2 the origin is 4, and the ink spans 6 to 26. Vertically, y_bearing is negative for
  // ink above the baseline, so subtracting it moves the baseline down.
  TextPath(cr, cx - b.width / 2 - b.x_bearing, cy - b.height / 2 - b.y_bearing, utf8);
}

}  // namespace pm
