/*
 * Runs one chooser from request to recorded result, independent of the platform. Run disables the
 * other windows, fills a Request from the stored title, name and folder, and hands it to the file
 * or folder path, which calls the back end's ShowChooser and replaces mResults. Then it enables
 * the windows again and asks the browser to close. Type choices are matched by position: the index
 * in the request's list is also the index in the filter's choice ids, in both directions.
 */
#include "gui/dialog/NimUIFileBrowserImp.h"

#include <algorithm>

#include "gui/dialog/FileFilter.h"
#include "gui/dialog/NimUIFileBrowser.h"
#include "gui/window/NimUIWindow.h"
#include "gui/window/NimUIWindowList.h"
#include "sysframework/filetype/NoxFileType.h"

namespace {
// The extensions txt and log with the separator "; " give "*.txt; *.log"; no extensions give an
// empty text.
std::u16string JoinPatterns(const std::vector<std::u16string>& extensions, const std::u16string& separator) {
  std::u16string joined;
  for (size_t index = 0; index < extensions.size(); ++index) {
    if (index > 0) joined += separator;
    joined += u"*." + extensions[index];
  }
  return joined;
}
}  // namespace

NimUIFileBrowserImp::NimUIFileBrowserImp(NimUIFileBrowser* browser)
    : NimUIWindowImp(browser), mBrowser(browser), mFilter(nullptr) {}

void NimUIFileBrowserImp::SetDefaultLocation(const NimSys::NoxFileSpec& spec) {
  NimSys::NoxFileSpec location(spec);
  // Both texts are cleared first, so an invalid location also removes what an earlier one left.
  mInitialName.clear();
  mInitialFolder.clear();
  if (!location.isValid()) return;
  // Asking whether it is a folder moves a folder's name into its folder text.
  const bool folder = location.isFolder();
  mInitialFolder = location.getParentText();
  if (!folder) mInitialName = location.getNameText();
}

std::vector<NimUIFileBrowserImp::TypeChoice> NimUIFileBrowserImp::BuildTypeChoices(const FileFilter* filter) {
  std::vector<TypeChoice> choices;
  if (filter == nullptr) return choices;
  for (uint32_t id : filter->GetChoiceIds()) {
    const NimSys::NoxFileType* type = filter->FindChoiceType(id);
    TypeChoice choice;
    if (type != nullptr) {
      const std::u16string shown = JoinPatterns(type->extensions, u"; ");
      if (type->description.empty()) {
        choice.display = shown;
      } else if (type->extensions.empty()) {
        choice.display = type->description;
      } else {
        choice.display = type->description + u" (" + shown + u")";
      }
      choice.patterns = JoinPatterns(type->extensions, u";");
    }
    // A choice without a type still gets an empty entry; skipping it would shift later positions
    // away from the filter's ids.
    choices.push_back(choice);
  }
  return choices;
}

std::u16string NimUIFileBrowserImp::ApplyTypeExtension(const std::u16string& path, const std::u16string& patterns) {
  const size_t slash = path.rfind(u'/');
  const size_t nameStart = slash == std::u16string::npos ? 0 : slash + 1;
  const size_t dot = path.rfind(u'.');
  // The last dot counts only inside the name and with text after it. In "/docs/v1.2/report" the
  // name starts at 11 and the dot is at 8, so the name has no extension; "report." has none
  // either, while ".profile" counts as having one.
  const bool typedExtension = dot != std::u16string::npos && dot >= nameStart && dot + 1 < path.size();
  if (typedExtension || nameStart >= path.size()) return path;
  // Without a semicolon find gives npos and substr takes the whole text, so a single pattern works
  // as well.
  std::u16string extension = patterns.substr(0, patterns.find(u';'));
  const size_t wildcard = extension.find(u"*.");
  if (wildcard != std::u16string::npos) extension.erase(wildcard, 2);
  // Without a pattern the name stays as typed rather than gaining a lone ".".
  if (extension.empty() || extension.front() == u'*') return path;
  std::u16string completed = path;
  // "report." already ends in its dot and gets just "txt". The name is not empty here, so back()
  // is valid.
  if (completed.back() != u'.') completed += u'.';
  return completed + extension;
}

int32_t NimUIFileBrowserImp::Run(int32_t kind, NimUIWindow* owner, uint32_t flags) {
  std::vector<NimUIWindow*> disabled;
  for (NimUIWindow* window : NimUIWindowList::GetWindows()) {
    NimUIWindowImp* imp = window->GetImp();
    // A window that was already disabled stays out of the list, so it is not enabled by mistake
    // afterwards.
    if (imp == nullptr || imp == this || !imp->IsEnabled()) continue;
    imp->SetEnabled(false);
    disabled.push_back(window);
  }
  Request request;
  request.kind = kind;
  request.owner = owner;
  request.multipleSelection = (flags & kFlagMultipleSelection) != 0;
  // The replace question applies to saving alone, even if the flag comes with another kind.
  request.confirmReplacing = kind == kSaveFile && (flags & kFlagAskBeforeReplacing) != 0;
  request.title = mTitle;
  request.initialName = mInitialName;
  request.initialFolder = mInitialFolder;
  bool shown = true;
  if (kind == kOpenFiles || kind == kOpenFilesToo || kind == kSaveFile) {
    RunFileChooser(request);
  } else if (kind == kChooseFolder || kind == kChooseOrCreateFolder) {
    RunFolderChooser(request);
  } else {
    // An unknown kind shows nothing, keeps the earlier results and does not close the browser.
    shown = false;
  }
  // A window may have gone while the chooser ran.
  for (NimUIWindow* window : disabled) {
    // Contains must be asked first: it takes just the pointer, while GetImp on a deleted window
    // would read freed memory.
    if (NimUIWindowList::Contains(window) && window->GetImp() != nullptr) window->GetImp()->SetEnabled(true);
  }
  if (shown) mBrowser->AttemptClose();
  return 0;
}

void NimUIFileBrowserImp::RunFileChooser(Request& request) {
  request.types = BuildTypeChoices(mFilter);
  if (mFilter != nullptr) {
    const std::vector<uint32_t> choices = mFilter->GetChoiceIds();
    // The selection is an id, the chooser wants a position: with ids 10, 20, 30 and selection 20
    // initialType becomes 1. An unknown id leaves 0.
    auto current = std::find(choices.begin(), choices.end(), mFilter->GetSelection());
    if (current != choices.end()) request.initialType = static_cast<int32_t>(current - choices.begin());
  }
  const Answer answer = ShowChooser(request);
  mResults.clear();
  if (!answer.confirmed || answer.paths.empty()) return;
  // The types are empty without a filter and typeIndex is -1 when none was chosen; the range test
  // keeps both lookups below inside their lists.
  const bool typeChosen =
      mFilter != nullptr && answer.typeIndex >= 0 && static_cast<size_t>(answer.typeIndex) < request.types.size();
  // The ids are fetched again, so the filter must still offer the same choices in the same order
  // as when the types were built.
  if (typeChosen) mFilter->SetSelection(mFilter->GetChoiceIds()[static_cast<size_t>(answer.typeIndex)]);
  // Several files are recorded exactly as answered; only the single path below can gain an
  // extension.
  if (request.multipleSelection) {
    for (const std::u16string& path : answer.paths) mResults.emplace_back(path.c_str());
    return;
  }
  std::u16string path = answer.paths.front();
  if (typeChosen) path = ApplyTypeExtension(path, request.types[static_cast<size_t>(answer.typeIndex)].patterns);
  mResults.emplace_back(path.c_str());
}

void NimUIFileBrowserImp::RunFolderChooser(Request& request) {
  const Answer answer = ShowChooser(request);
  mResults.clear();
  // A confirmed but empty path counts as no choice, so HasSelection stays false.
  if (answer.confirmed && !answer.paths.empty() && !answer.paths.front().empty()) {
    mResults.emplace_back(answer.paths.front().c_str());
  }
}
