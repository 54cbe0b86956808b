#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "base/container/GTable.h"
#include "base/path/GPathName.h"
#include "base/signal/GReceiver.h"
#include "base/string/GString.h"

class FileUpdateData;
class GQXCDataExtended;
class GQXCDataString;
class GQXCJobInfo;
class GQXEHotFolderData;
class JobFolderData;

// The engine's hot folders, keyed by hot folder id (the leaf name of the definition file), with
// the ids ordered by priority class: high first, then normal, then low, each class in the order
// of addition. It loads the hot folders at start from "HotFolderInfoFile.txt" (else from the
// definition files of the HotFolders folder), adds, edits and removes them, hands out the next
// file by class and in rotation within a class, and paces the size checks (one hot folder per
// "TimeFileSizeCheck" seconds, on signal 100). One instance per engine, on the main thread.
//
// The static entries catch a GException, log it with their location text and return normally.
class GQXEHotFolders : public GReceiver<GQXCJobInfo>, public GReceiver<GString>, public GReceiver<GEmptyMessage> {
 public:
  static constexpr const char* kInfoFileName = "HotFolderInfoFile.txt";
  // Bounds far beyond any real set-up, so that no caller can make every pass of the main loop, the
  // definitions folder or the monitors' lists grow without end: the hot folders one engine keeps,
  // the bytes of one definition as its file stores it, and of all of them together. The engine
  // holds a few copies of each definition, so the last bound is what keeps its memory in bounds.
  static constexpr int kMaxHotFolders = 1000;
  static constexpr unsigned long kMaxDefinitionBytes = 1024ul * 1024;
  static constexpr unsigned long long kMaxAllDefinitionsBytes = 64ull * 1024 * 1024;

  // Reads the hot folders of the folder (the server's HotFolders folder when empty).
  explicit GQXEHotFolders(const GPathName& folder = GPathName());
  GQXEHotFolders(const GQXEHotFolders&) = delete;
  GQXEHotFolders& operator=(const GQXEHotFolders&) = delete;
  // Writes the list file when it is due; every hot folder saves its unsaved changes.
  ~GQXEHotFolders() override;

  static bool AddHotFolder(const GQXCDataExtended& definition, GString& outID);
  static void EditHotFolder(const GString& id, const GQXCDataExtended& definition);
  static void RemoveHotFolder(const GString& id);
  static void SetPendingFiles(const GTable<FileUpdateData>& updates);
  static void UpdateStatus(const GString& id, const GTable<GQXCDataString>& errors,
                           const GTable<GQXCDataString>& warnings);
  static void CheckAllHotFolders();
  static void CheckNextHotFolder();
  static bool GetFileToProcess(int index, GQXCJobInfo& job);
  static void CancelJob(GQXCJobInfo job);
  // Whether the hot folder is active; true for one that is not known (nothing says it stopped).
  static bool IsActive(const GString& id);
  static void GetHotFoldersReadyForProcess(GTable<JobFolderData>& outData);
  // With ids, the definitions of those found; without, of every hot folder.
  static void GetHotFolderData(GTable<GQXCDataExtended>& out, GTable<GString>& outIDs,
                               const GTable<GString>* ids = nullptr);
  // The same as the monitors see them: with why a hot folder was stopped and which file it may
  // not read among its errors.
  static void GetMonitorHotFolderData(GTable<GQXCDataExtended>& out, GTable<GString>& outIDs,
                                      const GTable<GString>* ids = nullptr);
  // Why the job manager stopped the hot folder, told before it stops it.
  static void SetStopReason(const GString& id, const GQXCDataString& reason);
  static void UpdateData(bool fontsChanged, bool colorChanged);
  // The job picker: the next ready file, high class before normal before low, in rotation within
  // a class; false when no hot folder has one.
  static bool GetNextJob(GQXCJobInfo& job);
  // When, on the engine's monotonic clock, the first pending file that still waits for its size
  // to stand still is ready; negative when none waits.
  static double NextReadyTime();
  // Queues the statuses of the active hot folders (of all with the flag) for the cleaner.
  static void SendHotFolderStatusesToCleaner(bool all);
  static void ClearPendingFilesOfAllHotFolders();
  static void ResetPendingStatesOfAllHotFolders();

  void GetPriorityCounts(int& high, int& normal, int& low) const;
  void WriteHotFolderInfoFile();
  // Operation 0 adds, 1 removes, 2 moves from the old priority to the new one.
  void UpdateNumPriority(const GString& id, int32_t priority, int operation, int32_t oldPriority);

  void Receive(int number, GQXCJobInfo& job) override;
  void Receive(int number, GString& id) override;
  void Receive(int number, GEmptyMessage& message) override;

  GQXEHotFolderData* Find(const GString& id) const;
  int Count() const { return static_cast<int>(mHotFolders.size()); }
  // The bytes the definition files take, of all hot folders and of one (0 when not known).
  unsigned long long GetDefinitionBytes() const { return mDefinitionBytesTotal; }
  unsigned long long GetDefinitionBytes(const GString& id) const;
  const GTable<GString>& GetSortedTable() const { return mSortedTable; }
  const GPathName& GetFolder() const { return mFolder; }
  bool IsFlushDue() const { return mFlush; }

 private:
  // Both of the above: each definition found, as it is or as the monitors see it.
  static void CollectHotFolderData(GTable<GQXCDataExtended>& out, GTable<GString>& outIDs,
                                   const GTable<GString>* ids, bool monitorView);
  bool AddHotFolderImpl(const GQXCDataExtended& definition, GString& outID);
  void EditHotFolderImpl(const GString& id, const GQXCDataExtended& definition);
  void RemoveHotFolderImpl(const GString& id);
  bool GetFileToProcessImpl(int index, GQXCJobInfo& job);
  bool ReadHotFolderInfoFile();
  void ScanFolder();
  void Load(const GPathName& file, const GString& id);
  void RemoveAll();
  void AddPriority(const GString& id, int32_t priority);
  void RemovePriority(const GString& id, int32_t priority);
  bool TryClass(int& cursor, int count, int offset, GQXCJobInfo& job);
  // Takes the size of the hot folder's definition file as it is now.
  void CountDefinitionBytes(const GString& id);

  GPathName mFolder;
  bool mFlush;
  int mNumLowPriority;
  int mNumNormalPriority;
  int mNumHighPriority;
  // Keyed by the id's UTF-8 bytes; GString keys would work, but the map's order then follows the
  // ids' texts, which makes the list file's order stable.
  std::map<std::string, std::unique_ptr<GQXEHotFolderData>> mHotFolders;
  std::map<std::string, unsigned long long> mDefinitionBytes;
  unsigned long long mDefinitionBytesTotal = 0;
  GTable<GString> mSortedTable;
  int mCursors[3];
  int mCheckCursor;
  int mSizeCheckCursor;
  double mSizeCheckStart;
};

// The engine's collection, or null.
GQXEHotFolders* GetHotFolders();
// Creates the collection on the folder and installs it (the previous one is deleted).
void CreateHotFolders(const GPathName& folder = GPathName());
void DestroyHotFolders();
