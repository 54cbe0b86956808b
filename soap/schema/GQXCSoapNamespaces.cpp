#include "soap/schema/GQXCSoapNamespaces.h"

#include <cstring>
#include <vector>

// The generator writes one identical table per service; the watchdog's is compiled here once
// and defines the global "namespaces" table of the program.
#include "Watchdog.nsmap"

const Namespace* GQXCSoapNamespaces() { return namespaces; }

namespace {

constexpr int kCommonEntries = 4;

}  // namespace

const Namespace* GQXCSoapNamespacesFor(const char* servicePrefix) {
  // One table per service, made once: the four common entries, the service's and the end mark.
  static const std::vector<std::vector<Namespace>> tables = [] {
    std::vector<std::vector<Namespace>> made;
    for (const Namespace* entry = namespaces + kCommonEntries; entry->id != nullptr; ++entry) {
      std::vector<Namespace> table(namespaces, namespaces + kCommonEntries);
      table.push_back(*entry);
      table.push_back(Namespace{nullptr, nullptr, nullptr, nullptr});
      made.push_back(table);
    }
    return made;
  }();
  if (servicePrefix == nullptr) return nullptr;
  for (const std::vector<Namespace>& table : tables)
    if (std::strcmp(table[kCommonEntries].id, servicePrefix) == 0) return table.data();
  return nullptr;
}
