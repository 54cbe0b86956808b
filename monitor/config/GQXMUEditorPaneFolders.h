#pragma once

#include <cstdint>
#include <functional>

#include "base/path/GPathName.h"
#include "monitor/config/GQXMUEditorPane.h"

class GauImageMenuPushButton;
class NimUICardLayout;
class NimUIPaneButton;
class NimUIPaneDataEntry;
class NimUIPaneImagePushButton;
class NimUIPaneSplitView;

// The page that defines where a hot folder reads and writes: the base folder, the input folder and
// the output folders per outcome and kind. Simple mode shows the success, error and non-PDF rows
// (warnings, fixes and non-critical failures follow success, critical failures follow error);
// advanced mode shows all seven outcomes. Switching the mode sets the editor's two behaviour
// values, so the mode is stored with the hot folder.
class GQXMUEditorPaneFolders : public GQXMUEditorPane {
 public:
  enum Mode : int32_t { eAdvanced = 0, eSimple = 1 };
  // The commands of the folder buttons' menus: the item ids 0, 1 and 2 plus one, because a
  // command of 0 means that nothing was chosen.
  enum MenuCommand : uint32_t { eBrowseOrChange = 1, eMakeAbsolute = 2, eMakeRelative = 3 };

  struct FolderControls {
    NimUIPaneDataEntry* field = nullptr;
    GauImageMenuPushButton* button = nullptr;
    NimUIPaneImagePushButton* clear = nullptr;
  };

  GQXMUEditorPaneFolders(GQXMUEditorWindow* window, GQXMTHotFolderEditor* editor, NimUIPane* containingPane);
  ~GQXMUEditorPaneFolders() override;

  void Update(GSubject* subject, int property) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  int32_t GetMode() const { return mMode; }
  // The controls of (group, kind) in a view (0 advanced, 1 simple); all null where the view has no
  // such row or the pair does not exist.
  const FolderControls& GetFolderControls(int32_t view, int32_t group, int32_t kind) const;
  NimUIPaneDataEntry* GetBaseField() const { return mBaseField; }
  GauImageMenuPushButton* GetBaseButton() const { return mBaseButton; }
  NimUIPaneButton* GetBasicSetupButton() const { return mBasicSetup; }
  NimUIPaneDataEntry* GetInputField() const { return mInput.field; }
  const FolderControls& GetInputControls() const { return mInput; }
  NimUIPaneButton* GetModeToggle() const { return mModeToggle; }
  NimUIPaneSplitView* GetView(int32_t view) const { return mViews[view]; }
  NimUICardLayout* GetCards() const { return mCards; }

  // The label of a folder dialog for group × 3 + kind.
  static int32_t FolderLabelId(int32_t key);

 private:
  class InputFolderLayout;

  void BuildView(int32_t view);
  void RefreshGroup(int32_t group);
  void RebuildFolderMenu(GauImageMenuPushButton* button, bool relative);
  void RebuildInputAndBaseMenus();
  // Suspends the error tool, makes the change, asks it to check the property and resumes it.
  void Batch(const std::function<void()>& change, int property);
  void ChangeBaseFolder();
  void BrowseForFolder(int32_t group, int32_t kind);
  void BrowseForInputFolder();
  void SetAllRelative(bool relative);
  void BasicSetup();
  void ToggleMode();
  // The user's switch: writes the editor's behaviour values, then shows the mode.
  void SwitchMode(int32_t mode);
  // Shows the mode's view without touching the editor.
  void ShowMode(int32_t mode);
  bool FindFolderControl(NimUIPane* pane, int32_t* group, int32_t* kind, int32_t* part) const;

  NimUIPaneDataEntry* mBaseField = nullptr;
  GauImageMenuPushButton* mBaseButton = nullptr;
  NimUIPaneButton* mBasicSetup = nullptr;
  FolderControls mInput;
  NimUIPaneSplitView* mViews[2] = {nullptr, nullptr};
  FolderControls mControls[2][7][3];
  NimUICardLayout* mCards = nullptr;
  NimUIPaneButton* mModeToggle = nullptr;
  int32_t mMode;
  InputFolderLayout* mInputLayout;
  // Controls broadcast while they are being built; the page hears them once it is complete.
  bool mBuilt = false;
};
