/*
 * Turns a request for files or a folder into one run of the imp's chooser. The public methods
 * store a starting place or name in the imp, then RunChooser blocks the given object, sets the
 * title and packs the settings into flags. The results stay in the imp, where GetSelectedCount and
 * GetSelectedFile read them. Browser and imp point to the same filter, so both pointers have to
 * change together. A back end must be installed first, as the constructor takes its imp from the
 * factory.
 */
#include "gui/dialog/NimUIFileBrowser.h"

#include "gui/dialog/FileFilter.h"
#include "gui/dialog/NimUIDialogImpFactory.h"
#include "gui/dialog/NimUIFileBrowserImp.h"
#include "sysframework/core/NimSysConvert.h"
#include "sysframework/file/NoxFileSpec.h"

// The window base owns the imp; the browser keeps it under its own interface as well.
NimUIFileBrowser::NimUIFileBrowser(int32_t modalParameter)
    : NimUIModalWindow(modalParameter, NimUIDialogImpFactory::Get()->CreateFileBrowserImp(this)),
      mMultipleSelection(false),
      mAskBeforeReplacing(true),
      mFilter(nullptr),
      mOwnsFilter(true),
      mBrowserImp(static_cast<NimUIFileBrowserImp*>(GetImp())) {}

NimUIFileBrowser::~NimUIFileBrowser() {
  if (mOwnsFilter) delete mFilter;
  mFilter = nullptr;
  // The window base still holds the imp until its own destructor runs after this body, so the imp
  // must not keep a pointer to a deleted filter.
  mBrowserImp->SetFileFilter(nullptr);
}

bool NimUIFileBrowser::QueryClose() {
  mBrowserImp->CloseChooser();
  return NimUIModalWindow::QueryClose();
}

void NimUIFileBrowser::SetFileFilter(FileFilter* filter, bool owned) {
  // Setting the same filter again changes just its ownership; going on would delete the filter
  // that is to be kept.
  if (filter == mFilter) {
    mOwnsFilter = owned;
    return;
  }
  if (mOwnsFilter) delete mFilter;
  mFilter = filter;
  mOwnsFilter = owned;
  mBrowserImp->SetFileFilter(filter);
}

void NimUIFileBrowser::SetDefaultLocation(const NimSys::NoxFileSpec& location) {
  mBrowserImp->SetDefaultLocation(location);
}

void NimUIFileBrowser::RunChooser(int32_t kind, const std::string& prompt, NimUIModalizableObject* blocked,
                                  NimUIModalizableObjectNotifier* notifyTarget) {
  if (blocked != nullptr) blocked->BeginModal(this, notifyTarget);
  SetTitle(NimSys::NarrowToWString(prompt));
  // Opening with multiple selection gives 0x1 | 0x2 | 0x4 = 0x7; saving one file with the replace
  // question gives 0x1 | 0x8 = 0x9.
  uint32_t flags = NimUIFileBrowserImp::kFlagAlways;
  if (mMultipleSelection) flags |= NimUIFileBrowserImp::kFlagMultipleSelection;
  if (kind == NimUIFileBrowserImp::kOpenFiles) flags |= NimUIFileBrowserImp::kFlagOpening;
  if (kind == NimUIFileBrowserImp::kSaveFile && mAskBeforeReplacing) {
    flags |= NimUIFileBrowserImp::kFlagAskBeforeReplacing;
  }
  mBrowserImp->Run(kind, GetModalOwner(), flags);
}

void NimUIFileBrowser::OpenFiles(const std::string& prompt, const NimSys::NoxFileSpec* startFolder,
                                 NimUIModalizableObject* blocked, NimUIModalizableObjectNotifier* notifyTarget) {
  // Null keeps the folder and name left by an earlier SetDefaultLocation.
  if (startFolder != nullptr) mBrowserImp->SetDefaultLocation(*startFolder);
  RunChooser(NimUIFileBrowserImp::kOpenFiles, prompt, blocked, notifyTarget);
}

void NimUIFileBrowser::SaveFile(const std::string& prompt, const std::u16string& defaultName,
                                NimUIModalizableObject* blocked, NimUIModalizableObjectNotifier* notifyTarget) {
  // Replaces the proposed name alone, so a folder set through SetDefaultLocation still applies; an
  // empty name clears the proposal.
  mBrowserImp->SetFileName(defaultName);
  RunChooser(NimUIFileBrowserImp::kSaveFile, prompt, blocked, notifyTarget);
}

void NimUIFileBrowser::ChooseFolder(const std::string& prompt, const NimSys::NoxFileSpec* startFolder,
                                    NimUIModalizableObject* blocked, NimUIModalizableObjectNotifier* notifyTarget) {
  if (startFolder != nullptr) mBrowserImp->SetDefaultLocation(*startFolder);
  RunChooser(NimUIFileBrowserImp::kChooseFolder, prompt, blocked, notifyTarget);
}

void NimUIFileBrowser::ChooseOrCreateFolder(const std::string& prompt, const NimSys::NoxFileSpec* startFolder,
                                            NimUIModalizableObject* blocked,
                                            NimUIModalizableObjectNotifier* notifyTarget) {
  if (startFolder != nullptr) mBrowserImp->SetDefaultLocation(*startFolder);
  RunChooser(NimUIFileBrowserImp::kChooseOrCreateFolder, prompt, blocked, notifyTarget);
}

int32_t NimUIFileBrowser::GetSelectedCount() const { return static_cast<int32_t>(mBrowserImp->GetResults().size()); }

bool NimUIFileBrowser::GetSelectedFile(int32_t index, NimSys::NoxFileSpec* spec) const {
  const auto& results = mBrowserImp->GetResults();
  // The negative test comes before the cast, which would turn -1 into a huge index. After a
  // cancelled run even index 0 fails.
  if (spec == nullptr || index < 0 || static_cast<size_t>(index) >= results.size()) return false;
  *spec = results[static_cast<size_t>(index)];
  return true;
}
