#pragma once

#include <map>
#include <vector>

#include "base/container/GTable.h"
#include "base/holder/GCountedRef.h"
#include "base/path/GPathName.h"
#include "base/signal/GReceiver.h"
#include "base/string/GString.h"
#include "monitor/hotfolders/GQXMTExpandedHotfolder.h"
#include "monitor/tools/GQXMTHotFolderMgrToolBase.h"

class GQXMTHotFolderEditor;

// The monitor's mirror of the engine's hot folders and the one place through which the monitor
// changes them. The list holds one entry per hot folder the engine reported, in the order they
// first arrived: an editor over the engine's definition (shared by copies of the entry), the
// engine's id and the number of pending files. The engine fills and prunes the list through the
// callbacks; the tool sends adds, edits and removals to the engine and, apart from a successful
// edit, waits for the engine's callbacks. It also hands out editors, names new and duplicated hot
// folders, and writes and reads export files.
//
// Notifications: 10 the list changed as a whole, 11 the process controller's name, 12 + i entry i
// was added or changed or its pending count changed.
class GQXMTHotFolderMgrTool : public GQXMTHotFolderMgrToolBase {
 public:
  enum Event : int { eListChanged = 10, eProcessControllerChanged = 11, eEntryChanged = 12 };
  // Result bits of the export and the import.
  enum Result : int {
    eNoFile = 1,         // export: no work folder or target folder; import: no readable file
    eArchiveFailed = 2,  // packing or moving failed; or an archive without "HotfolderExport"
    eDefinitionFailed = 4,
    eActionListMissing = 8,
    ePdfProfileMissing = 16,
    eColorProfileMissing = 32,
  };

  struct HotFolderListEntry {
    GCountedRef<GQXMTHotFolderEditor> mEditor;
    GString mID;
    int mPendingFiles = 0;
  };

  GQXMTHotFolderMgrTool();
  ~GQXMTHotFolderMgrTool() override;

  // The hot folder view's use: the first registers the tool with the engine; while used, the
  // pending counts follow the SOAP tool's table on every tick.
  void StartUse() override { Activate(); }
  void StopUse() override { Deactivate(); }
  void Activate();
  void Deactivate();

  // --- From the engine -----------------------------------------------------------------------
  void UpdateHotFolders(const GQXMTHotFolderTable& hotFolders) override;
  void RemoveHotFolderData(const GTable<GString>& hotFolderIDs) override;
  void SetProcessControllerName(const GString& name) override;
  void RefreshPendingFiles();

  // --- Queries ---------------------------------------------------------------------------------
  int GetCount() const { return static_cast<int>(mEntries.size()); }
  const GString& GetProcessControllerName() const { return mProcessController; }
  GString GetEntryId(int index) const;
  const GQXMTHotFolderEditor* GetEntryEditor(int index) const;
  int GetPendingFiles(int index) const;
  // Status ("OK", "Stop", "Error", "ErrorStop"), priority, name, pending files.
  void GetRowTexts(int index, GTable<GString>& texts) const;
  static void GetColumnTitles(GTable<GString>& texts);
  static void GetStatusOrder(GTable<GString>& texts);
  static void GetPriorityOrder(GTable<GString>& texts);
  // The entry an opened editor belongs to, -1 when it belongs to none.
  int GetEditorEntry(int serial) const;

  // --- Editors (the caller owns and deletes each) -------------------------------------------------
  GQXMTHotFolderEditor* OpenEditor(int index);
  GQXMTHotFolderEditor* NewHotFolder();
  GQXMTHotFolderEditor* OpenImportedEditor(const GQXMTExpandedHotfolder& definition);
  // Ends an editor unsubmitted; an imported hot folder is still added as it was imported.
  void ReleaseEditor(int serial, GString& error);
  // New editors go as AddHotFolders, editors of entries as EditHotFolders (whose success shows in
  // the list at once). The error text is 41104200 on failure.
  bool SubmitEditors(const std::vector<GQXMTHotFolderEditor*>& editors, GString& error);
  bool SubmitEditor(GQXMTHotFolderEditor* editor, GString& error);

  // --- Commands on entries ------------------------------------------------------------------
  // Disabled copies under copy names; they appear when the engine reports them.
  void DuplicateHotFolders(const GTable<int>& selection);
  void RemoveHotFolders(const GTable<int>& selection);
  bool AddHotFolders(const GTable<GQXMTExpandedHotfolder>& definitions);

  // --- Names ---------------------------------------------------------------------------------
  void MakeUniqueName(GQXCDataExtended& definition, GTable<GString>& usedNames) const;
  void MakeCopyName(GQXCDataExtended& definition, GTable<GString>& usedNames) const;
  bool IsNameInUse(const GTable<GString>& usedNames, const GString& name) const;

  // --- Files ---------------------------------------------------------------------------------
  // Writes entry i as an export archive at the target, replacing a file there. The work folder,
  // and the archive beside it, are gone afterwards on every path.
  int ExportHotFolder(int index, const GPathName& target);
  // Reads an export archive; the unpacked copy stays in the temporary processing folder, which
  // becomes the definition's import folder.
  int ImportHotFolder(const GPathName& file, GQXMTExpandedHotfolder& definition);

 private:
  class PendingFilesReceiver : public GReceiver<GEmptyMessage> {
   public:
    explicit PendingFilesReceiver(GQXMTHotFolderMgrTool* tool) : mTool(tool) {}
    ~PendingFilesReceiver() override { UnsubscribeAll(); }
    void Receive(int, GEmptyMessage&) override { mTool->RefreshPendingFiles(); }

   private:
    GQXMTHotFolderMgrTool* mTool;
  };

  int FindEntry(const GString& id) const;
  GPathName TempProcessingFolder() const;

  PendingFilesReceiver mReceiver;
  bool mSubscribed;
  bool mRegistered;
  GString mProcessController;
  std::vector<HotFolderListEntry> mEntries;
  std::map<int, int> mEditorMap;
  std::map<int, GQXMTExpandedHotfolder> mImported;
};

// The monitor tools' hot folder manager; null before MonitorToolsInit or when none was made.
GQXMTHotFolderMgrTool* GetHotFolderMgrTool();
// Installs the factories of this tool and of the preferences tool for the tools container; the
// monitor calls it before MonitorToolsInit.
void InstallMonitorToolFactories();
