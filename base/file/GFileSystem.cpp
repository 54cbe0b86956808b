/*
 * Turns the error numbers returned by PPosixFileSystem into exceptions, or into a plain false
 * where the outcome is an expected one. A typical operation opens an error scope, looks at the
 * entry through LookAt, creates missing folders, makes one system call and maps its result.
 * Copying and moving resolve a shortcut at the target first, while renaming and deleting act on
 * the link itself. The only state kept between calls is the pair of counters behind
 * GMakeUniquePath, which are atomic so that threads can share them.
 */
#include "base/file/GFileSystem.h"
#include "base/file/GFileAppend.h"
#include "base/file/GSpareFiles.h"

#include <atomic>
#include <cstdlib>
#include <ctime>

#include "base/error/GErrorContext.h"
#include "base/error/GException.h"
#include "base/error/GThrowHelpers.h"
#include "base/error/PWin32SystemException.h"
#include "base/file/GAlias.h"
#include "base/file/GFileKind.h"
#include "base/file/GSpecialFolders.h"
#include "base/file/PPosixFileSystem.h"
#include "base/path/GPathName.h"

namespace {
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
// Two codes for a taken name: GCreateNewFile expects 80 and GCreateFolder 183, so they cannot be
// merged.
constexpr int kFileExists = 80;
constexpr int kAlreadyExists = 183;
constexpr int kDirectory = 267;
constexpr int kUniqueFailed = 40063;
constexpr int kInvalidPath = 40068;
constexpr int kMovingMessage = 40075;
constexpr int kCopyingMessage = 40076;

// A missing parent folder (3) counts as not found just like a missing entry (2).
bool IsNotFound(int error) { return error == kFileNotFound || error == kPathNotFound; }

// An entry as the existence tests see it. A link is looked at without following it; its target
// (followed to the end of a chain) only decides whether it stands for a folder.
struct Entry {
  bool exists = false;
  bool isLink = false;
  bool isFolder = false;        // the entry itself (never true for a link)
  bool targetExists = false;    // links: the final target exists
  bool targetIsFolder = false;  // links: the final target is a folder
  uint32_t mode = 0;

  // A dangling link has targetIsFolder false and so stands for a file: GFileExists answers true
  // for it and GDeleteFile removes it.
  bool StandsForFolder() const { return exists && (isLink ? targetIsFolder : isFolder); }
  bool StandsForFile() const { return exists && !StandsForFolder(); }
};

Entry LookAt(const GPathName& path) {
  Entry entry;
  PPosixFileStatus status = PPosixFileSystem::GetStatus(path, false);
  if (status.error != 0) {
    if (IsNotFound(status.error)) return entry;
    throw PWin32SystemException(status.error);
  }
  entry.exists = true;
  entry.isLink = status.isLink;
  entry.isFolder = status.isFolder;
  entry.mode = status.mode;
  if (entry.isLink) {
    // A failure here does not raise: whatever the reason, a target that cannot be examined is
    // treated as missing.
    PPosixFileStatus target = PPosixFileSystem::GetStatus(path, true);
    entry.targetExists = target.error == 0;
    entry.targetIsFolder = entry.targetExists && target.isFolder;
  }
  return entry;
}

// Creates the missing ancestors of a path, from the top down.
void CreateParentOf(const GPathName& path) {
  GPathName parent = path.GetParent();
  if (parent.IsEmpty()) GGetCurrentFolder(parent);
  // Recurses through GCreateFolder, which calls back here. With only /a present, creating /a/b/c/d
  // first asks for /a/b/c, which first asks for /a/b; the folders are then made in the order b, c,
  // d. The comparison with path ends the recursion at a path that is its own parent.
  if (parent != path && !GFolderExists(parent)) GCreateFolder(parent);
}

bool EndsWithLnk(const GString& leaf) {
  GString copy = leaf;
  int n = copy.UnitLength();
  // The length test keeps the start of Mid from going negative for short names.
  return n >= 4 && copy.Mid(n - 4) == GString(".lnk");
}

// Keeps the result directly inside the folder it is joined to: "a/b" would land in a subfolder and
// ".." would leave it.
void CheckLeafName(const GString& leaf) {
  GString copy = leaf;
  if (copy.IsEmpty() || copy.FindChar(u'/') >= 0 || copy == GString(".") || copy == GString("..")) {
    throw GSimpleException(kInvalidPath);
  }
}

// The numbers of GMakeUniquePath carry on from call to call, one counter for folders and one
// for files; -1 until first used.
std::atomic<int64_t> gFolderCounter{-1};
std::atomic<int64_t> gFileCounter{-1};

// Hands out the number to try and stores its successor, wrapping within the range. With range
// 100000, a stored 99999 is returned and 0 is stored. Templates with different field widths share
// a counter, so a stored 500 met by range 10 restarts at 0.
int64_t NextNumber(std::atomic<int64_t>& counter, int64_t range) {
  int64_t current = counter.load();
  for (;;) {
    int64_t value = current;
    if (value < 0) {
      srand(static_cast<unsigned>(clock()));
      value = rand() % range;
    } else if (value >= range) {
      value = 0;
    }
    int64_t next = value + 1 >= range ? 0 : value + 1;
    // On failure this reloads current with the value another thread stored, and the loop works out
    // a new number from it.
    if (counter.compare_exchange_weak(current, next)) return value;
  }
}
}  // namespace

bool GFolderExists(const GPathName& path) {
  if (path.IsEmpty()) return true;
  GErrorContext::Scope scope(path);
  return LookAt(path).StandsForFolder();
}

bool GFileExists(const GPathName& path) {
  GErrorContext::Scope scope(path);
  return LookAt(path).StandsForFile();
}

bool IsExistingFolder(const GPathName& path) {
  try {
    // Inside the try, so that the refusal of a relative path becomes false like any other
    // GException.
    ThrowIfRelativePath(path);
    return GFolderExists(path);
  } catch (const GException&) {
    return false;
  }
}

bool GSafeFileExists(const GPathName& path) {
  if (path.IsEmpty()) return false;
  try {
    ThrowIfRelativePath(path);
    return GFileExists(path);
  } catch (const GException&) {
    return false;
  }
}

bool GCreateFolder(const GPathName& path) {
  GErrorContext::Scope scope(path);
  CreateParentOf(path);
  // No existence test beforehand: the system call itself decides, so of several callers racing for
  // one name only one gets true. MakeUniquePath builds on this, here and in GCreateNewFile.
  int error = PPosixFileSystem::MakeFolder(path);
  if (error == 0) return true;
  if (error == kAlreadyExists) return false;
  throw PWin32SystemException(error);
}

bool GCreateNewFile(const GPathName& path) {
  GErrorContext::Scope scope(path);
  CreateParentOf(path);
  int error = PPosixFileSystem::MakeNewFile(path);
  if (error == 0) return true;
  if (error == kFileExists) return false;
  throw PWin32SystemException(error);
}

bool GCreateNewFileOfKind(GPathName& path, const GFileKind& kind, bool setExtension) {
  // Done before the creation, so the path keeps the new extension even when the answer is false or
  // an error is raised.
  if (setExtension) path.SetExtension(kind.GetExtension());
  return GCreateNewFile(path);
}

void GCopyFile(const GPathName& source, const GPathName& target, bool overwrite) {
  GErrorContext::Scope scope(kCopyingMessage, source, target);
  GPathName from = GResolveIfAlias(source);
  // Copying onto a shortcut writes to the shortcut's target.
  GPathName to = GFileExists(target) ? GResolveIfAlias(target) : target;
  // Taken from the resolved target, so for a shortcut this is the folder of the file it points to.
  // An empty parent counts as existing and creates nothing.
  GPathName folder = to.GetParent();
  if (!GFolderExists(folder)) GCreateFolder(folder);
  int error = PPosixFileSystem::CopyFile(from, to, overwrite);
  if (error != 0) throw PWin32SystemException(error);
}

void GCopyFileInto(const GPathName& source, const GPathName& folder, GPathName& target, bool overwrite) {
  GString leaf = source.GetLeafName();
  if (GIsAlias(source)) {
    int dot = leaf.FindLastChar(u'.', leaf.UnitLength());
    // Cuts only the last extension: the shortcut "report.pdf.lnk" is copied as "report.pdf", which
    // suits the content, since GCopyFile reads the shortcut's target.
    if (dot >= 0) leaf = leaf.Mid(0, dot);
  }
  GPathName to = GResolveIfAlias(GPathName(folder, leaf));
  target = to;
  GCopyFile(source, to, overwrite);
}

namespace {
void MoveInto(const GPathName& source, const GPathName& folder, GPathName& newPath, bool replace, bool copyAcross) {
  // Copies: the caller may pass one object as source and out path.
  GPathName from = source;
  GPathName to = GResolveIfAlias(GPathName(folder, source.GetLeafName()));
  // Set before the move, so the caller has the intended path even when the move raises; the
  // overload with a new leaf name sets it only on success.
  newPath = to;
  GErrorContext::Scope scope(kMovingMessage, from, to);
  // GFileExists is false for folders and for links to folders, so these end here with error 2.
  if (!GFileExists(from)) throw PWin32SystemException(kFileNotFound);
  // The result is ignored on purpose: false only means that the folder was there already.
  if (!LookAt(to).exists) GCreateFolder(folder);
  int error = PPosixFileSystem::Move(from, to, replace, copyAcross);
  if (error != 0) throw PWin32SystemException(error);
}
}  // namespace

void GMove(const GPathName& source, const GPathName& folder, GPathName& newPath, bool replace) {
  MoveInto(source, folder, newPath, replace, true);
}

void GMoveWithoutCopy(const GPathName& source, const GPathName& folder, GPathName& newPath, bool replace) {
  MoveInto(source, folder, newPath, replace, false);
}

void GWriteFileAtomically(const GPathName& folder, const GString& leaf, const GBuffer& bytes, bool replace) {
  ThrowIfRelativePath(folder);
  CheckLeafName(leaf);
  const GPathName target(folder, leaf);
  GErrorContext::Scope scope(target);
  int error = PPosixFileSystem::WriteFileAtomically(folder, leaf, bytes, replace);
  if (error != 0) throw PWin32SystemException(error);
}

// The extension brings its own dot: ".dat" with count 2 gives ".Spare_0.dat" and ".Spare_1.dat".
// The names depend on nothing but the arguments, so writing and retiring share spares only when
// given the same extension.
std::vector<GString> GSpareNames(const char* extension, int count) {
  std::vector<GString> names;
  for (int slot = 0; slot < count; ++slot) {
    GString name(".Spare_");
    name += GString(slot);
    name += GString(extension);
    names.push_back(name);
  }
  return names;
}

void GWriteFileThroughSpare(const GPathName& folder, const GString& leaf, const GBuffer& bytes,
                            const std::vector<GString>& spares, bool replace, GSpareSync sync) {
  ThrowIfRelativePath(folder);
  CheckLeafName(leaf);
  const GPathName target(folder, leaf);
  GErrorContext::Scope scope(target);
  // The enum becomes two flags: kNone gives false and false, kBytesAndName true and true, and any
  // other value false and true. A value added to GSpareSync would silently fall into that last
  // case.
  const int error = PPosixFileSystem::WriteThroughSpare(folder, leaf, bytes, spares, replace,
                                                       sync == GSpareSync::kBytesAndName, sync != GSpareSync::kNone);
  if (error != 0) throw PWin32SystemException(error);
}

void GSyncFolder(const GPathName& folder) {
  ThrowIfRelativePath(folder);
  GErrorContext::Scope scope(folder);
  const int error = PPosixFileSystem::SyncFolder(folder);
  if (error != 0) throw PWin32SystemException(error);
}

bool GRetireFileToSpare(const GPathName& folder, const GString& leaf, const std::vector<GString>& spares) {
  ThrowIfRelativePath(folder);
  CheckLeafName(leaf);
  const GPathName target(folder, leaf);
  GErrorContext::Scope scope(target);
  const int error = PPosixFileSystem::RetireToSpare(folder, leaf, spares);
  // Must come before the general test, or a missing file would raise instead of answering false.
  if (IsNotFound(error)) return false;
  if (error != 0) throw PWin32SystemException(error);
  return true;
}

int64_t GAppendRecord(const GPathName& folder, const GString& leaf, const GBuffer& bytes) {
  ThrowIfRelativePath(folder);
  CheckLeafName(leaf);
  const GPathName target(folder, leaf);
  GErrorContext::Scope scope(target);
  int64_t size = 0;
  int error = PPosixFileSystem::AppendRecord(folder, leaf, bytes, size);
  if (error != 0) throw PWin32SystemException(error);
  return size;
}

// Failure is -1 rather than an exception, so test for a negative result before comparing: -1 would
// otherwise look like a full disk.
int64_t GGetFreeDiskSpace(const GPathName& path) {
  if (path.IsEmpty() || path.IsRelative()) return -1;
  int64_t bytes = -1;
  return PPosixFileSystem::GetFreeSpace(path, bytes) == 0 ? bytes : -1;
}

void GMove(const GPathName& source, const GPathName& folder, bool replace) {
  GPathName newPath;
  GMove(source, folder, newPath, replace);
}

void GMove(const GPathName& source, const GPathName& folder, const GString& newLeaf, GPathName& newPath,
           bool replace) {
  CheckLeafName(newLeaf);
  GPathName from = source;
  GPathName to = GResolveIfAlias(GPathName(folder, newLeaf));
  GErrorContext::Scope scope(kMovingMessage, from, to);
  if (!GFileExists(from)) throw PWin32SystemException(kFileNotFound);
  if (!LookAt(to).exists) GCreateFolder(folder);
  int error = PPosixFileSystem::Move(from, to, replace);
  if (error != 0) throw PWin32SystemException(error);
  newPath = to;
}

namespace {
// A null kind keeps the new leaf's own extension.
void RenameTo(GPathName& path, const GString& newLeaf, const GFileKind* kind) {
  CheckLeafName(newLeaf);
  GPathName from = path;
  GPathName to(from.GetParent(), newLeaf);
  if (kind != nullptr) to.SetExtension(kind->GetExtension());
  // Appended after the kind's extension has been set, since SetExtension would otherwise act on
  // the ".lnk". Renaming a shortcut to "report" with a pdf kind gives "report.pdf.lnk".
  if (GIsAlias(from) && !EndsWithLnk(newLeaf)) to.SetLeafName(GStringConcat(to.GetLeafName(), GString(".lnk")));
  GErrorContext::Scope scope(kMovingMessage, from, to);
  if (!GFileExists(from)) throw PWin32SystemException(kFileNotFound);
  // A taken name is left for this call to detect; a separate test beforehand would leave a gap in
  // which another process could create it.
  int error = PPosixFileSystem::RenameNoReplace(from, to);
  if (error != 0) throw PWin32SystemException(error);
  // Only reached on success; after any error the caller's path still names the old file.
  path = to;
}
}  // namespace

void GRename(GPathName& path, const GString& newLeaf, const GFileKind& kind, bool setExtension) {
  RenameTo(path, newLeaf, setExtension ? &kind : nullptr);
}

void GRename(GPathName& path, const GString& newLeaf) { RenameTo(path, newLeaf, nullptr); }

bool GDeleteFile(const GPathName& path) {
  GErrorContext::Scope scope(path);
  // A link to a folder is left to GDeleteFolder; any other link is a file here.
  if (!LookAt(path).StandsForFile()) return false;
  int error = PPosixFileSystem::RemoveFile(path);
  if (error == 0) return true;
  // The file vanished between the look and the removal, which counts as nothing to delete.
  if (error == kFileNotFound) return false;
  throw PWin32SystemException(error);
}

bool GDeleteFolder(const GPathName& path) {
  GErrorContext::Scope scope(path);
  Entry entry = LookAt(path);
  if (!entry.exists) return false;
  // Lets through real folders, links to folders and dangling links; a link to an existing file is
  // refused. A dangling link can therefore be deleted by this function and by GDeleteFile.
  if (entry.isLink ? (entry.targetExists && !entry.targetIsFolder) : !entry.isFolder) return false;
  int error = PPosixFileSystem::RemoveFolder(path);
  if (error == 0) return true;
  if (error == kDirectory && entry.isLink) {
    // A link to a folder goes as the link; what it points to stays.
    error = PPosixFileSystem::RemoveFile(path);
    if (error == 0) return true;
    if (error == kFileNotFound) return false;
    throw PWin32SystemException(error);
  }
  // A read-only folder that cannot be removed answers false rather than raising.
  if (!entry.isLink && (entry.mode & 0222) == 0) return false;
  if (error == kFileNotFound) return false;
  throw PWin32SystemException(error);
}

bool GTryDeleteFile(const GPathName& path) {
  try {
    ThrowIfRelativePath(path);
    // The result is dropped, so true means only that nothing was raised: a path naming a folder
    // gives true and the folder stays.
    GDeleteFile(path);
    return true;
  } catch (const GException&) {
    return false;
  }
}

namespace {
void MakeUniquePath(const GPathName& templatePath, bool isFile, GPathName& out, const GFileKind* kind) {
  ThrowIfRelativePath(templatePath);
  GPathName folder = templatePath.GetParent();
  if (!GFolderExists(folder)) GCreateFolder(folder);

  GString leaf = templatePath.GetLeafName();
  leaf.MakeUnicode();
  // "_X" is preferred so that an X in the name itself is not taken for the field: "X-ray_XX.pdf"
  // has its "XX" numbered. The step past the underscore keeps that character in the name.
  int start = leaf.Find(GString("_X"));
  if (start >= 0) {
    ++start;
  } else {
    start = leaf.FindChar(u'X');
  }
  if (start < 0) {
    // Without an X the field goes before a file's extension but at the very end of a folder name:
    // "scan.pdf" becomes "scanXXXXX.pdf", the folder "scan.d" becomes "scan.dXXXXX".
    start = isFile ? templatePath.GetBaseName().UnitLength() : leaf.UnitLength();
    leaf.InsertAt(start, GString("XXXXX"));
  }
  int length = 0;
  while (start + length < leaf.UnitLength() && leaf.UnitAt(start + length) == u'X') ++length;
  // Beyond 18 digits the range no longer fits; no folder holds that many names anyway.
  int digits = length < 18 ? length : 18;
  int64_t range = 1;
  for (int i = 0; i < digits; ++i) range *= 10;

  std::atomic<int64_t>& counter = isFile ? gFileCounter : gFolderCounter;
  // As many tries as the field has numbers: five X allow 100000.
  for (int64_t attempt = 0; attempt < range; ++attempt) {
    int64_t number = NextNumber(counter, range);
    GString text(static_cast<long long>(number));
    GString field;
    // Pads to the full width of the field, not to the capped digit count, so names keep the
    // template's length: 42 in "_XXXXX" gives "_00042".
    for (int pad = text.UnitLength(); pad < length; ++pad) field += GString("0");
    field += text;
    // Starts from the template on every try, because start and length describe the field there.
    GString name = leaf;
    name.EraseChars(start, length);
    name.InsertAt(start, field);
    GPathName candidate(folder, name);
    // Applied before the creation, so that the name tested for being free is the final one.
    if (isFile && kind != nullptr) candidate.SetExtension(kind->GetExtension());
    // Creating is the test: a free name is taken in the same step, and false moves on to the next
    // number. Other failures raise and end the search.
    if (isFile ? GCreateNewFile(candidate) : GCreateFolder(candidate)) {
      out = candidate;
      return;
    }
  }
  out.Clear();
  throw GSimpleException(kUniqueFailed);
}
}  // namespace

void GMakeUniquePath(const GPathName& templatePath, bool isFile, GPathName& out, const GFileKind& kind,
                     bool setExtension) {
  MakeUniquePath(templatePath, isFile, out, setExtension ? &kind : nullptr);
}

void GMakeUniquePath(const GPathName& templatePath, bool isFile, GPathName& out) {
  MakeUniquePath(templatePath, isFile, out, nullptr);
}

GFileKind GGetFileKindByExtension(const GPathName& path) {
  GPathName named = path;
  if (GIsAlias(path)) GResolveAlias(path, named);
  // Returns a copy, which stays valid after GClearFileKinds. The pointer is never null, as an
  // unknown extension gets a new kind.
  return *GFindOrAddFileKind(named.GetExtension());
}

bool GIsFileInUse(const GPathName& path) {
  GPathName resolved = GResolveIfAlias(path);
  // The answer holds only for this moment; another opener may come or go right after it.
  return !PPosixFileSystem::CanLockExclusively(resolved);
}
