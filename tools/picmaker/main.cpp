// picmaker: draws every bitmap of the game and the launcher and writes them as 8-bit BMP files
// named by resource number, plus a contact sheet and composite previews for review.
//
//   picmaker --out DIR [--group game|launcher] [--only N,N,...] [--png] [--contact FILE]
//            [--previews DIR]
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "bmp.h"
#include "icons.h"
#include "previews.h"
#include "registry.h"
#include "text.h"

// Fontconfig keeps a few allocations for the life of the process; they are not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

namespace {

// Makes a folder and any missing parents.
void MakeDir(const std::string& d) {
  for (size_t i = 1; i <= d.size(); ++i) {
    if (i == d.size() || d[i] == '/') mkdir(d.substr(0, i).c_str(), 0755);
  }
}

// The launcher is a program of its own with its own resources.
bool InGroup(int id, const std::string& group) {
  bool launcher = id == 100 || id == 200;
  if (group == "launcher") return launcher;
  if (group == "game") return !launcher;
  return true;
}

std::set<int> ParseList(const std::string& s) {
  std::set<int> out;
  std::stringstream ss(s);
  std::string item;
  while (std::getline(ss, item, ',')) {
    if (!item.empty()) out.insert(std::atoi(item.c_str()));
  }
  return out;
}

// All chosen pictures side by side, each with its number, through the master palette.
void WriteContactSheet(const std::string& path, const std::vector<int>& ids) {
  const int width = 1960, gap = 12, label = 18;
  // Shelf packing in id order.
  struct Place {
    int id, x, y;
  };
  std::vector<Place> places;
  int x = gap, y = gap, shelf = 0;
  for (int id : ids) {
    const pm::Picture* p = pm::FindPicture(id);
    if (x + p->w + gap > width) {
      x = gap;
      y += shelf + gap;
      shelf = 0;
    }
    places.push_back({id, x, y});
    x += p->w + gap;
    shelf = std::max(shelf, p->h + label);
  }
  int height = y + shelf + gap;
  pm::Canvas c(width, height);
  cairo_t* cr = c.cr();
  cairo_set_source_rgb(cr, 0.22, 0.23, 0.27);
  cairo_paint(cr);
  for (const Place& pl : places) {
    pm::Unpack(pm::Get(pl.id), c, pl.x, pl.y + label);
  }
  pm::SetFace(cr, pm::Face::SansBold, 13);
  for (const Place& pl : places) {
    const pm::Picture* p = pm::FindPicture(pl.id);
    cairo_set_source_rgb(cr, 1, 1, 0.85);
    cairo_move_to(cr, pl.x, pl.y + 13);
    std::string t = std::to_string(pl.id) + "  " + std::to_string(p->w) + "x" + std::to_string(p->h) + "  " + p->what;
    cairo_show_text(cr, t.c_str());
  }
  cairo_surface_flush(c.surface());
  if (cairo_surface_write_to_png(c.surface(), path.c_str()) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "picmaker: cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, contact, previews, group;
  std::set<int> only;
  bool png = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "picmaker: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--out")
      out = next();
    else if (a == "--only")
      only = ParseList(next());
    else if (a == "--group")
      group = next();
    else if (a == "--png")
      png = true;
    else if (a == "--contact")
      contact = next();
    else if (a == "--previews")
      previews = next();
    else {
      std::fprintf(stderr, "picmaker: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(
        stderr,
        "usage: picmaker --out DIR [--group game|launcher] [--only N,...] [--png] [--contact FILE] [--previews DIR]\n");
    return 2;
  }
  pm::RegisterSheets();
  pm::RegisterBlobs();
  pm::RegisterMascot();
  pm::RegisterScenes();
  pm::RegisterCharacters();
  pm::RegisterLauncher();
  MakeDir(out);
  if (png) MakeDir(out + "/png");

  std::vector<int> ids;
  for (const pm::Picture& p : pm::AllPictures()) {
    if ((only.empty() || only.count(p.id)) && InGroup(p.id, group)) ids.push_back(p.id);
  }
  std::sort(ids.begin(), ids.end());
  for (int id : ids) {
    const pm::Indexed& img = pm::Get(id);
    std::string path = out + "/" + std::to_string(id) + ".bmp";
    if (!pm::WriteBmp8(path, img)) {
      std::fprintf(stderr, "picmaker: cannot write %s\n", path.c_str());
      return 1;
    }
    if (png) {
      pm::Canvas c(img.w, img.h);
      pm::Unpack(img, c, 0, 0);
      cairo_surface_write_to_png(c.surface(), (out + "/png/" + std::to_string(id) + ".png").c_str());
    }
  }
  for (const pm::Icon& icon : pm::AllIcons()) {
    if ((!only.empty() && !only.count(icon.id)) || !InGroup(icon.id, group)) continue;
    std::string path = out + "/icon" + std::to_string(icon.id) + ".bmp";
    if (!pm::WriteIcon(path, icon)) {
      std::fprintf(stderr, "picmaker: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  if (!contact.empty() && !ids.empty()) WriteContactSheet(contact, ids);
  if (!previews.empty() && group != "launcher") {
    MakeDir(previews);
    pm::WritePreviews(previews);
  }
  return 0;
}
