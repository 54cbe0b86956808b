#pragma once

#include <cstdint>
#include <string>
#include <memory>
#include <vector>

#include "base/container/GHashTable.h"
#include "base/container/GTable.h"
#include "base/string/GString.h"
#include "gui/model/NimUIModelRenderer.h"
#include "gui/view/NimUIPaneListView.h"
#include "monitor/shell/GQXMUEditorWindowListener.h"
#include "monitor/shell/GQXMUMainView.h"
#include "sysframework/broadcast/Listener.h"

class GPathName;
class GQXMTCommandStateTool;
class GQXMTExpandedHotfolder;
class GQXMTHotFolderEditor;
class GQXMTHotFolderMgrTool;
class GQXMUMainHotFolderView;
class GauSecureImagePushButton;
class NimUIListSelection;
class NimUIPaneImagePushButton;
class NimUIPaneStaticText;
class NimUIStringTableModel;

// The windows the hot folder view opens but other parts of the monitor build: the hot folder
// editor window and the import wizard. The start-up installs the real ones; tests install fakes.
class GQXMUHotFolderViewWindows {
 public:
  virtual ~GQXMUHotFolderViewWindows() = default;
  // Opens and shows a window on the editor, which the window takes over; it reports the end of the
  // edit to the listener. Null when no window could be opened (the editor is then still the
  // caller's).
  virtual GQXMUEditorWindow* OpenEditorWindow(EditorWindowListener* listener, GQXMTHotFolderEditor* editor) = 0;
  virtual void BringEditorWindowToFront(GQXMUEditorWindow* window) = 0;
  // Runs the import wizard modally over the main window with the files. It answers the definitions
  // imported and whether the user asked to open them in editors.
  virtual void RunImportWizard(const std::vector<GPathName>& paths, GTable<GQXMTExpandedHotfolder>& imported,
                               bool& openInEditors) = 0;
};

// The process-wide windows of the hot folder view (not owned); returns the previous ones.
GQXMUHotFolderViewWindows* GQXMUSetHotFolderViewWindows(GQXMUHotFolderViewWindows* windows);
GQXMUHotFolderViewWindows* GQXMUGetHotFolderViewWindows();

// The status column's cell: one image of the group "QXMW", "Status" followed by the cell's value;
// where the image is missing, the state as a word in its place.
class ImageRenderer : public NimUIModelRenderer {
 public:
  NimUIPane* CreateCellPane(NimUIPane* parent) override;
  void UpdateCellPane(NimUIPane* cell, NimUIModel* columnModel, const NimUICellState& state) override;
  // The image a value shows; without a value "StatusError".
  static std::string ImageNameFor(const std::u16string& value);
  // The word a value shows without its image (also the image's tip).
  static std::u16string TextFor(const std::u16string& value);
};

// The hot folder list: it asks its view to fill its context menu, and keeps the temporary editors
// that menu was built on until the next menu or its own end.
class ContextMenuContainingListView : public NimUIPaneListView {
 public:
  ContextMenuContainingListView(GQXMUMainHotFolderView* view, NimUIPane* superPane, uint32_t id);
  ~ContextMenuContainingListView() override;

  void SetupContextMenu(NimUIContextualMenu* menu, const NimUIPoint& point) override;
  void ExecuteContextMenu(uint32_t command) override;
  // Delete removes the selected hot folders, as the Remove command does (it asks first).
  bool HandleKey(const NimUIKeyRecord& key) override;
  // The view goes first: the list no longer reaches it.
  void Forget() { mView = nullptr; }
  NimUIStringTableModel* GetModel() const { return mModel.get(); }
  const std::vector<GQXMTHotFolderEditor*>& GetMenuEditors() const { return mMenuEditors; }

 private:
  void ReleaseMenuEditors();

  GQXMUMainHotFolderView* mView;
  std::vector<GQXMTHotFolderEditor*> mMenuEditors;
  // The rows shown, kept for the list's life.
  std::unique_ptr<NimUIStringTableModel> mModel;
};

// The monitor's home screen: the hot folders with their status, priority, name and queued files,
// six tool buttons, and two lines that name the user who watches and the account under which the
// server processes files. It carries out the hot folder commands of the menu bar and of its
// context menu, opens editor windows (at most one per hot folder) and runs imports.
class GQXMUMainHotFolderView : public GQXMUMainView, public NimSys::Listener, public EditorWindowListener {
 public:
  // Context menu codes.
  static constexpr uint32_t kMenuEnable = 0x51584D61;  // 'QXMa'
  static constexpr uint32_t kMenuDisable = 0x51584D62;
  static constexpr uint32_t kMenuHigh = 0x51584D63;
  static constexpr uint32_t kMenuMedium = 0x51584D64;
  static constexpr uint32_t kMenuLow = 0x51584D65;
  static constexpr uint32_t kMenuNew = 0x51584D66;
  static constexpr uint32_t kMenuEdit = 0x51584D67;
  static constexpr uint32_t kMenuDuplicate = 0x51584D68;
  static constexpr uint32_t kMenuRemove = 0x51584D69;
  static constexpr uint32_t kMenuImport = 0x51584D6A;
  static constexpr uint32_t kMenuExport = 0x51584D6B;
  static constexpr uint32_t kMenuSelectAll = 0x51584D6C;
  static constexpr uint32_t kMenuDeselectAll = 0x51584D6D;
  static constexpr uint32_t kMenuInputFolder = 0x51584D6E;
  // Plus 7 times the kind (0 processed, 1 original, 2 report) plus the group.
  static constexpr uint32_t kMenuFirstFolder = 0x51584D6F;

  // Null tools are taken from the monitor's tools.
  explicit GQXMUMainHotFolderView(GQXMTHotFolderMgrTool* tool = nullptr, GQXMTCommandStateTool* commands = nullptr);
  // Stores the list's header state while the list is there.
  ~GQXMUMainHotFolderView() override;

  void StartObserving() override;
  void StopObserving() override;

  NimUIPane* CreateToolRow(NimUIPaneContaining* parent) override;
  NimUIPane* CreateUpperPane(NimUIPaneContaining* parent) override;
  NimUIPane* CreateLowerPane(NimUIPaneContaining* parent) override;
  std::string GetTabImageS() const override { return "HotFolderS"; }
  std::string GetTabImageU() const override { return "HotFolderU"; }
  std::string GetTabImageO() const override { return "HotFolderO"; }
  void GetName(std::u16string& name) const override;

  // Imports export files: the import wizard, then editors or a direct add.
  void ImportFiles(const std::vector<GPathName>& paths);
  // Asks about every import whose input folder an active hot folder (or an earlier import) already
  // watches: imported inactive, left out, or kept active as the user answers.
  void SettleInputFolderClashes(GTable<GQXMTExpandedHotfolder>& imported);
  void EditorWindowDone(GQXMUEditorWindow* window, GQXMTHotFolderEditor* editor, int mode, GString& error) override;

  using GObserver::Update;
  void Update(GSubject* subject, int event) override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  // Commands 20 to 52 on temporary editors of the selection; from the menu bar the view first
  // comes to the front.
  void RunCommand(int command, bool bringToFront);
  // The Delete key in the list: Remove, unless the command is disabled now (nothing selected, or
  // the settings lock holds).
  void RemoveByKey();
  // The context menu, as the list view asks for it; the editors are the list view's to keep.
  void FillContextMenu(NimUIContextualMenu* menu, std::vector<GQXMTHotFolderEditor*>& editors);
  void ExecuteContextMenu(uint32_t code, std::vector<GQXMTHotFolderEditor*>& editors);
  void UpdateCommandStates();

  // The list tells the view when it goes.
  void ListGone();

  GauSecureImagePushButton* GetButton(int index) const { return index >= 0 && index < 5 ? mButtons[index] : nullptr; }
  NimUIPaneImagePushButton* GetExportButton() const { return mExportButton; }
  NimUIPaneStaticText* GetViewerLine() const { return mViewerLine; }
  NimUIPaneStaticText* GetProcessorLine() const { return mProcessorLine; }
  ContextMenuContainingListView* GetList() const { return mList; }
  NimUIStringTableModel* GetModel() const { return mModel; }
  NimUIListSelection* GetSelection() const { return mSelection; }
  int OpenWindowCount() const { return mOpenWindows.Count(); }

  // The view's command set: 21 and 23 to 51.
  static bool IsViewCommand(int command) { return command == 21 || (command >= 23 && command <= 51); }

 protected:
  int ViewIndex() const override { return 0; }

 private:
  enum Button : int { eNewButton = 0, eEditButton = 1, eDuplicateButton = 2, eRemoveButton = 3, eImportButton = 4 };

  void UpdateFromTool(int event);
  void SetRow(int row);
  void ResizeModel(int count);
  std::vector<int> SelectedRows() const;
  std::vector<GQXMTHotFolderEditor*> TakeEditors();
  void ReleaseEditors(std::vector<GQXMTHotFolderEditor*>& editors);
  void CarryOut(int command, std::vector<GQXMTHotFolderEditor*>& editors);
  void NewHotFolder();
  void Edit(std::vector<GQXMTHotFolderEditor*>& editors);
  void Import();
  void Export();
  void Remove();
  void Submit(std::vector<GQXMTHotFolderEditor*>& editors, int command);
  void Reveal(const GQXMTHotFolderEditor* editor, int command);
  void SelectAll(bool select);
  void SetCommandSetEnabled(bool enabled);
  void SetCommandEnabled(int command, bool enabled);
  bool IsNewLocked() const;
  void SaveHeader();

  GQXMTHotFolderMgrTool* mTool;
  GQXMTCommandStateTool* mCommands;
  GauSecureImagePushButton* mButtons[5] = {};
  NimUIPaneImagePushButton* mExportButton = nullptr;
  NimUIPaneStaticText* mViewerLine = nullptr;
  NimUIPaneStaticText* mProcessorLine = nullptr;
  ContextMenuContainingListView* mList = nullptr;
  NimUIStringTableModel* mModel = nullptr;
  NimUIListSelection* mSelection = nullptr;
  GHashTable<GString, GQXMUEditorWindow*> mOpenWindows;
};
