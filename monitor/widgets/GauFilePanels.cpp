/*
 * Runs the system's file and folder choosers and converts between the program's path names and the
 * file specifications the choosers use. Each function prepares a start folder or a type filter,
 * runs a panel that returns when the user is done, and then asks the panel what was selected. The
 * output is filled only from a selection the panel can deliver. Both folder choosers share one
 * routine, and the single-type file chooser wraps the general one.
 */
#include "monitor/widgets/GauFilePanels.h"

#include <algorithm>
#include <utility>

#include "base/file/GFileSystem.h"
#include "base/path/GPathName.h"
#include "gui/core/NimUIApplication.h"
#include "gui/dialog/FileFilter.h"
#include "monitor/widgets/GauOpenSavePanel.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "sysframework/core/NimSysConvert.h"
#include "sysframework/file/NoxFileSpec.h"
#include "sysframework/file/NoxSpecialFolders.h"
#include "sysframework/filetype/NoxFileType.h"

namespace {
// The types go into the filter as its own (custom) types rather than into the process-wide type
// registry: a caller's identifiers and descriptions must not change the registry's, and the
// identifier 0 of "All Files" would read as "no filtering" there.
NimSys::NoxFileType MakeType(const std::u16string& description, const std::vector<std::u16string>& extensions) {
  NimSys::NoxFileType type;
  for (const std::u16string& extension : extensions) type.addExtension(extension);
  type.setDescription(description);
  return type;
}

// Where a chooser opens: the nearest existing folder of the start path (a folder not made yet
// opens at the part of it that exists), else the user's documents folder.
bool StartFolder(const GPathName& start, NimSys::NoxFileSpec& folder) {
  // For /a/b/c of which only /a exists, the loop tries c, then b, and opens in /a. An empty or
  // relative path skips the loop and goes straight to the documents folder.
  GPathName candidate = start;
  while (!candidate.IsEmpty() && candidate.IsAbsolute()) {
    if (GFolderExists(candidate)) {
      folder.setPath(GStringToWString(candidate.GetNativePath()).c_str());
      return true;
    }
    const GPathName parent = candidate.GetParent();
    // A root that is its own parent would repeat forever, so an unchanged path ends the search.
    if (parent.GetInternalString() == candidate.GetInternalString()) break;
    candidate = parent;
  }
  return NimSys::getSpecialFolder(folder, NimSys::kNoxDocuments, false);
}

// The path is both the place to start and the result. It is written only after a successful
// choice, so a cancelled chooser leaves the caller's folder in place.
bool RunFolderChooser(GPathName& path, const std::u16string& prompt, bool mayCreate) {
  GauOpenSavePanel panel;
  NimSys::NoxFileSpec start;
  // When not even the documents folder is found, the panel gets a null start and the choice of a
  // place is left to it.
  const bool haveStart = StartFolder(path, start);
  const std::string title = NimSys::WideToNarrowString(prompt);
  if (mayCreate) {
    panel.ChooseOrCreateFolder(title, haveStart ? &start : nullptr, NimUIApplication::Get());
  } else {
    panel.ChooseFolder(title, haveStart ? &start : nullptr, NimUIApplication::Get());
  }
  NimSys::NoxFileSpec chosen;
  // Both conditions must hold: exactly one folder is selected, and the panel can deliver its
  // specification.
  if (panel.GetSelectedCount() != 1 || !panel.GetSelectedFile(0, &chosen)) return false;
  path = GauPathFromFileSpec(chosen);
  return true;
}
}  // namespace

bool GauChooseFolder(GPathName& path, const std::u16string& prompt) { return RunFolderChooser(path, prompt, false); }

bool GauChooseOrCreateFolder(GPathName& path, const std::u16string& prompt) {
  return RunFolderChooser(path, prompt, true);
}

bool GauSaveFilePanel(GPathName& path, const std::u16string& prompt, const std::u16string& defaultName,
                      const GauFileTypeRecord& type) {
  std::u16string name = defaultName;
  // A slash would read as a folder separator in a file name, so "CPU 1/2" is proposed as "CPU
  // 1-2".
  std::replace(name.begin(), name.end(), u'/', u'-');
  // The path is emptied before the panel runs, so the caller can't mistake an old value for the
  // result of a cancelled save.
  path.Clear();
  GauOpenSavePanel panel;
  auto* filter = new FileFilter();
  filter->AddCustomType(MakeType(type.description, {type.extension}));
  // The filter holds a single type, which is selected from the start so that it matches the
  // extension of the proposed name.
  filter->SetSelection(FileFilter::kCustomBase);
  panel.SetFileFilter(filter, true);
  // A default name "log" with the extension "txt" is proposed as "log.txt". The extension is
  // appended even if the default name already ends with it.
  panel.SaveFile(NimSys::WideToNarrowString(prompt), name + u"." + type.extension);
  NimSys::NoxFileSpec chosen;
  if (!panel.HasSelection() || !panel.GetSelectedFile(0, &chosen)) return false;
  path = GauPathFromFileSpec(chosen);
  return true;
}

bool GauOpenFilesPanel(std::vector<GPathName>& paths, const std::u16string& prompt,
                       const std::vector<GauFileTypeRecord>& types, const GPathName& startFolder) {
  // One entry per description, in the order the descriptions first come.
  std::vector<std::pair<std::u16string, std::vector<std::u16string>>> groups;
  // Text/txt, Image/png and Text/log become two entries: Text with txt and log, then Image with
  // png. A vector is searched rather than a map used, because a map would sort the descriptions
  // and lose the caller's order.
  for (const GauFileTypeRecord& record : types) {
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&record](const auto& entry) { return entry.first == record.description; });
    if (group == groups.end()) {
      groups.emplace_back(record.description, std::vector<std::u16string>{record.extension});
    } else {
      group->second.push_back(record.extension);
    }
  }
  auto* filter = new FileFilter();
  for (const auto& group : groups) filter->AddCustomType(MakeType(group.first, group.second));
  std::u16string allFiles = GauLocalizedString(2021);
  if (allFiles.empty()) allFiles = u"All Files";
  // This entry is added last, so it follows the caller's types, and it is the only one when the
  // caller gives none.
  filter->AddCustomType(MakeType(allFiles, {u"*"}));

  GauOpenSavePanel panel;
  panel.SetFileFilter(filter, true);
  panel.SetMultipleSelection(true);
  NimSys::NoxFileSpec start;
  const bool haveStart = StartFolder(startFolder, start);
  panel.OpenFiles(NimSys::WideToNarrowString(prompt), haveStart ? &start : nullptr);
  if (!panel.HasSelection()) return false;
  // The files are added behind whatever the vector already holds. A file whose specification can't
  // be read is skipped, and the function still answers true.
  for (int32_t i = 0; i < panel.GetSelectedCount(); ++i) {
    NimSys::NoxFileSpec chosen;
    if (panel.GetSelectedFile(i, &chosen)) paths.push_back(GauPathFromFileSpec(chosen));
  }
  return true;
}

bool GauOpenFilesPanelOf(std::vector<GPathName>& paths, const std::u16string& prompt, const GauFileTypeRecord* type,
                         const GPathName& startFolder) {
  std::vector<GauFileTypeRecord> types;
  // A null type leaves the list empty, so the chooser offers "All Files" alone.
  if (type != nullptr) types.push_back(*type);
  return GauOpenFilesPanel(paths, prompt, types, startFolder);
}
