#pragma once

#include <cstring>

#include "soap/schema/GQXCSoapNamespaces.h"

// The service names shared by the locators, the table of running services and the proxy
// manager, as they travel on the wire.
namespace GQXCServiceNames {
constexpr const char* kWatchDog = "WatchDog";
constexpr const char* kEngine = "Engine";
constexpr const char* kJobManager = "JobManager";
constexpr const char* kLibProcessScheduler = "LibProcessScheduler";
constexpr const char* kCleaner = "Cleaner";
constexpr const char* kFolderInputMonitor = "FolderInputMonitor";
constexpr const char* kLibProcessManager = "LibProcessManager";
constexpr const char* kLibProcessor = "LibProcessor";
constexpr const char* kLogger = "Logger";
constexpr const char* kMonitor = "Monitor";

// The namespace prefix of the operations the service serves ("GQXLPM", ...); null for a name
// that is none of the above.
inline const char* PrefixOf(const char* serviceName) {
  static const char* const kPrefixes[][2] = {
      {kWatchDog, "GQXW"},   {kEngine, "GQXE"},         {kJobManager, "GQXJM"},
      {kLibProcessScheduler, "GQXLPS"}, {kCleaner, "GQXCL"}, {kFolderInputMonitor, "GQXFIM"},
      {kLibProcessManager, "GQXLPM"}, {kLibProcessor, "GQXLP"}, {kLogger, "GQXLog"},
      {kMonitor, "GQXMU"}};
  for (const auto& entry : kPrefixes)
    if (std::strcmp(entry[0], serviceName) == 0) return entry[1];
  return nullptr;
}

// The namespace table of the service's calls and answers: its own (GQXCSoapNamespacesFor), or
// the whole table for a name that is none of the above.
inline const Namespace* NamespacesOf(const char* serviceName) {
  const Namespace* own = GQXCSoapNamespacesFor(PrefixOf(serviceName));
  return own != nullptr ? own : GQXCSoapNamespaces();
}
}  // namespace GQXCServiceNames
