#pragma once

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
  for (const auto& entry : kPrefixes) {
    const char* a = entry[0];
    const char* b = serviceName;
    while (*a != '\0' && *a == *b) ++a, ++b;
    if (*a == '\0' && *b == '\0') return entry[1];
  }
  return nullptr;
}
}  // namespace GQXCServiceNames
