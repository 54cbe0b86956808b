#pragma once

#include <cstdint>
#include <string>

#include "base/signal/GReceiver.h"
#include "gui/pane/NimUIPaneContaining.h"

class GovColorManagementCategoryPane;
class GovColorManagementSettingsModel;
class NimUIPaneRadioButton;
class NimUIPaneTabs;

// The colour settings of a hot folder or of the preferences through their settings model: one
// category for all objects, or separate categories for images and for other objects, each shown
// in a tab. Every change of the user goes to the model at once and is broadcast as 'pvlu'.
class GovColorManagementPane : public NimUIPaneContaining {
 public:
  // Rebuilds the pane at the next repeater tick after ScheduleRefresh, so that a burst of changes
  // costs one rebuild.
  class UIDelayedUpdater : public GReceiver<> {
   public:
    explicit UIDelayedUpdater(GovColorManagementPane* pane) : mPane(pane) {}
    ~UIDelayedUpdater() override { UnsubscribeAll(); }

    void Schedule();
    void Receive(int number, GEmptyMessage& message) override;
    bool IsPending() const { return mPending != 0; }

   private:
    GovColorManagementPane* mPane;
    uint8_t mPending = 0;
  };

  // The model is not owned and must outlive the pane.
  GovColorManagementPane(NimUIPane* parent, uint32_t id, GovColorManagementSettingsModel* model, bool showEngine);
  ~GovColorManagementPane() override;

  // Shows one tab or two as the model asks, and the model's values in them.
  void Refresh();
  // Refresh at the next repeater tick; for embedders whose data reports a change of the colour
  // settings, which may come many times in one pass.
  void ScheduleRefresh() { mUpdater.Schedule(); }
  bool IsRefreshPending() const { return mUpdater.IsPending(); }
  // The text shows in the help area for every control; an empty text takes them out of it.
  void SetHelpText(const std::u16string& text);

  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  NimUIPaneRadioButton* GetSameButton() const { return mSame; }
  NimUIPaneRadioButton* GetSeparateButton() const { return mSeparate; }
  NimUIPaneTabs* GetTabs() const { return mTabs; }
  // The first tab's pane ("All Objects" or "Images"); the "Other Objects" tab's, null while one
  // tab is shown.
  GovColorManagementCategoryPane* GetFirstCategoryPane() const { return mFirst; }
  GovColorManagementCategoryPane* GetOtherObjectsPane() const { return mOther; }

 private:
  void BuildTabs(bool sameForAll);
  void RemoveTabs();
  GovColorManagementCategoryPane* AddCategoryTab(int32_t titleID, bool images);
  void RegisterHelp(bool on);

  GovColorManagementSettingsModel* mModel;
  bool mShowEngine;
  std::u16string mHelpText;
  bool mHasHelp = false;
  NimUIPaneRadioButton* mSame = nullptr;
  NimUIPaneRadioButton* mSeparate = nullptr;
  NimUIPaneTabs* mTabs = nullptr;
  GovColorManagementCategoryPane* mFirst = nullptr;
  GovColorManagementCategoryPane* mOther = nullptr;
  UIDelayedUpdater mUpdater;
};
