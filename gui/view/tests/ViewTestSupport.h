/*
 * Gives view tests a live window, a cell renderer that counts its work and a log of broadcast
 * messages. A test builds its view under the fixture's root pane, lets the view drive the
 * renderer, then reads the counters and the recorded entries to see what was done and sent. Both
 * add up over a test, so a check of one step needs the counters reset, or the old counts noted,
 * just before it.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gui/model/NimUIModelRenderer.h"
#include "gui/model/NimUIStringModel.h"
#include "gui/model/NimUITreePath.h"
#include "gui/pane/NimUIPane.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "gui/testing/NimUITestFixture.h"
#include "gui/testing/NimUITestImps.h"
#include "gui/window/NimUIWindow.h"
#include "sysframework/broadcast/BroadcastParameter.h"
#include "sysframework/broadcast/Listener.h"
#include "sysframework/core/NimSysConvert.h"
#include "sysframework/core/NimSysFourCharCode.h"

// A shown, active 400 x 400 window whose root pane holds the view under test.
class ViewTest : public NimUITestFixture {
 protected:
  void SetUp() override {
    // The base set-up runs first because the window constructor already asks the imp factory for
    // its platform part.
    NimUITestFixture::SetUp();
    mWindow = new NimUIWindow(0, NimSys::FourCharCode("view"));
    mWindow->SetContentSize(400, 400);
    mWindow->Show();
    mWindow->Select();
    mRoot = mWindow->GetRootPane();
  }
  NimUIWindow* mWindow = nullptr;
  // Belongs to the window, whose destructor deletes it; a test must not delete it itself.
  NimUIPane* mRoot = nullptr;
};

// Cells of a fixed minimum size that show a string model's text as their own, and count how often
// the view fills them with a model and clears them without one.
class CountingRenderer : public NimUIModelRenderer {
 public:
  // The deletion counter lives outside the renderer, since it is read after the renderer is gone;
  // it must outlive it.
  CountingRenderer(int32_t width, int32_t height, int32_t* deletions = nullptr)
      : mWidth(width), mHeight(height), mDeletions(deletions) {}
  ~CountingRenderer() override {
    if (mDeletions != nullptr) ++*mDeletions;
  }

  NimUIPane* CreateCellPane(NimUIPane* parent) override {
    NimUIPane* cell = NimUIPane::Create(parent, 0, nullptr);
    // The best size is held by the test imp, so cells can be made only where the pane's imp is a
    // NimUITestPaneImp.
    dynamic_cast<NimUITestPaneImp*>(cell->GetImp())->SetBestSize(mWidth, mHeight);
    ++created;
    return cell;
  }
  // A model of another type counts as a fill but leaves the text empty. Filling a selected cell
  // and then passing null gives fills 1, selectedFills 1, clears 1.
  void UpdateCellPane(NimUIPane* cell, NimUIModel* model, const NimUICellState& state) override {
    auto* text = dynamic_cast<NimUIStringModel*>(model);
    cell->SetText(text != nullptr ? text->GetString() : std::u16string());
    if (model != nullptr) {
      ++fills;
      if (state.selected) ++selectedFills;
    } else {
      ++clears;
    }
  }
  void ResetCounts() {
    fills = 0;
    selectedFills = 0;
    clears = 0;
    created = 0;
  }

  int32_t fills = 0;
  int32_t selectedFills = 0;
  int32_t clears = 0;
  int32_t created = 0;

 private:
  int32_t mWidth;
  int32_t mHeight;
  int32_t* mDeletions;
};

// Records a broadcaster's messages with the path or header kind they carried.
class ViewRecorder : public NimSys::Listener {
 public:
  struct Entry {
    uint32_t message;
    NimUITreePath path;
  };
  explicit ViewRecorder(NimSys::Broadcaster* sender) { sender->AddListener(this); }
  bool ListenToMessage(NimSys::Broadcaster*, uint32_t message, NimSys::BroadcastParameter* parameter) override {
    Entry entry{message, NimUITreePath()};
    // A null parameter or one of another type still makes an entry, with a default path.
    if (auto* path = dynamic_cast<NimSys::BroadcastSingleParameter<NimUITreePath>*>(parameter)) {
      entry.path = path->GetValue();
    }
    entries.push_back(entry);
    return true;
  }
  int32_t Count(uint32_t message) const {
    int32_t count = 0;
    for (const Entry& entry : entries) count += entry.message == message ? 1 : 0;
    return count;
  }
  // Keeps the order of arrival and has one path per matching entry, so its size equals Count for
  // that message.
  std::vector<NimUITreePath> PathsOf(uint32_t message) const {
    std::vector<NimUITreePath> paths;
    for (const Entry& entry : entries) {
      if (entry.message == message) paths.push_back(entry.path);
    }
    return paths;
  }
  std::vector<Entry> entries;
};

inline std::vector<std::u16string> Texts(std::initializer_list<const char*> texts) {
  std::vector<std::u16string> result;
  for (const char* text : texts) result.push_back(NimSys::NarrowToWString(text));
  return result;
}

// Paths in failure messages as "[1, 0]".
inline void PrintTo(const NimUITreePath& path, std::ostream* out) {
  *out << "[";
  for (auto index = path.Begin(); index != path.End(); ++index) *out << (index == path.Begin() ? "" : ", ") << *index;
  *out << "]";
}
