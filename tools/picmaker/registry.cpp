/*
 * Keeps a list of picture recipes and a cache of the images made from them. Registration comes
 * first; Get then runs a recipe at the first request, checks its size and serves the stored image
 * from then on. A recipe may itself call Get for another picture, but two that need each other
 * would recurse without end.
 */
#include "registry.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "scenes.h"
#include "sheets.h"

namespace pm {
namespace {

std::vector<Picture>& List() {
  static std::vector<Picture> list;
  return list;
}

std::map<int, Indexed>& Made() {
  static std::map<int, Indexed> made;
  return made;
}

}  // namespace

void AddPicture(Picture p) {
  if (FindPicture(p.id)) {
    std::fprintf(stderr, "picmaker: picture %d registered twice\n", p.id);
    std::abort();
  }
  List().push_back(std::move(p));
}

const std::vector<Picture>& AllPictures() { return List(); }

// The pointer leads into the list's storage, so a later AddPicture may invalidate it.
const Picture* FindPicture(int id) {
  for (const Picture& p : List()) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

const Indexed& Get(int id) {
  auto it = Made().find(id);
  if (it != Made().end()) return it->second;
  const Picture* p = FindPicture(id);
  if (!p) {
    std::fprintf(stderr, "picmaker: no picture %d\n", id);
    std::abort();
  }
  Indexed img = p->make();
  if (img.w != p->w || img.h != p->h) {
    std::fprintf(stderr, "picmaker: picture %d came out %dx%d, want %dx%d\n", id, img.w, img.h, p->w, p->h);
    std::abort();
  }
  // Map elements stay in place when others are added, so a returned reference outlives further Get
  // calls.
  return Made().emplace(id, std::move(img)).first->second;
}

void RegisterSheets() {
  RegisterFontSheets();
  RegisterUiSheets();
  RegisterMenuSheets();
}

void RegisterScenes() { RegisterScenePictures(); }

}  // namespace pm
