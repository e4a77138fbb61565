// UTILS: the bitmap resource lookup.
#include "zavosel.h"

plat::ResourceData DibOpenFile(const SelModule* module, int32_t number) {
  if (module == nullptr || module->find_resource == nullptr) return {};
  return module->find_resource("BITMAP", number);
}
