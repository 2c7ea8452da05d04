// Case-insensitive lookup in a resource catalogue.
#include "gfx/resources.h"

#include <strings.h>

namespace marovane {

// Both public methods go through one linear scan that ignores letter case, so when two entries
// share a type and name, the first in catalogue order wins. Find throws on a miss, while Has just
// answers false.
const ResourceEntry* ResourceStore::Lookup(const std::string& type,
                                           const std::string& name) const {
  for (const auto& e : entries_)
    if (strcasecmp(e.type, type.c_str()) == 0 && strcasecmp(e.name, name.c_str()) == 0) return &e;
  return nullptr;
}

std::span<const uint8_t> ResourceStore::Find(const std::string& type,
                                             const std::string& name) const {
  const ResourceEntry* e = Lookup(type, name);
  if (!e) throw MissingResource(type, name);
  // The span points at the entry's own data and copies nothing.
  return {e->data, e->size};
}

bool ResourceStore::Has(const std::string& type, const std::string& name) const {
  return Lookup(type, name) != nullptr;
}

}  // namespace marovane
