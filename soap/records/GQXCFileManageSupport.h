#pragma once

#include "base/container/GHashTable.h"
#include "base/path/GPathName.h"
#include "base/string/GString.h"

class GQXCDataExtended;
class GTextReader;

// Export of one hot folder definition into a self-contained folder and import back from such a
// folder. The export copies the PDF profile and the action lists into "Mutators" and, when the hot
// folder has its own colour settings, its ICC profiles into "CMSource"/"CMTarget" (with "Img" and
// "NonImg" when images are treated apart), rewrites those paths relative to the export folder and
// stores the definition in the record file "HFDefinition.txt", with the relative output folders
// and the earlier names of copies that had to be renamed. Zip archives and the resolution of the
// relative paths after an import belong to the monitor.
class GQXCFileManageSupport {
 public:
  // Rewritten path of a copied resource -> the file name the resource had before the copy.
  using OriginalNames = GHashTable<GPathName, GString>;

  // Result bits of CopyHotFolderResources.
  static constexpr int kActionListNotCopied = 0x08;
  static constexpr int kPdfProfileNotCopied = 0x10;
  static constexpr int kColorProfileNotCopied = 0x20;

  // Results of GetDataExtendedFromFolder (SaveDataExtendedToFolder gives 0 or kFailed).
  static constexpr int kOk = 0;
  static constexpr int kFailed = 1;
  static constexpr int kNoDefinitionFile = 2;
  static constexpr int kImportFailed = 4;

  static const char* const kDefinitionFileName;  // "HFDefinition.txt"
  static const char* const kMutatorsFolderName;  // "Mutators"
  static const char* const kHotFolderKey;         // "HotFolder"
  static const char* const kExtraGroup;           // "ExtraStoredPreferences"
  static const char* const kRelativePathKey;      // "RelativePath", followed by the folder type
  static const char* const kOriginalNamesKey;     // "OriginalNames"

  // Copies the resources of the exported definition into the export folder (absolute) and sets
  // their relative paths in rewritten, a copy of the exported definition. Copy failures are only
  // reported by the result bits: the resource's path is then left out (action lists) or emptied,
  // so that an export never points outside itself. A failure to create "Mutators" raises.
  static int CopyHotFolderResources(const GPathName& exportFolder, const GQXCDataExtended& exported,
                                    bool copyColorProfiles, GQXCDataExtended& rewritten);
  // Writes "HFDefinition.txt" into the export folder: 0, or 1 when a GException stopped it.
  static int SaveDataExtendedToFolder(const GPathName& exportFolder, const GQXCDataExtended& rewritten,
                                      const GQXCDataExtended& exported);
  // Reads an export folder: 0 with the definition and the map filled; 2 when the folder holds no
  // "HFDefinition.txt"; 4 when the definition cannot be read, or names a resource outside the
  // export folder (an absolute path or one that climbs out with ".."), or a GException stopped
  // it. Only a result of 0 touches the definition and the map. The resource paths stay relative to
  // the export folder.
  static int GetDataExtendedFromFolder(const GPathName& exportFolder, GQXCDataExtended& definition,
                                       OriginalNames& originalNames);

  // Leaves the name when nothing of that name is in the folder; otherwise appends " 1", " 2", ...
  // to its base name (the extension kept) until the name is free, and returns true.
  static bool MakeUniqueFileName(const GPathName& folder, GString& fileName);
  // Copies the file into the folder under a unique name; both paths must be absolute. out receives
  // the copy's path. Never replaces an existing file.
  static void CopyFileIntoFolder(const GPathName& file, const GPathName& folder, GPathName& out);

  // The dictionary text "#BEGINDICT", one quoted key and quoted value per line, "#ENDDICT".
  static void WriteDictionary(const OriginalNames& names, GString& out);
  // Empties the map and reads one dictionary block; false for a malformed block (the entries read
  // before stay).
  static bool ReadDictionary(GTextReader& reader, OriginalNames& names);
  static bool ReadDictionaryText(const GString& text, OriginalNames& names);

  // True for a path that names something inside the folder it is relative to: not empty, not
  // absolute, no ".." component.
  static bool IsContainedRelativePath(const GPathName& path);
};
