#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/path/GPathName.h"
#include "base/signal/GObserver.h"
#include "base/string/GString.h"
#include "gui/testing/NimUITestFixture.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "testing/TempFolder.h"

class GQXCDataExtended;
class GQXMTHotFolderEditor;
class GQXMTPrefsMgrTool;
class GSubject;

// The helpers live in a namespace of their own: every test folder of the configuration windows
// becomes one test program, whose other support files have helpers of the same names.
namespace editorui {
std::string Utf8(const GString& text);
std::string Utf8(const std::u16string& text);
std::u16string U16(const std::string& utf8);
GPathName Path(const std::string& utf8);
}  // namespace editorui

// The property ids an editor notifies, in order.
class PropertyLog : public GObserver {
 public:
  void Update(GSubject*, int event) override { mEvents.push_back(event); }
  std::vector<int> Take() {
    std::vector<int> events;
    events.swap(mEvents);
    return events;
  }
  std::vector<int> mEvents;
};

// The recording back end with the monitor's tools (the real preferences tool, without server) in
// a root folder of the test's own, and a shown 700 x 600 window whose root pane holds the pane
// under test. The test's thread is the monitor's main thread.
class EditorUiTest : public NimUITestFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string Root() const { return mRoot->Path(); }
  // A folder below the root, created.
  std::string Folder(const std::string& relative);
  // A definition whose folders lie below the base folder and exist.
  GQXCDataExtended Definition(const std::string& name);
  // An editor of the definition, listened to by mLog.
  GQXMTHotFolderEditor* MakeEditor(const GQXCDataExtended& data);
  GQXMTPrefsMgrTool* Prefs();
  // Makes the pane fill the window, laid out, so that clicks reach its controls.
  void Fill(NimUIPane* pane);

  std::unique_ptr<TempFolder> mRoot;
  std::unique_ptr<GQXMTHotFolderEditor> mEditor;
  PropertyLog mLog;
  NimUIWindow* mWindow = nullptr;
  NimUIPane* mPaneRoot = nullptr;
};

namespace editorui {
// A click at the centre of the pane, as the user's mouse would give it.
void ClickOn(NimUIPane* pane);
// Typed characters at the end of a field's text, as the user's keyboard would give them.
void TypeInto(NimUIPane* field, const std::u16string& characters);
// A hit on a control as its native control reports one; for image buttons, which take no room
// without their image files.
void HitOn(NimUIPane* pane, int32_t item = 0);
}  // namespace editorui

using namespace editorui;  // NOLINT: the helpers read as the tests' own words
