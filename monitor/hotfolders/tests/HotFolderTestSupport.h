#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/path/GPathName.h"
#include "base/signal/GObserver.h"
#include "base/string/GString.h"
#include "soap/frame/GQXCDebugOutput.h"
#include "testing/TempFolder.h"

class GSubject;

std::string Utf8(const GString& text);
GPathName Path(const std::string& utf8);
std::string Text(const GPathName& path);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// Collects the lines of the frame's debug output.
class DebugLines : public GQXCDebugSink {
 public:
  void WriteDebugText(const GString& text) override;
  int Count(const std::string& line) const;
  bool Contains(const std::string& text) const;
  void Clear();
  std::string Dump() const;

 private:
  mutable std::mutex mLock;
  std::vector<std::string> mLines;
};

// The events a subject notifies, in order.
class EventLog : public GObserver {
 public:
  void Update(GSubject*, int event) override { mEvents.push_back(event); }
  std::vector<int> mEvents;
};

// The monitor's tools with the real preferences and hot folder manager tools, in a root folder of
// the test's own, with the build's resources as the program's resource folder. The test's thread
// is the monitor's main thread. With the library, the PDF library is started as the monitor
// starts it, so that hot folder checks validate their configuration.
class HotFolderToolsTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(true); }
  void TearDown() override;
  void Start(bool withLibrary);
  void StartLibrary();
  void StopLibrary();

  std::string Root() const { return mRoot->Path(); }
  // A folder below the root, created.
  std::string Folder(const std::string& relative);

  std::unique_ptr<TempFolder> mRoot;
  DebugLines mLines;
  bool mLibrary = false;
};

class GQXCDataExtended;

// A definition the common checks find nothing wrong with: its folders below the base folder
// exist, its PDF profile and report layout come from the build's resources, and its colour
// conversion is off.
GQXCDataExtended CleanDefinition(const std::string& base, const std::string& name);

// The profile of the build's resources with the name, and a generic ICC profile.
std::string ResourcePdfProfile(const std::string& name);
std::string ResourceIccProfile(const std::string& name);
