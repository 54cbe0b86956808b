#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/signal/GObserver.h"
#include "gui/testing/NimUITestFixture.h"
#include "testing/TempFolder.h"

class GPathName;
class GQXMTPrefsMgrTool;
class GauWindow;
class NimUIPane;
class NimUIPaneDataEntry;
class NimUIPanePopup;

std::string Utf8(const std::u16string& text);
std::u16string Wide(const std::string& utf8);
std::string PathText(const GPathName& path);
GPathName MakePath(const std::string& utf8);

// The events a subject notifies, in order.
class EventLog : public GObserver {
 public:
  using GObserver::Update;
  void Update(GSubject*, int event) override { events.push_back(event); }
  std::vector<int> events;
};

// The configuration windows on the recording back end over the monitor's real tools: its own
// root folder, the widget layer started, a watchdog port nobody serves (so that the engine is
// "down") and the real preferences tool. The test's thread is the monitor's main thread.
class ConfigTest : public NimUITestFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  GQXMTPrefsMgrTool& Prefs();
  // A shown window whose root pane takes part in the settings lock, as the preferences window's
  // does; pages are built in its root pane.
  NimUIPane* LockedHost();
  // The user edits the field: it takes the focus, the text is typed over its old one and it is
  // committed, so that the field broadcasts 'pvlu' when the text changed.
  static void TypeInto(NimUIPaneDataEntry* field, const std::u16string& text);
  // The user picks the item; nothing happens in a disabled popup.
  static void Choose(NimUIPanePopup* popup, int32_t index);
  // The user presses a button or check box.
  static void Press(NimUIPane* pane);
  // Answers the next alert with the button of the id ('yes ', 'no  ', 'yesa', 'cncl') after
  // recording it in mAlerts as "<title>|<message>".
  void AnswerAlert(uint32_t buttonID);
  std::vector<std::string> TakeAlerts();

  std::vector<std::string> mAlerts;

  std::unique_ptr<TempFolder> mRoot;
  GauWindow* mHost = nullptr;
};
