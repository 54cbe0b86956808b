/*
 * Reads the information of profile files and searches folders for a file with the same rules. A
 * text result takes two library calls with the same parameter block: the first gives the lengths,
 * then the buffers are reserved, and the second fills them. Codes below 2000 are success or
 * warnings and let a sequence go on, higher ones end it. GetProfileFileInfo gives back the handle
 * it opened even when the reading fails, while a caller of ProfileLibCreateHandle has to give back
 * its own.
 */
#include "processing/profile/ProfileLibFiles.h"

#include "processing/profile/ProfileLibBlocks.h"

using profilelib::Guarded;
using profilelib::Merge;
using profilelib::PathArg;
using profilelib::SizedBlock;
using profilelib::TextOut;

namespace {

// A zone sign of 0 means the date carries no zone, so its zone hour and minute are not used.
GDateTime FromLibraryDate(const CQM_Date& date) {
  if (date.zoneSign == 0) return GDateTime(date.day, date.month, date.year, date.hour, date.minute, date.second, true);
  return GDateTime(date.day, date.month, date.year, date.hour, date.minute, date.second, date.zoneSign, date.zoneHour,
                   date.zoneMinute);
}

// The information of an open handle by the two-call pattern.
int32_t ReadInfo(CQM_Handle handle, ProfileFileInfo& info) {
  // The order of these four blocks must match targets below, which copies the texts back by index.
  TextOut texts[4];
  auto date = SizedBlock<CQM_Date>();
  auto block = SizedBlock<CQM_MutatorInfo>();
  block.encoding = CQM_ENC_UTF8;
  block.name = &texts[0].block;
  block.description = &texts[1].block;
  block.author = &texts[2].block;
  block.summary = &texts[3].block;
  block.modified = &date;
  auto params = SizedBlock<CQM_MutatorInfoParams>();
  params.handle = handle;
  params.info = &block;
  const int32_t first = CQM_GetMutatorInfo(&params);
  if (first >= 2000) return first;
  // params points at these same blocks, so the second call finds the reserved buffers without
  // being set up again.
  for (TextOut& text : texts)
    if (!text.Reserve()) return CQM_ERR_INVALID_ARGUMENT;
  const int32_t second = CQM_GetMutatorInfo(&params);
  if (second >= 2000) return second;
  // Built in a local record, so the caller's info stays as it was on each failing path above.
  ProfileFileInfo result;
  GString* const targets[] = {&result.mName, &result.mDescription, &result.mAuthor, &result.mSummary};
  for (int i = 0; i < 4; ++i) *targets[i] = texts[i].Text(CQM_ENC_UTF8);
  result.mModified = FromLibraryDate(date);
  result.mKind = block.kind;
  result.mRuleCount = block.ruleCount;
  result.mLocked = block.locked == 1;
  result.mExample = block.example == 1;
  result.mChangesDocuments = block.changesDocuments == 1;
  info = result;
  return first != CQM_OK ? first : second;
}

// Searches by file or by open handle: the callers pass either a file with handle 0, or a null file
// with a handle.
int32_t FindIdentical(const GPathName* file, CQM_Handle handle, const GPathName& folder, bool subFolders,
                      GPathName& found) {
  found = GPathName();
  return Guarded([&]() -> int32_t {
    PathArg fileArg, folderArg;
    TextOut path;
    auto params = SizedBlock<CQM_FindIdenticalParams>();
    if (file != nullptr) params.file = fileArg.Set(*file);
    params.handle = handle;
    params.folder = folderArg.Set(folder);
    params.subFolders = subFolders ? 1 : 0;
    params.compare = CQM_COMPARE_RULES;
    params.encoding = CQM_ENC_UTF8;
    params.path = &path.block;
    const int32_t first = CQM_FindIdenticalMutatorInFolder(&params);
    // A length of 0 after a good first call means no match, so found stays empty and no second
    // call is made.
    if (first >= 2000 || path.block.length == 0) return first;
    if (!path.Reserve()) return CQM_ERR_INVALID_ARGUMENT;
    const int32_t second = CQM_FindIdenticalMutatorInFolder(&params);
    if (second >= 2000) return second;
    const GString text = path.Text(CQM_ENC_UTF8);
    if (!text.IsEmpty()) found.SetNativePath(text);
    return first != CQM_OK ? first : second;
  });
}

}  // namespace

int32_t ProfileLibCreateHandle(const GPathName& file, CQM_Handle& handle) {
  handle = 0;
  if (file.IsEmpty()) return CQM_ERR_INVALID_ARGUMENT;
  return Guarded([&]() -> int32_t {
    PathArg fileArg;
    auto params = SizedBlock<CQM_MutatorParams>();
    params.file = fileArg.Set(file);
    const int32_t result = CQM_CreateMutatorHandle(&params);
    // The caller gets a handle only with a code below 2000, so 0 after the call means there is
    // nothing to give back.
    if (result < 2000) handle = params.handle;
    return result;
  });
}

int32_t ProfileLibDeleteHandle(CQM_Handle& handle) {
  if (handle == 0) return CQM_ERR_INVALID_ARGUMENT;
  // The library gets the caller's own variable and can clear it.
  return Guarded([&]() -> int32_t { return CQM_DeleteMutatorHandle(&handle); });
}

int32_t GetProfileFileInfo(const GPathName& file, ProfileFileInfo& info) {
  CQM_Handle handle = 0;
  const int32_t created = ProfileLibCreateHandle(file, handle);
  if (created >= 2000 || handle == 0) return created;
  // Guarded here as well, so that an exception in ReadInfo cannot skip the deletion below.
  const int32_t read = Guarded([&]() -> int32_t { return ReadInfo(handle, info); });
  const int32_t deleted = ProfileLibDeleteHandle(handle);
  // With a warning 1005 from opening, an error 2204 from reading and 0 from deleting, the result
  // is 2204.
  return Merge(Merge(created, read), deleted);
}

int32_t GetProfileFileInfoShort(const GPathName& file, GString& name, GString& description, GString& author,
                                GString& summary) {
  ProfileFileInfo info;
  const int32_t result = GetProfileFileInfo(file, info);
  // On an error the four texts keep what the caller had in them.
  if (result < 2000) {
    name = info.mName;
    description = info.mDescription;
    author = info.mAuthor;
    summary = info.mSummary;
  }
  return result;
}

int32_t ProfileLibFindIdenticalInFolder(const GPathName& file, const GPathName& folder, bool subFolders,
                                        GPathName& found) {
  found = GPathName();
  if (file.IsEmpty() || folder.IsEmpty()) return CQM_ERR_INVALID_ARGUMENT;
  return FindIdentical(&file, 0, folder, subFolders, found);
}

int32_t ProfileLibFindIdenticalByHandle(CQM_Handle handle, const GPathName& folder, bool subFolders, GPathName& found) {
  found = GPathName();
  if (handle == 0 || folder.IsEmpty()) return CQM_ERR_INVALID_ARGUMENT;
  return FindIdentical(nullptr, handle, folder, subFolders, found);
}
