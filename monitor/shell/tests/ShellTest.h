#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/file/GSpecialFolders.h"
#include "base/signal/GObserver.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "gui/core/NimUIApplication.h"
#include "gui/cursor/NimUICursorManager.h"
#include "gui/menu/NimUIMenuBar.h"
#include "gui/testing/NimUITestBackEnd.h"
#include "gui/testing/NimUITestDialogImps.h"
#include "gui/testing/NimUITestImps.h"
#include "gui/window/NimUIWindow.h"
#include "gui/window/NimUIWindowList.h"
#include "monitor/hotfolders/GQXMTHotFolderMgrTool.h"
#include "monitor/shell/GQXMUMenuBar.h"
#include "monitor/shell/GQXMUStringTableInit.h"
#include "monitor/tools/GQXMTTools.h"
#include "monitor/widgets/GauStartup.h"
#include "testing/FreePort.h"
#include "testing/TempFolder.h"

// The application as the monitor routes commands: numbers of the command-state tool go there.
class ShellTestApplication : public NimUIApplication {
 public:
  bool ObeyCommand(const NimUICommand& command) override {
    return GQXMUObeyCommand(command.code) || NimUIApplication::ObeyCommand(command);
  }
  bool UpdateMenuItem(NimUIMenuItem* item) override {
    return GQXMUUpdateCommandItem(item) || NimUIApplication::UpdateMenuItem(item);
  }
};

// A shell test: a root folder of its own, the monitor tools started against a watchdog port of
// its own (nothing listens there unless the test starts a watchdog), the shell's texts, and the
// recording back end with an application that routes commands as the monitor does.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mRoot = std::make_unique<TempFolder>("qx-shell");
    setenv("QX_ROOT", mRoot->Path().c_str(), 1);
    setenv("TMPDIR", mRoot->Path().c_str(), 1);
    GClearSpecialFolderPaths();
    mWatchdogPort = FreePort();
    SetMonitorWatchdogPort(mWatchdogPort);
    InstallMonitorToolFactories();
    MonitorToolsInit();
    GQXMURegisterStringTable();
    GauStartup();
    NimUITestBackEnd::Install();
    NimUITestAnswerer::Clear();
    mApplication = std::make_unique<ShellTestApplication>();
    mApplication->AppendToTargetChain(mApplication->GetFirstSideChain());
    mApplication->AppendToTargetChain(mApplication->GetSecondSideChain());
    NimUICursorManager::Get()->RegisterCursorTable(nullptr);
  }

  void TearDown() override {
    while (NimUIWindowList::CountWindows() > 0) delete NimUIWindowList::GetWindowAt(0);
    NimUIMenuBar::SetCurrent(nullptr);
    mApplication.reset();
    NimUITestAnswerer::Clear();
    NimUITestBackEnd::Uninstall();
    GauShutdown();
    MonitorToolsFinalize();
    GClearSpecialFolderPaths();
    unsetenv("QX_ROOT");
    unsetenv("TMPDIR");
    mRoot.reset();
  }

  NimUITestApplicationImp* AppImp() { return NimUITestBackEnd::GetApplicationImp(mApplication.get()); }

  std::unique_ptr<TempFolder> mRoot;
  int mWatchdogPort = -1;
  std::unique_ptr<ShellTestApplication> mApplication;
};

inline std::string Utf8(const GString& text) {
  const GBuffer bytes = text.ToUTF8();
  return std::string(bytes.CStr(), static_cast<size_t>(bytes.Length()));
}

inline std::string Utf8(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

// Records the events a subject notifies.
class EventLog : public GObserver {
 public:
  void Update(GSubject*, int event) override { events.push_back(event); }
  std::vector<int> events;
};
