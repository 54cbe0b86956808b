#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "monitor/config/GQXMUModalWindow.h"
#include "monitor/hotfolders/GQXMTExpandedHotfolder.h"

class CheckboxRenderer;
class GauTextGrid;
class NimUICardLayout;
class NimUIPaneButton;
class NimUIPaneCheckBox;
class NimUIPaneContaining;
class NimUIPaneDataEntry;
class NimUIPaneImagePushButton;
class NimUIPaneListView;
class NimUIPaneProgressBar;
class NimUIPaneRadioButton;
class NimUIPaneStaticText;
class NimUIStringTableModel;
class NimUIWindow;

// Brings hot folder export files onto this system: reads every file into an expanded hot folder,
// tells which files failed and which lost settings, then walks the user through three pages per
// imported hot folder (where its resources go, which resources it brings, its base folder and
// the folders to create), applies each definition, and ends with a summary and the choice to open
// the imported hot folders in editors. Nothing reaches the engine from here.
class GQXMUImportHFWizard : public GQXMUModalWindow {
 public:
  enum Kind : int32_t {
    eReading = 0,
    eNotImported = 1,
    eImportedWithLosses = 2,
    eResourceLocation = 3,
    eResources = 4,
    eFolders = 5,
    eImporting = 6,
    eDone = 7,
  };
  // Pane ids of the three buttons.
  static constexpr uint32_t kPrevious = 0x70726576;  // 'prev'
  static constexpr uint32_t kNext = 0x6e657874;      // 'next'
  static constexpr uint32_t kCancel = 0x636e636c;    // 'cncl'
  static constexpr int32_t kNotImportedTextCount = 8;

  // One row of the folders list: its label id and the folder type it shows.
  struct FolderRow {
    int32_t label = 0;
    int32_t type = 0;
  };
  // The columns of the folders list.
  enum FolderColumn : int32_t { eCreateColumn = 0, eTypeColumn = 1, ePathColumn = 2 };

  // The paths are the caller's and must outlive the wizard. Reading starts at the first idle time.
  GQXMUImportHFWizard(NimUIWindow* mainWindow, const std::vector<GPathName>& paths);
  ~GQXMUImportHFWizard() override;

  void GoToStep(int32_t step);
  int32_t GetStep() const { return mStep; }
  int32_t CountSteps() const;
  // The page kind and the hot folder index (or -1) of a step.
  void StepToPage(int32_t step, int32_t* kind, int32_t* hotFolder) const;
  int32_t GetKind() const;

  // One unit of the reading or importing work; the window's repeater calls it.
  void RepeaterTick() override;
  bool ListenToMessage(NimSys::Broadcaster* sender, uint32_t message, NimSys::BroadcastParameter* parameter) override;

  bool GetOpenEditors() const { return mOpenEditors; }
  GTable<GQXMTExpandedHotfolder>& GetImported() { return mImported; }

  NimUIPaneButton* GetPreviousButton() const { return mPrevious; }
  NimUIPaneButton* GetNextButton() const { return mNext; }
  NimUIPaneButton* GetCancelButton() const { return mCancel; }
  NimUIPaneStaticText* GetNotImportedText(int32_t index) const { return mNotImportedTexts[index]; }
  NimUIPaneStaticText* GetLossesText() const { return mLossesText; }
  NimUIPaneRadioButton* GetResourceRadio(int32_t index) const { return mResourceRadios[index]; }
  NimUIPaneDataEntry* GetResourceField(int32_t index) const { return mResourceFields[index]; }
  GauTextGrid* GetResourceGrid() const { return mResourceGrid; }
  NimUIPaneCheckBox* GetRemapCheckBox() const { return mRemap; }
  NimUIPaneDataEntry* GetBaseField() const { return mBaseField; }
  NimUIPaneImagePushButton* GetBaseBrowse() const { return mBaseBrowse; }
  const std::vector<FolderRow>& GetFolderRows() const { return mFolderRows; }
  NimUIPaneListView* GetFolderList() const { return mFolderList; }
  // One row per folder: the label id as a decimal number, the label's text and the folder path.
  NimUIStringTableModel* GetFolderModel() const { return mFolderModel; }
  // The "Create" box of the row with the label id; null while that row is not shown.
  NimUIPaneCheckBox* GetCreateBox(int32_t label) const;
  NimUIPaneStaticText* GetSummaryText() const { return mSummary; }
  NimUIPaneCheckBox* GetOpenEditorsCheckBox() const { return mOpenEditorsBox; }

 protected:
  // The close box keeps the result on the last page and is Cancel everywhere else.
  bool AllowClose() override;

 private:
  void BuildPages(NimUIPaneContaining* root);
  NimUIPaneContaining* NewPage(NimUIPaneContaining* root, int32_t kind);
  GQXMTExpandedHotfolder* CurrentDefinition();
  int32_t CurrentHotFolder() const;
  void PreparePage(int32_t kind, int32_t hotFolder);
  void PrepareNotImported();
  void PrepareResources(GQXMTExpandedHotfolder& definition);
  void PrepareFolders(GQXMTExpandedHotfolder& definition);
  void PrepareDone();
  void SetWindowTitle(int32_t kind, int32_t hotFolder);
  void UpdateButtons(int32_t kind, int32_t hotFolder);
  void UpdateNext();
  void RedrawCreateColumn();
  // The "Create" state of a folder row: on and disabled when its target exists, else the create
  // flag of its folder type.
  void GetCreateState(int32_t label, bool* checked, bool* enabled);
  void CreateClicked(int32_t label, bool checked);
  const FolderRow* FindFolderRow(int32_t label) const;
  void ReadNextFile();
  void ApplyNextDefinition();
  void Cancel();
  void ChooseResourceRadio(int32_t index);
  std::u16string JoinedNames(const std::vector<int32_t>& files) const;
  GPathName TargetFolder(const GQXMTExpandedHotfolder& definition, int32_t type) const;
  void EndWork();

  bool mOpenEditors = false;
  int32_t mStep = 0;
  int32_t mProcessed = 0;
  const std::vector<GPathName>& mPaths;
  GTable<GQXMTExpandedHotfolder> mImported;
  std::vector<int32_t> mNotHotFolder;
  std::vector<int32_t> mUnreadable;
  std::vector<int32_t> mLaterVersion;
  std::vector<int32_t> mPartlyUnderstood;
  std::vector<int32_t> mMissingResources;

  NimUICardLayout* mCards = nullptr;
  NimUIPaneProgressBar* mReadingBar = nullptr;
  NimUIPaneStaticText* mNotImportedTexts[kNotImportedTextCount] = {};
  NimUIPaneStaticText* mLossesText = nullptr;
  NimUIPaneRadioButton* mResourceRadios[2] = {};
  NimUIPaneDataEntry* mResourceFields[2] = {};
  NimUIPaneImagePushButton* mResourceBrowse[2] = {};
  GauTextGrid* mResourceGrid = nullptr;
  NimUIPaneStaticText* mBaseText = nullptr;
  NimUIPaneCheckBox* mRemap = nullptr;
  NimUIPaneDataEntry* mBaseField = nullptr;
  NimUIPaneImagePushButton* mBaseBrowse = nullptr;
  NimUIPaneListView* mFolderList = nullptr;
  NimUIStringTableModel* mFolderModel = nullptr;
  CheckboxRenderer* mCreateRenderer = nullptr;
  std::vector<FolderRow> mFolderRows;
  NimUIPaneProgressBar* mImportingBar = nullptr;
  NimUIPaneStaticText* mSummary = nullptr;
  NimUIPaneCheckBox* mOpenEditorsBox = nullptr;
  NimUIPaneButton* mPrevious = nullptr;
  NimUIPaneButton* mNext = nullptr;
  NimUIPaneButton* mCancel = nullptr;
};

// Runs the wizard over the main window until it closes; the imported definitions replace the
// caller's, and openEditors tells whether the user wants them opened in editors rather than sent
// to the engine. Without paths nothing is shown, the definitions are emptied and the answer is
// false.
void RunImportWizard(NimUIWindow* mainWindow, const std::vector<GPathName>& paths,
                     GTable<GQXMTExpandedHotfolder>& definitions, bool& openEditors);
