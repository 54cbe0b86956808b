#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/pane/NimUIPaneContaining.h"
#include "monitor/shell/GQXMUToolObserver.h"

class GQXMTPrefsMgrTool;

// The base of the pages of the preferences window. A page is a container pane that watches the
// preferences tool while it is the shown page: it shows the tool's values in its controls and
// hands the user's changes to the tool's setters. The window starts the page observing when it
// shows it (which fills every control through event 10) and stops it when another page is shown,
// before every save and at Cancel; a page that does not observe ignores the tool.
class GQXMUPrefsPane : public NimUIPaneContaining, public GQXMUToolObserver {
 public:
  GQXMUPrefsPane(const std::u16string& title, NimUIPane* parent, uint32_t id, const NimUIDescriptionEntry* description);
  // Removes the page's controls from the help handler.
  ~GQXMUPrefsPane() override;

  const std::u16string& GetTitle() const { return mTitle; }

  using GObserver::Update;
  void Update(GSubject*, int) override {}

 protected:
  // The preferences tool when the subject is it, else null: pages act only on their tool.
  GQXMTPrefsMgrTool* PrefsTool(GSubject* subject) const;
  GQXMTPrefsMgrTool* Tool() const { return mTool; }
  // Registers the help text of the control and makes the page its listener.
  void Listen(NimUIPane* control, int32_t helpStringID = 0);
  // The page's one-item layout: the pane fills the page.
  void Fill(NimUIPane* pane);

 private:
  std::u16string mTitle;
  GQXMTPrefsMgrTool* mTool;
  std::vector<NimUIPane*> mHelpPanes;
};
