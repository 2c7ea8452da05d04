// The resource catalogue of a Windows build: the executable's own "BMP", "JPG" and "WAV"
// resources (compiled in with windres), found with FindResource, which ignores letter case.
#include <windows.h>

#include <deque>
#include <string>
#include <vector>

#include "gfx/resources.h"

namespace marovane {

namespace {

using Listing = std::vector<std::pair<std::string, std::string>>;  // type, name

BOOL CALLBACK OnName(HMODULE, LPCSTR type, LPSTR name, LONG_PTR param) {
  auto* list = reinterpret_cast<Listing*>(param);
  if (IS_INTRESOURCE(name)) return TRUE;  // only named resources belong to the catalogue
  list->emplace_back(type, name);
  return TRUE;
}

BOOL CALLBACK OnType(HMODULE module, LPSTR type, LONG_PTR param) {
  // Typed by name ("BMP", "JPG", "WAV"); the numbered system types (icons, manifest) are not ours.
  if (!IS_INTRESOURCE(type)) EnumResourceNamesA(module, type, OnName, param);
  return TRUE;
}

std::vector<ResourceEntry> ReadModuleResources() {
  Listing list;
  HMODULE module = GetModuleHandleW(nullptr);
  EnumResourceTypesA(module, OnType, reinterpret_cast<LONG_PTR>(&list));
  static std::deque<std::string> names;  // the entries' strings live as long as the catalogue
  std::vector<ResourceEntry> entries;
  for (const auto& [type, name] : list) {
    HRSRC info = FindResourceA(module, name.c_str(), type.c_str());
    HGLOBAL handle = info ? LoadResource(module, info) : nullptr;
    const void* data = handle ? LockResource(handle) : nullptr;
    if (!data) continue;
    const char* t = names.emplace_back(type).c_str();
    const char* n = names.emplace_back(name).c_str();
    entries.push_back({t, n, static_cast<const uint8_t*>(data), SizeofResource(module, info)});
  }
  return entries;
}

}  // namespace

const ResourceStore& EmbeddedResources() {
  static const ResourceStore store(ReadModuleResources());
  return store;
}

}  // namespace marovane
