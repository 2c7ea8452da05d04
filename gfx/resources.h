// The resource catalogue: read-only data looked up by type ("BMP", "JPG", "WAV") and name.
// The program's entry hands the built-in catalogue to the form, which looks resources up at
// start-up and, for the stage pictures, at a stage change; never during a tick.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace marovane {

struct ResourceEntry {
  const char* type;
  const char* name;
  const uint8_t* data;
  size_t size;
};

// Raised when the catalogue lacks a resource the game asks for; the message names it.
class MissingResource : public std::runtime_error {
 public:
  MissingResource(const std::string& type, const std::string& name)
      : std::runtime_error("Resource " + name + " (" + type + ") not found") {}
};

class ResourceStore {
 public:
  explicit ResourceStore(std::vector<ResourceEntry> entries) : entries_(std::move(entries)) {}
  // Names and types are compared without regard to letter case. Throws MissingResource.
  std::span<const uint8_t> Find(const std::string& type, const std::string& name) const;
  bool Has(const std::string& type, const std::string& name) const;
  const std::vector<ResourceEntry>& Entries() const { return entries_; }

 private:
  const ResourceEntry* Lookup(const std::string& type, const std::string& name) const;
  std::vector<ResourceEntry> entries_;
};

// The catalogue built into the executable (defined by the generated resource table).
const ResourceStore& EmbeddedResources();

}  // namespace marovane
