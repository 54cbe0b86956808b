// qx-demo-hotfolder --watchdog-port <port> --folder <folder> [--name <name>]
// Waits for the engine of the server whose watchdog listens on that port, then adds a hot folder
// below the folder (its input folder "<folder>/in", the outcome folders beside it; see
// QXDemoHotFolder.h). The shipped profile and report layout come from the resource folder beside
// this program. Exit code 0 when the engine took the hot folder.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "base/startup/GLibraryStartup.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "engine/tools/QXDemoHotFolder.h"
#include "soap/frame/GQXCServiceNames.h"
#include "soap/frame/GQXCSoapServiceLocator.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: qx-demo-hotfolder --watchdog-port <port> --folder <folder> [--name <name>]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int watchdogPort = GQXCSoapServiceLocator::kDefaultWatchdogPort;
  std::string folder;
  std::string name = "Demo";
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (i + 1 >= argc) return Usage();
    if (argument == "--watchdog-port") {
      watchdogPort = std::atoi(argv[++i]);
    } else if (argument == "--folder") {
      folder = argv[++i];
    } else if (argument == "--name") {
      name = argv[++i];
    } else {
      return Usage();
    }
  }
  if (folder.empty() || watchdogPort < 1 || watchdogPort > 65535) return Usage();
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    std::fprintf(stderr, "qx-demo-hotfolder: cannot find its own folder: %s\n", error.message().c_str());
    return 1;
  }
  const std::string resources = (self.parent_path() / "Resources").string();
  folder = std::filesystem::absolute(folder).lexically_normal().string();
  if (!GLibraryStartup()) return 1;

  const GQXCDataExtended definition = QXDemoHotFolder(name, folder, resources);
  GQXCSoapServiceLocator locator(GBuffer(GQXCServiceNames::kWatchDog), GString("127.0.0.1"), watchdogPort);
  std::string failure = "the engine did not answer";
  bool added = false;
  // The watchdog starts the engine after the other services; give it two minutes.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (!added && std::chrono::steady_clock::now() < until) {
    GString address;
    int port = -1;
    locator.GetConnectLocation(GBuffer(GQXCServiceNames::kEngine), GBuffer(), address, port);
    if (port > 0) added = QXAddHotFolderThroughEngine(port, definition, failure);
    if (!added) std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  GLibraryShutdown();
  if (!added) {
    std::fprintf(stderr, "qx-demo-hotfolder: the hot folder was not added: %s\n", failure.c_str());
    return 1;
  }
  std::printf("Hot folder \"%s\" added: %s\n", name.c_str(), folder.c_str());
  return 0;
}
