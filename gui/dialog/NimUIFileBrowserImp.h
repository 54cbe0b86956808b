#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gui/window/NimUIWindowImp.h"
#include "sysframework/file/NoxFileSpec.h"

class FileFilter;
class NimUIFileBrowser;

// The platform part of a file browser: the system's chooser for files and folders. The browser's
// window has no platform window of its own; the chooser is shown by Run and gone when Run returns.
// This base holds what every platform shares: the settings, the chooser's type list built from
// the filter, the disabling of the other windows while the chooser runs, the recording of the
// chosen type and the extension a typed name gets. A back end only shows its chooser and answers
// the chosen paths and type, or a cancel.
class NimUIFileBrowserImp : public NimUIWindowImp {
 public:
  // Kinds of chooser.
  static constexpr int32_t kOpenFiles = 1;
  static constexpr int32_t kSaveFile = 2;
  static constexpr int32_t kChooseFolder = 3;
  static constexpr int32_t kChooseOrCreateFolder = 4;
  static constexpr int32_t kOpenFilesToo = 5;
  // Flags passed with the kind.
  static constexpr uint32_t kFlagAlways = 0x1;
  static constexpr uint32_t kFlagMultipleSelection = 0x2;
  static constexpr uint32_t kFlagOpening = 0x4;
  static constexpr uint32_t kFlagAskBeforeReplacing = 0x8;

  // One entry of the chooser's type list: the text shown ("Text (*.txt; *.log)") and the
  // patterns that select the files ("*.txt;*.log").
  struct TypeChoice {
    std::u16string display;
    std::u16string patterns;
  };

  // What the chooser is asked to show.
  struct Request {
    int32_t kind = 0;
    // The window the chooser belongs to; null for the application's.
    NimUIWindow* owner = nullptr;
    bool multipleSelection = false;
    // Saving: the chooser asks before an existing file is replaced.
    bool confirmReplacing = false;
    std::u16string title;
    std::u16string initialName;
    std::u16string initialFolder;
    std::vector<TypeChoice> types;
    // The position in types of the filter's current selection, 0 when it is none of them.
    int32_t initialType = 0;
  };

  // What the user did: confirmed with full paths (one folder for the folder kinds) and the
  // position of the chosen type in the request's list (-1 when none), or cancelled.
  struct Answer {
    bool confirmed = false;
    std::vector<std::u16string> paths;
    int32_t typeIndex = -1;
  };

  explicit NimUIFileBrowserImp(NimUIFileBrowser* browser);

  // Shows the chooser of the kind: every enabled framework window is disabled meanwhile and
  // enabled again afterwards; the chosen files replace the results (none when cancelled); the
  // browser is then asked to close. Answers 0.
  int32_t Run(int32_t kind, NimUIWindow* owner, uint32_t flags);
  // The initial name is the file's name when the file spec names one, the initial folder the folder
  // itself or the one that holds the file; both empty for a file spec that names nothing.
  void SetDefaultLocation(const NimSys::NoxFileSpec& spec);
  void SetFileName(const std::u16string& name) { mInitialName = name; }
  void SetFileFilter(FileFilter* filter) { mFilter = filter; }
  const std::vector<NimSys::NoxFileSpec>& GetResults() const { return mResults; }
  // The browser closes: a chooser still on screen goes. Nothing to do once Run returned.
  virtual void CloseChooser() {}

  // The chooser's type list for a filter, one entry per choice id in order.
  static std::vector<TypeChoice> BuildTypeChoices(const FileFilter* filter);
  // A path whose name was typed without an extension gets the first pattern's extension ("report"
  // and "report." become "report.txt" under "*.txt;*.log"); a name with an extension, a pattern
  // that starts with "*" after its "*." and an empty pattern leave the path as it is.
  static std::u16string ApplyTypeExtension(const std::u16string& path, const std::u16string& patterns);

  // The window side: a chooser has no platform window between runs.
  void Create(uint32_t, int32_t, int32_t, int32_t, int32_t) override {}
  void CreateControls() override {}
  void ReleaseWindow() override {}
  NimUIRect GetContentRect() const override { return NimUIRect{}; }
  NimUIRect GetFrameRect() const override { return NimUIRect{}; }
  void SetContentRect(const NimUIRect&) override {}
  void SetFrameRect(const NimUIRect&) override {}
  void Show() override {}
  void Hide() override {}
  bool IsVisible() const override { return false; }
  void Activate() override {}
  void SetTitle(const std::u16string& title) override { mTitle = title; }
  std::u16string GetTitle() const override { return mTitle; }
  void SetModified(bool) override {}
  bool IsActive() const override { return false; }
  void SetEnabled(bool) override {}
  bool IsEnabled() const override { return true; }
  bool ContainsScreenPoint(int32_t, int32_t) const override { return false; }

 protected:
  // Shows the platform's chooser and waits for the user.
  virtual Answer ShowChooser(const Request& request) = 0;

 private:
  void RunFileChooser(Request& request);
  void RunFolderChooser(Request& request);

  NimUIFileBrowser* mBrowser;
  std::u16string mTitle;
  std::u16string mInitialName;
  std::u16string mInitialFolder;
  std::vector<NimSys::NoxFileSpec> mResults;
  // Not owned: the browser owns it.
  FileFilter* mFilter;
};
