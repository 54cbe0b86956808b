#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/dialog/NimUIModalWindow.h"

class FileFilter;
class NimUIFileBrowserImp;
class NimUIModalizableObject;
class NimUIModalizableObjectNotifier;
namespace NimSys {
class NoxFileSpec;
}  // namespace NimSys

// Asks the user for files or folders through the system's chooser: open one or several files,
// save a file, choose a folder (or make one). The caller sets texts and starting places, runs it,
// and reads the chosen files; each run replaces them, and a cancelled chooser leaves none. When a
// blocked object is given (as a rule the application), it is blocked while the chooser runs.
class NimUIFileBrowser : public NimUIModalWindow {
 public:
  explicit NimUIFileBrowser(int32_t modalParameter = 0);
  // Deletes the filter when it owns it.
  ~NimUIFileBrowser() override;

  // The chooser still on screen goes; then as every window.
  bool QueryClose() override;

  // A filter other than the current one replaces it (the old one is deleted when owned).
  void SetFileFilter(FileFilter* filter, bool owned = true);
  FileFilter* GetFileFilter() const { return mFilter; }
  void SetMultipleSelection(bool multiple) { mMultipleSelection = multiple; }
  bool GetMultipleSelection() const { return mMultipleSelection; }
  void SetAskBeforeReplacing(bool ask) { mAskBeforeReplacing = ask; }
  bool GetAskBeforeReplacing() const { return mAskBeforeReplacing; }
  // Where the next chooser starts: a folder, or a file whose folder it shows and whose name it
  // proposes.
  void SetDefaultLocation(const NimSys::NoxFileSpec& location);

  // Each returns once the chooser closed. The prompt becomes the chooser's title.
  void OpenFiles(const std::string& prompt, const NimSys::NoxFileSpec* startFolder,
                 NimUIModalizableObject* blocked = nullptr, NimUIModalizableObjectNotifier* notifyTarget = nullptr);
  void SaveFile(const std::string& prompt, const std::u16string& defaultName, NimUIModalizableObject* blocked = nullptr,
                NimUIModalizableObjectNotifier* notifyTarget = nullptr);
  void ChooseFolder(const std::string& prompt, const NimSys::NoxFileSpec* startFolder,
                    NimUIModalizableObject* blocked = nullptr, NimUIModalizableObjectNotifier* notifyTarget = nullptr);
  void ChooseOrCreateFolder(const std::string& prompt, const NimSys::NoxFileSpec* startFolder,
                            NimUIModalizableObject* blocked = nullptr,
                            NimUIModalizableObjectNotifier* notifyTarget = nullptr);

  int32_t GetSelectedCount() const;
  bool HasSelection() const { return GetSelectedCount() > 0; }
  // False, and the file spec untouched, for an index beyond the last file.
  bool GetSelectedFile(int32_t index, NimSys::NoxFileSpec* spec) const;

 private:
  void RunChooser(int32_t kind, const std::string& prompt, NimUIModalizableObject* blocked,
                  NimUIModalizableObjectNotifier* notifyTarget);

  bool mMultipleSelection;
  bool mAskBeforeReplacing;
  FileFilter* mFilter;
  bool mOwnsFilter;
  // The window's imp, kept under its own interface.
  NimUIFileBrowserImp* mBrowserImp;
};
