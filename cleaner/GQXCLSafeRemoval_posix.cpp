#include "cleaner/GQXCLSafeRemoval.h"

#include <memory>

#include "base/container/GTable.h"
#include "base/error/PWin32SystemException.h"
#include "base/file/PPosixRemovalFolder.h"
#include "base/file/PPosixSupport.h"
#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"

namespace {

constexpr int kAccessDenied = 5;
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;

bool IsGone(int error) { return error == kFileNotFound || error == kPathNotFound; }

GBuffer NativeName(const GString& name) {
  GPathName path;
  path.SetString(name);
  return PPosixNativeBytes(path);
}

// The names from the folder down to the path, the last one being the entry itself.
void Components(const GPathName& path, const GPathName& folder, GTable<GString>& names) {
  GString relative = path.MakeRelative(folder).GetInternalString();
  relative.MakeUnicode();
  int start = 0;
  const int length = relative.UnitLength();
  for (int i = 0; i <= length; ++i) {
    if (i == length || relative.UnitAt(i) == u'/') {
      if (i > start) names.Append(relative.Mid(start, i - start));
      start = i + 1;
    }
  }
}

// Opens the folder of the entry, walking down without following links. Null (with error 0) when
// a folder on the way is gone, so the entry is gone too.
std::unique_ptr<PPosixRemovalFolder> OpenParent(const GPathName& folder, const GTable<GString>& names) {
  // The configured folder may itself be reached through a link ("." makes the system follow its
  // last component); nothing below it is.
  GPathName start;
  GString text = folder.GetInternalString();
  text += GString("/.");
  start.SetString(text);
  int error = 0;
  std::unique_ptr<PPosixRemovalFolder> current = PPosixRemovalFolder::Open(start, error);
  for (int i = 0; current != nullptr && i + 1 < names.Count(); ++i) {
    current = current->OpenEntry(NativeName(names[i]), error);
  }
  if (current == nullptr && !IsGone(error)) throw PWin32SystemException(error);
  return current;
}

void CheckInside(const GPathName& path, const GPathName& folder) {
  if (!GQXCLIsInsideFolder(path, folder)) throw PWin32SystemException(kAccessDenied);
}

}  // namespace

bool GQXCLIsInsideFolder(const GPathName& path, const GPathName& folder) {
  return folder.IsAbsolute() && path.IsAbsolute() && path.IsUnder(folder);
}

void GQXCLDeleteFileBelow(const GPathName& folder, const GPathName& file) {
  CheckInside(file, folder);
  GTable<GString> names;
  Components(file, folder, names);
  if (names.Count() == 0) throw PWin32SystemException(kAccessDenied);
  std::unique_ptr<PPosixRemovalFolder> parent = OpenParent(folder, names);
  if (parent == nullptr) return;
  const int error = parent->RemoveEntry(NativeName(names.Last()));
  if (error != 0 && !IsGone(error)) throw PWin32SystemException(error);
}

void GQXCLDeleteEmptyFolderBelow(const GPathName& folder, const GPathName& subFolder) {
  CheckInside(subFolder, folder);
  GTable<GString> names;
  Components(subFolder, folder, names);
  if (names.Count() == 0) throw PWin32SystemException(kAccessDenied);
  std::unique_ptr<PPosixRemovalFolder> parent = OpenParent(folder, names);
  if (parent == nullptr) return;
  const int error = parent->RemoveFolder(NativeName(names.Last()));
  if (error != 0 && !IsGone(error)) throw PWin32SystemException(error);
}
