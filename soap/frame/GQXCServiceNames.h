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
}  // namespace GQXCServiceNames
