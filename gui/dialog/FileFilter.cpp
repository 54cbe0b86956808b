/*
 * Decides which files pass a type filter and maps choice ids to types. Custom types are addressed
 * by position, so a choice id is split by range: below kCustomBase it is looked up in the
 * file-type registry, from there on it is an index into the filter's own list.
 */
#include "gui/dialog/FileFilter.h"

#include <algorithm>

#include "sysframework/file/NoxFileSpec.h"

bool FileFilter::IsCustomIndex(uint32_t value) const {
  // The lower bound is tested first so that the unsigned subtraction cannot wrap. With two custom
  // types, 0xF0000000 and 0xF0000001 pass and 0xF0000002 does not.
  return value >= kCustomBase && value != kAllTypes && value - kCustomBase < mCustomTypes.size();
}

void FileFilter::SetSelection(uint32_t selection) {
  const bool registered =
      std::find(mRegisteredTypes.begin(), mRegisteredTypes.end(), selection) != mRegisteredTypes.end();
  if (selection == kNoFiltering || selection == kAllTypes || IsCustomIndex(selection) || registered) {
    mSelection = selection;
  } else {
    mSelection = kNoFiltering;
  }
}

void FileFilter::AddFileTypeId(uint32_t id) { mRegisteredTypes.push_back(id); }

void FileFilter::AddCustomType(const NimSys::NoxFileType& type) { mCustomTypes.push_back(type); }

std::vector<uint32_t> FileFilter::GetChoiceIds() const {
  std::vector<uint32_t> choices = mRegisteredTypes;
  for (size_t index = 0; index < mCustomTypes.size(); ++index) {
    choices.push_back(kCustomBase + static_cast<uint32_t>(index));
  }
  return choices;
}

const NimSys::NoxFileType* FileFilter::FindChoiceType(uint32_t choice) const {
  if (choice == kNoFiltering || choice == kAllTypes) return nullptr;
  // The pointer leads into the vector, so a later AddCustomType may invalidate it.
  if (IsCustomIndex(choice)) return &mCustomTypes[choice - kCustomBase];
  return NimSys::findFileType(choice);
}

bool FileFilter::Accepts(NimSys::NoxFileSpec& spec) {
  if (mSelection == kNoFiltering) return true;
  if (mCustomTypes.empty() && mRegisteredTypes.empty()) return true;
  // The package test is the file spec's own (a subclass may know packages); the checks after it work
  // on a copy, which they may refresh.
  if (spec.isPackage()) return false;
  NimSys::NoxFileSpec candidate(spec);
  if (!candidate.isValid()) return false;
  if (candidate.isFolder()) return true;
  if (mSelection != kAllTypes) {
    const NimSys::NoxFileType* type = GetSelectedType();
    // A registered id that the registry does not know yields no type, and then no file passes.
    return type != nullptr && type->matches(candidate, 0);
  }
  for (uint32_t id : mRegisteredTypes) {
    if (NimSys::matchesFileType(candidate, id, 0)) return true;
  }
  for (const NimSys::NoxFileType& type : mCustomTypes) {
    if (type.matches(candidate, 0)) return true;
  }
  return false;
}
