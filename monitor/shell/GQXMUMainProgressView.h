#pragma once

#include <cstdint>
#include <string>

#include "monitor/shell/GQXMUMainView.h"
#include "sysframework/broadcast/Listener.h"

class GQXMTCommandStateTool;
class GQXMTComponentStatusTool;
class GQXMTProgressMgrTool;
class GauTextGrid;
class NimUICardLayout;
class NimUIPaneImage;
class NimUIPaneImagePushButton;
class NimUIPaneStaticText;

// The main window's "Progress" view: the jobs the server is processing or holds pending, a button
// that pauses or resumes them all and one that cancels the selected ones, and a status line whose
// light tells whether every server component runs. While shown it keeps the monitor subscribed to
// the job manager's progress pushes.
class GQXMUMainProgressView : public GQXMUMainView, public NimSys::Listener {
 public:
  static constexpr int kPauseCommand = 53;
  static constexpr int kCancelCommand = 54;
  static constexpr int kShowCommand = 55;
  static constexpr int kSelectAllCommand = 18;
  static constexpr int kDeselectAllCommand = 19;

  // Null tools are taken from the monitor's tools.
  GQXMUMainProgressView(GQXMTProgressMgrTool* progress = nullptr, GQXMTComponentStatusTool* status = nullptr,
                        GQXMTCommandStateTool* commands = nullptr);
  // Saves the grid's column widths when the grid is still there.
  ~GQXMUMainProgressView() override;

  void StartObserving() override;
  void StopObserving() override;

  NimUIPane* CreateToolRow(NimUIPaneContaining* parent) override;
  NimUIPane* CreateUpperPane(NimUIPaneContaining* parent) override;
  NimUIPane* CreateLowerPane(NimUIPaneContaining* parent) override;
  std::string GetTabImageS() const override { return "ProgressS"; }
  std::string GetTabImageU() const override { return "ProgressU"; }
  std::string GetTabImageO() const override { return "ProgressO"; }
  void GetName(std::u16string& name) const override;

  using GObserver::Update;
  void Update(GSubject* subject, int event) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  // The user's actions, as the buttons and the menu commands run them.
  void PauseOrResume();
  void CancelSelectedJobs();

  NimUIPaneImagePushButton* GetPauseButton() const { return mPauseButton; }
  NimUIPaneImagePushButton* GetStopButton() const { return mStopButton; }
  GauTextGrid* GetGrid() const { return mGrid; }
  NimUIPaneImage* GetStatusLight() const { return mStatusLight; }
  NimUIPaneStaticText* GetStatusText() const { return mStatusText; }
  NimUIPaneStaticText* GetLightText() const { return mLightText; }
  // The name of the image the pause button and the light show now.
  const std::string& GetPauseImageName() const { return mPauseImage; }
  const std::string& GetLightImageName() const { return mLightImage; }

  // The grid tells the view when it goes, so the view never touches it afterwards.
  void GridGone();

 protected:
  int ViewIndex() const override { return 1; }

 private:
  void UpdateProgress(int event);
  void UpdateComponentStatus();
  // The light of the current state: its image, or its word where the image is missing.
  void ShowLight();
  void FillProgressRow(int row);
  void UpdatePauseButton();
  void ApplySelectionRule();
  void SetCommandsEnabled(bool enabled);
  void RestoreProgressColumns();
  void SaveProgressColumns();

  GQXMTProgressMgrTool* mProgress;
  GQXMTComponentStatusTool* mStatus;
  GQXMTCommandStateTool* mCommands;
  NimUIPaneImagePushButton* mPauseButton = nullptr;
  NimUIPaneImagePushButton* mStopButton = nullptr;
  GauTextGrid* mGrid = nullptr;
  NimUIPaneImage* mStatusLight = nullptr;
  // The light's word in its place when the light's image is missing.
  NimUIPaneStaticText* mLightText = nullptr;
  // Owned by the status row's layout.
  NimUICardLayout* mLightCards = nullptr;
  NimUIPaneStaticText* mStatusText = nullptr;
  std::string mPauseImage;
  std::string mLightImage;
};
