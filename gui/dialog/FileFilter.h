#pragma once

#include <cstdint>
#include <vector>

#include "sysframework/filetype/NoxFileType.h"

namespace NimSys {
class NoxFileSpec;
}  // namespace NimSys

// Restricts the files a file browser offers to types of the file-type registry and to types of
// its own (custom types, which it owns), and records the type the user chose. The selection is 0
// (no filtering), kAllTypes (every type of the filter), a registered type id, or kCustomBase + n
// for the custom type at position n.
class FileFilter {
 public:
  static constexpr uint32_t kNoFiltering = 0;
  static constexpr uint32_t kAllTypes = 0xFFFFFFFFu;
  static constexpr uint32_t kCustomBase = 0xF0000000u;

  FileFilter() = default;
  FileFilter(const FileFilter&) = delete;
  FileFilter& operator=(const FileFilter&) = delete;
  virtual ~FileFilter() = default;

  // 0 and kAllTypes are always taken, a custom index when it names a custom type, any other value
  // when it is one of the registered ids; anything else selects 0.
  virtual void SetSelection(uint32_t selection);
  // Whether the file passes: everything without a selection or without types; never a package;
  // always a folder (so that the user can open it); else the selected type decides, or with
  // kAllTypes any registered and then any custom type, matched on any criterion.
  virtual bool Accepts(NimSys::NoxFileSpec& spec);

  void AddFileTypeId(uint32_t id);
  void AddCustomType(const NimSys::NoxFileType& type);
  // The registered ids in order, then kCustomBase + n for each custom type: the order in which a
  // chooser lists the types.
  std::vector<uint32_t> GetChoiceIds() const;
  // The type a choice id names; null for 0, kAllTypes and ids that name nothing.
  const NimSys::NoxFileType* FindChoiceType(uint32_t choice) const;
  uint32_t GetSelection() const { return mSelection; }
  const NimSys::NoxFileType* GetSelectedType() const { return FindChoiceType(mSelection); }
  const std::vector<uint32_t>& GetRegisteredTypes() const { return mRegisteredTypes; }

 private:
  bool IsCustomIndex(uint32_t value) const;

  std::vector<uint32_t> mRegisteredTypes;
  std::vector<NimSys::NoxFileType> mCustomTypes;
  uint32_t mSelection = kNoFiltering;
};
