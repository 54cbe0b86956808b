#pragma once

#include <cstdint>
#include <string>

#include "base/holder/GNonCopyable.h"
#include "base/signal/GObservedTree.h"
#include "base/signal/GObserver.h"
#include "base/string/GString.h"
#include "monitor/widgets/GauWindow.h"

class GQXMUPrefsMgr;
class GQXMUPrefsPane;
template <class T>
class GauTree;
class NimUICardLayout;
class NimUIPaneButton;
class NimUIPaneContaining;
class NimUIPaneEditText;
class NimUIPaneYesNo;

// The preferences window: eleven pages chosen from a category tree on the left, with OK, Cancel
// and Apply and a help area. It edits nothing itself: the pages work on the preferences tool, OK
// and Apply save the tool, Cancel reverts it. Exactly one page, the shown one, observes the tool.
class GQXMUPrefsWindow : public GauWindow, private GNonCopyable {
 public:
  static constexpr int32_t kPageCount = 11;
  static constexpr int32_t kHelpHeight = 100;
  static constexpr int32_t kHelpStep = 105;

  // An item of the category tree: a page title, whose node the user can neither open nor close.
  class NonExpandableString {
   public:
    explicit NonExpandableString(const GString& text = GString()) : mText(text) {}
    const GString& GetText() const { return mText; }
    bool IsExpandable() const { return false; }

   private:
    GString mText;
  };
  using CategoryTree = GObservedTree<NonExpandableString>;
  using CategoryView = GauTree<NonExpandableString>;

  explicit GQXMUPrefsWindow(GQXMUPrefsMgr* manager = nullptr);
  // Drops unsaved edits, as Cancel does.
  ~GQXMUPrefsWindow() override;

  // Shows the page of the key (0 to 10) and the window; another key only shows the window.
  void ShowPage(int32_t key);
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  int32_t GetShownKey() const { return mShownKey; }
  GQXMUPrefsPane* GetPage(int32_t key) const;
  const CategoryTree& GetCategories() const { return mCategories; }
  CategoryView* GetCategoryTree() const { return mTree; }
  NimUIPaneButton* GetOKButton() const;
  NimUIPaneButton* GetCancelButton() const;
  NimUIPaneButton* GetApplyButton() const;
  NimUIPaneButton* GetHelpButton() const { return mHelpButton; }
  NimUIPaneEditText* GetHelpArea() const { return mHelpArea; }
  bool IsHelpShown() const { return mHelpShown; }
  // The manager goes before the window: the window must not tell it of its end.
  void ForgetManager() { mManager = nullptr; }

 private:
  void Save(bool reobserve);
  void ToggleHelp();
  // Moves the tree's selection to the row of the key.
  void SelectCategory(int32_t key);

  GQXMUPrefsMgr* mManager;
  GQXMUPrefsPane* mPages[kPageCount] = {};
  // A root without text and one child per page, in key order.
  CategoryTree mCategories;
  CategoryView* mTree = nullptr;
  NimUIPaneContaining* mTreePart = nullptr;
  NimUICardLayout* mCards = nullptr;
  int32_t mShownKey = 0;
  NimUIPaneYesNo* mButtons = nullptr;
  NimUIPaneButton* mHelpButton = nullptr;
  NimUIPaneEditText* mHelpArea = nullptr;
  bool mHelpShown = true;
  int32_t mContentWidth = 0;
  int32_t mContentHeight = 0;
};

// Opens the preferences window from the Preferences command and from the panes that jump to one
// of its pages, and keeps at most one window, which lives until the manager goes.
class GQXMUPrefsMgr : public GObserver {
 public:
  // The Preferences command of the command-state tool.
  static constexpr int kPreferencesCommand = 77;

  GQXMUPrefsMgr();
  ~GQXMUPrefsMgr() override;

  using GObserver::Update;
  void Update(GSubject* subject, int event) override;

  // Creates the window when there is none, shows the page and brings the window to the front.
  void OpenPreferences(int32_t page);
  GQXMUPrefsWindow* GetWindow() const { return mWindow; }
  void WindowGone(GQXMUPrefsWindow* window);

  // The monitor's one manager, or null.
  static GQXMUPrefsMgr* GetInstance();

 private:
  GSubject* mCommandTool;
  GQXMUPrefsWindow* mWindow = nullptr;
};
