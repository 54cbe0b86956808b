/*
 * Moves a hot folder definition, with the files it points at, into a folder and reads it back. On
 * export, CopyHotFolderResources copies the files and puts their relative paths into the rewritten
 * definition; SaveDataExtendedToFolder then needs that definition and the original one, as it
 * finds renamed copies by comparing the two. On import, GetDataExtendedFromFolder reads into local
 * copies, checks that their paths stay below the folder and only then hands them to the caller.
 * What ties export to import is the set of file, group and key names below.
 */
#include "soap/records/GQXCFileManageSupport.h"

#include <ostream>

#include "base/container/GTable.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/encoding/GEncoding.h"
#include "base/error/GException.h"
#include "base/error/GThrowHelpers.h"
#include "base/file/GFileSystem.h"
#include "base/prefs/GDictionaryText.h"
#include "base/stream/GBufferWriter.h"
#include "base/stream/GStringInputStream.h"
#include "base/stream/GTextWriter.h"
#include "base/text/GTextReader.h"
#include "common/hotfolder/GQXCDataExtended.h"
#include "soap/records/GQXCRecordFile.h"

// These names are part of the stored format. Export and import both use them, so changing one cuts
// off folders exported earlier: with another definition file name, for instance, the import would
// answer kNoDefinitionFile.
const char* const GQXCFileManageSupport::kDefinitionFileName = "HFDefinition.txt";
const char* const GQXCFileManageSupport::kMutatorsFolderName = "Mutators";
const char* const GQXCFileManageSupport::kHotFolderKey = "HotFolder";
const char* const GQXCFileManageSupport::kExtraGroup = "ExtraStoredPreferences";
const char* const GQXCFileManageSupport::kRelativePathKey = "RelativePath";
const char* const GQXCFileManageSupport::kOriginalNamesKey = "OriginalNames";

namespace {

using OriginalNames = GQXCFileManageSupport::OriginalNames;
using Record = GQXCColorManagementObject;

constexpr int kColorFolderCount = 4;  // other-objects source and target, image source and target

// The four profiles of a record, gray, RGB, CMYK and Lab, as sources or as targets.
GPathName Record::*const kSources[4] = {&Record::mSourceGray, &Record::mSourceRGB, &Record::mSourceCMYK,
                                         &Record::mSourceLab};
// Must keep the order of kSources, because CopyRecordProfiles pairs the two by index: with shared
// profiles, the CMYK target at 2 takes the CMYK source at 2.
GPathName Record::*const kTargets[4] = {&Record::mTargetGray, &Record::mTargetRGB, &Record::mTargetCMYK,
                                         &Record::mTargetLab};

void ReportCopyFailure(const char* what, const GException& e) {
  GQXCDebugStream::Get() << "GQXCFileManageSupport: unable to copy " << what << ": \"" << e << "\"." << std::endl;
}

// Saving and loading both build the key here, so the two cannot drift apart.
GBuffer RelativePathKey(int folderType) {
  GBuffer key(GQXCFileManageSupport::kRelativePathKey);
  key += GBuffer(folderType);
  return key;
}

// The upper bound of 21 is repeated in the loops of the save and the load; a new folder type
// beyond it has to be added in all three places.
bool IsFolderType(int folderType) {
  return folderType >= 0 && folderType <= 21 && folderType != GQXCDataBasic::kNoFolderType;
}

// Copies one profile slot into the colour folder; the slot then holds the copy's path relative to
// the export folder. A slot that cannot be copied is emptied: its path would name a file of the
// exporting machine.
int CopyProfile(const GPathName& exportFolder, const GPathName& folder, const GPathName& profile, GPathName& slot) {
  // Cleared first, so that each way out without a copy leaves the slot empty. The profile must
  // therefore not be the same object as the slot; the callers read from the exported record and
  // write to the rewritten one.
  slot.Clear();
  // A profile that was not set is no failure and sets no bit.
  if (profile.IsEmpty()) return 0;
  try {
    GPathName copy;
    GQXCFileManageSupport::CopyFileIntoFolder(profile, folder, copy);
    slot = copy.MakeRelative(exportFolder);
    return 0;
  } catch (const GException& e) {
    ReportCopyFailure("colour space", e);
    return GQXCFileManageSupport::kColorProfileNotCopied;
  }
}

// Copies the profiles of one colour record; an empty folder name means the record's profiles are
// not exported and its paths are emptied.
int CopyRecordProfiles(const GPathName& exportFolder, const Record& exported, Record& rewritten,
                       const GString& sourceFolder, const GString& targetFolder) {
  // Bits are gathered rather than returned at once, so one profile that fails does not keep the
  // others from being copied.
  int bits = 0;
  for (int i = 0; i < 4; ++i) {
    if (sourceFolder.IsEmpty()) {
      (rewritten.*kSources[i]).Clear();
    } else {
      bits |= CopyProfile(exportFolder, GPathName(exportFolder, sourceFolder), exported.*kSources[i],
                          rewritten.*kSources[i]);
    }
  }
  // Runs after the source loop because shared targets take over the source paths that loop has
  // just written.
  for (int i = 0; i < 4; ++i) {
    // Asked before the target folder, which the caller leaves empty for shared profiles; in the
    // other order these targets would be cleared. The target then names the same copy as its
    // source and no second file is made.
    if (exported.mSameAsSource) {
      rewritten.*kTargets[i] = rewritten.*kSources[i];
    } else if (targetFolder.IsEmpty()) {
      (rewritten.*kTargets[i]).Clear();
    } else {
      bits |= CopyProfile(exportFolder, GPathName(exportFolder, targetFolder), exported.*kTargets[i],
                          rewritten.*kTargets[i]);
    }
  }
  return bits;
}

// Records a copy only when its name changed: "Mutators/a 1.cal" made from "a.cal" gives that path
// with the value "a.cal". An empty rewritten path means there is no copy to name.
void InsertIfRenamed(OriginalNames& names, const GPathName& rewritten, const GPathName& exported) {
  if (rewritten.IsEmpty()) return;
  GString before = exported.GetLeafName();
  if (rewritten.GetLeafName() != before) names.Insert(rewritten, before);
}

void BuildOriginalNames(const GQXCDataExtended& rewritten, const GQXCDataExtended& exported, OriginalNames& names) {
  names.RemoveAll();
  InsertIfRenamed(names, rewritten.GetPdfProfile(), exported.GetPdfProfile());
  const GTable<GPathName>& lists = rewritten.GetActionLists();
  const GTable<GPathName>& exportedLists = exported.GetActionLists();
  // A list whose copy failed is missing from the rewritten table; positions no longer match then.
  if (lists.Count() == exportedLists.Count()) {
    for (int i = 0; i < lists.Count(); ++i) InsertIfRenamed(names, lists[i], exportedLists[i]);
  }
  const GQXCColorManagementSettings& colours = rewritten.GetColorManagementSettings();
  const GQXCColorManagementSettings& exportedColours = exported.GetColorManagementSettings();
  for (int i = 0; i < GQXCColorManagementSettings::kProfileCount; ++i) {
    InsertIfRenamed(names, colours.GetProfileByIndex(i, true), exportedColours.GetProfileByIndex(i, true));
  }
}

// Callback for GReadDictionaryBlock. The target must be the OriginalNames map that ReadDictionary
// passes along, since the cast is unchecked.
void StoreName(void* target, const GString& key, const GString& value) {
  static_cast<OriginalNames*>(target)->Insert(GPathName(key), value);
}

// A plain file name: no folder part, and not one of the names that step up or stay.
bool IsPlainFileName(const GString& name) {
  GString copy = name;
  return !copy.IsEmpty() && copy.FindChar(u'/') < 0 && copy != GString(".") && copy != GString("..");
}

// Every path of an imported definition that the export made relative to its folder.
bool ResourcesStayInside(const GQXCDataExtended& definition) {
  // An empty path passes here, as it stands for a resource that is not set. The action lists below
  // are tested without this allowance, so an empty entry among them is refused.
  auto inside = [](const GPathName& path) {
    return path.IsEmpty() || GQXCFileManageSupport::IsContainedRelativePath(path);
  };
  if (!inside(definition.GetPdfProfile()) || !inside(definition.GetPdfReportLayoutPath())) return false;
  for (const GPathName& list : definition.GetActionLists()) {
    if (!GQXCFileManageSupport::IsContainedRelativePath(list)) return false;
  }
  // Without its own colour settings a hot folder keeps the machine's profiles, which the export
  // stores unchanged (absolute); a relative profile path is always resolved in the export folder.
  const GQXCColorManagementSettings& colours = definition.GetColorManagementSettings();
  bool own = definition.GetOverrideGeneralColorSettings();
  for (int i = 0; i < GQXCColorManagementSettings::kProfileCount; ++i) {
    const GPathName& profile = colours.GetProfileByIndex(i, false);
    // Only the absolute paths of a definition without its own colour settings are let through. A
    // relative one such as "../x.icc" is still checked, and with own settings an absolute path is
    // refused.
    if (!own && profile.IsAbsolute()) continue;
    if (!inside(profile)) return false;
  }
  return true;
}

// Both halves of an entry are checked: the key has to stay below the export folder, and the value
// has to be a bare name, so "sub/a.cal" is refused as a value.
bool NamesStayInside(const OriginalNames& names) {
  GHashTableIterator<GPathName, GString> it(names);
  while (it.Next()) {
    if (!GQXCFileManageSupport::IsContainedRelativePath(it.Key()) || !IsPlainFileName(it.Value())) return false;
  }
  return true;
}

}  // namespace

// Works in the order PDF profile, action lists, colour profiles, report layout. Each of the first
// three catches its own copy failures and adds a result bit, so a failure in one does not stop the
// next.
int GQXCFileManageSupport::CopyHotFolderResources(const GPathName& exportFolder, const GQXCDataExtended& exported,
                                                  bool copyColorProfiles, GQXCDataExtended& rewritten) {
  int bits = 0;
  GPathName mutators(exportFolder, GString(kMutatorsFolderName));
  GCreateFolder(mutators);

  if (!exported.GetPdfProfile().IsEmpty()) {
    try {
      GPathName copy;
      // The PDF profile goes into the folder before the lists, so a list with the same file name
      // is the one that gets a number.
      GCopyFileInto(exported.GetPdfProfile(), mutators, copy, false);
      rewritten.SetPdfProfile(copy.MakeRelative(exportFolder));
    } catch (const GException& e) {
      ReportCopyFailure("qpp", e);
      rewritten.ClearPdfProfile();
      bits |= kPdfProfileNotCopied;
    }
  }

  // Built anew instead of edited in place: of three lists with one failure, two are stored.
  // BuildOriginalNames relies on the shorter count to notice this.
  GTable<GPathName> lists;
  for (const GPathName& list : exported.GetActionLists()) {
    try {
      GPathName copy;
      CopyFileIntoFolder(list, mutators, copy);
      lists.Append(copy.MakeRelative(exportFolder));
    } catch (const GException& e) {
      ReportCopyFailure("cal", e);
      bits |= kActionListNotCopied;
    }
  }
  rewritten.SetActionLists(lists);

  // When colour profiles are not copied, the rewritten definition keeps its profile paths as they
  // are. The import accepts absolute ones only if the definition does not override the general
  // colour settings.
  if (copyColorProfiles) {
    try {
      const GQXCColorManagementSettings& colours = exported.GetColorManagementSettings();
      const Record& image = colours.GetImageData();
      const Record& other = colours.GetOtherData();
      // A name left empty tells CopyRecordProfiles to clear those paths. With kAllObjectsSame the
      // image names stay empty, so the image record loses its paths; a disabled record loses its
      // own in the same way.
      GString otherSource, otherTarget, imageSource, imageTarget;
      if (colours.GetObjectType() == GQXCColorManagementSettings::kAllObjectsSame) {
        if (other.mEnabled) {
          otherSource = "CMSource";
          if (!other.mSameAsSource) otherTarget = "CMTarget";
        }
      } else if (colours.GetObjectType() == GQXCColorManagementSettings::kImageOtherObjects) {
        if (image.mEnabled) {
          imageSource = "CMSourceImg";
          if (!image.mSameAsSource) imageTarget = "CMTargetImg";
        }
        if (other.mEnabled) {
          otherSource = "CMSourceNonImg";
          if (!other.mSameAsSource) otherTarget = "CMTargetNonImg";
        }
      }
      const GString* folders[kColorFolderCount] = {&otherSource, &otherTarget, &imageSource, &imageTarget};
      for (const GString* folder : folders) {
        // All needed folders are made before the first profile is copied. A failure here goes to
        // the outer catch, as CopyProfile deals only with its own copies.
        if (!folder->IsEmpty()) GCreateFolder(GPathName(exportFolder, *folder));
      }
      // The changes are made on a copy and set in one go, so an exception halfway does not leave
      // the rewritten definition with a mix of old and new paths.
      GQXCColorManagementSettings copied = rewritten.GetColorManagementSettings();
      bits |= CopyRecordProfiles(exportFolder, other, copied.GetOtherData(), otherSource, otherTarget);
      bits |= CopyRecordProfiles(exportFolder, image, copied.GetImageData(), imageSource, imageTarget);
      rewritten.SetColorManagementSettings(copied);
    } catch (const GException& e) {
      ReportCopyFailure("colour space", e);
      bits |= kColorProfileNotCopied;
      // Empties every profile slot, including those already copied, so that no path of the
      // exporting machine is left behind.
      GQXCColorManagementSettings cleared = rewritten.GetColorManagementSettings();
      for (int i = 0; i < GQXCColorManagementSettings::kProfileCount; ++i) cleared.SetProfileByIndex(i, GPathName());
      rewritten.SetColorManagementSettings(cleared);
    }
  }

  // The layout file itself stays behind; the import finds it again by its folder's and its name.
  const GPathName& layout = exported.GetPdfReportLayoutPath();
  if (!layout.IsEmpty()) {
    GString folderName = layout.GetParent().GetLeafName();
    // A layout at "/Layouts/Basic/x.lay" is stored as "Basic/x.lay"; with no folder name above it,
    // only the file name is kept.
    GString name = folderName.IsEmpty() ? layout.GetLeafName() : GStringConcat(folderName, GStringConcat("/", layout.GetLeafName()));
    rewritten.SetPdfReportLayoutPath(GPathName(name));
  }
  return bits;
}

int GQXCFileManageSupport::SaveDataExtendedToFolder(const GPathName& exportFolder, const GQXCDataExtended& rewritten,
                                                    const GQXCDataExtended& exported) {
  try {
    GQXCRecordFile file(GPathName(exportFolder, GString(kDefinitionFileName)));
    file.WriteDataExtended(GBuffer(kHotFolderKey), rewritten);
    GBuffer group(kExtraGroup);
    for (int type = 0; type <= 21; ++type) {
      if (!IsFolderType(type) || !rewritten.IsFolderPathRelative(type)) continue;
      // Has its own try so that one folder outside the base folder skips its key without ending
      // the whole save.
      try {
        GPathName relative = rewritten.GetFolderPath(type).MakeRelative(rewritten.GetBaseFolderPath());
        file.SetValue(group, RelativePathKey(type), relative.GetInternalString());
      } catch (const GException&) {
        // A folder that is not below the base folder keeps the path the definition holds.
      }
    }
    OriginalNames names;
    // The map is worked out here from the two definitions, so exported must still hold the paths
    // from before the copying.
    BuildOriginalNames(rewritten, exported, names);
    GString text;
    WriteDictionary(names, text);
    file.SetValue(group, GBuffer(kOriginalNamesKey), text);
    file.WriteVersion();
    return kOk;
  } catch (const GException& e) {
    GQXCDebugStream::Get() << "GQXCFileManageSupport::SaveDataExtendedToFolder Error during creation of hotfolder "
                              "definition: \""
                           << e << std::endl;
    return kFailed;
  }
}

int GQXCFileManageSupport::GetDataExtendedFromFolder(const GPathName& exportFolder, GQXCDataExtended& definition,
                                                     OriginalNames& originalNames) {
  GPathName path(exportFolder, GString(kDefinitionFileName));
  if (!GSafeFileExists(path)) return kNoDefinitionFile;
  try {
    GQXCRecordFile file(path);
    // Read into copies: an export that cannot be read completely must leave the caller's
    // definition and names as they were.
    GQXCDataExtended read(definition);
    GBuffer hotFolderKey(kHotFolderKey);
    // Without a stored record the definition keeps the caller's contents, whose paths are not the
    // export's to check.
    bool stored = file.HasRecord(hotFolderKey);
    // No stored record counts as loaded, whereas a record that cannot be read stops the steps
    // below and ends in kImportFailed.
    bool loaded = !stored || file.ReadDataExtended(hotFolderKey, read);
    GBuffer group(kExtraGroup);
    for (int type = 0; loaded && type <= 21; ++type) {
      if (!IsFolderType(type) || !read.IsFolderPathRelative(type)) continue;
      GBuffer key = RelativePathKey(type);
      // Without a stored key the folder keeps the path the definition gave it.
      if (file.Contains(group, key)) read.SetFolderPath(type, GPathName(file.GetValue(group, key)));
    }
    OriginalNames names;
    GBuffer namesKey(kOriginalNamesKey);
    if (loaded && file.Contains(group, namesKey)) ReadDictionaryText(file.GetValue(group, namesKey), names);
    // The caller's objects are assigned only after all checks have passed. A failed check and an
    // exception both end at the log line below.
    if (loaded && (!stored || ResourcesStayInside(read)) && NamesStayInside(names)) {
      definition = read;
      originalNames = names;
      return kOk;
    }
  } catch (const GException&) {
  }
  GQXCDebugStream::Get() << "GQXCFileManageSupport::GetDataExtendedFromFolder: Failed to import from hotfolder "
                         << exportFolder << std::endl;
  return kImportFailed;
}

bool GQXCFileManageSupport::MakeUniqueFileName(const GPathName& folder, GString& fileName) {
  GPathName candidate(folder, fileName);
  // A folder of that name blocks it just as a file does, so both are asked for.
  if (!GFileExists(candidate) && !GFolderExists(candidate)) return false;
  GString base = candidate.GetBaseName();
  // The number is put on the first base name each time, giving "a 1.icc" and then "a 2.icc" rather
  // than "a 1 2.icc".
  for (int n = 1;; ++n) {
    candidate.SetBaseName(GStringConcat(base, GStringConcat(" ", GString(n))));
    if (!GFileExists(candidate) && !GFolderExists(candidate)) break;
  }
  fileName = candidate.GetLeafName();
  return true;
}

void GQXCFileManageSupport::CopyFileIntoFolder(const GPathName& file, const GPathName& folder, GPathName& out) {
  ThrowIfRelativePath(file);
  ThrowIfRelativePath(folder);
  GString name = file.GetLeafName();
  // A changed name needs the full target path spelled out, while an unchanged one lets the copy
  // keep its own. In the first case out is set before the copy, so after an exception it must not
  // be used.
  if (MakeUniqueFileName(folder, name)) {
    out = GPathName(folder, name);
    GCopyFile(file, out, false);
  } else {
    GCopyFileInto(file, folder, out, false);
  }
}

void GQXCFileManageSupport::WriteDictionary(const OriginalNames& names, GString& out) {
  GBuffer text;
  {
    // The inner block ends the lives of both writers before the text is read, so nothing they may
    // still hold back is missed.
    GBufferWriter textOut(text);
    GTextWriter writer(&textOut, GEncoding::GetUTF8());
    GWriteDictionaryBegin(writer);
    GHashTableIterator<GPathName, GString> it(names);
    while (it.Next()) GWriteDictionaryEntry(writer, it.Key().GetInternalString(), it.Value());
    GWriteDictionaryEnd(writer);
  }
  // An empty buffer is replaced by "" so that its data pointer is not used.
  out = GString::FromUTF8(text.Length() == 0 ? "" : text.Data(), text.Length());
}

bool GQXCFileManageSupport::ReadDictionary(GTextReader& reader, OriginalNames& names) {
  names.RemoveAll();
  return GReadDictionaryBlock(reader, StoreName, &names);
}

bool GQXCFileManageSupport::ReadDictionaryText(const GString& text, OriginalNames& names) {
  GBuffer units;
  // The text is turned into bytes in the same encoding the reader is given below; the two must be
  // changed together.
  text.ConvertTo(units, GEncoding::GetUnicode());
  GStringInputStream input(units);
  GTextReader reader(&input, GEncoding::GetUnicode());
  return ReadDictionary(reader, names);
}

bool GQXCFileManageSupport::IsContainedRelativePath(const GPathName& path) {
  if (path.IsEmpty() || path.IsAbsolute()) return false;
  GString text = path.GetInternalString();
  int start = 0;
  int length = text.UnitLength();
  // Walks the parts between slashes. For "a/../b" the first part is 0 to 1 and the second 2 to 4,
  // two dots, which gives false. Names such as "..." or "a..b" pass, as only a part of exactly two
  // dots is refused. A start equal to the length is an empty last part and ends the loop.
  while (start <= length) {
    int slash = text.FindChar(u'/', start);
    int end = slash < 0 ? length : slash;
    if (end - start == 2 && text.UnitAt(start) == u'.' && text.UnitAt(start + 1) == u'.') return false;
    start = end + 1;
  }
  return true;
}
