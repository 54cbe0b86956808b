#pragma once

#include <cstdint>

#include "base/path/PPosixPathNameImp.h"
#include "base/string/GString.h"

// The one type that names files and folders. The path is held as a single string in internal
// form: '/' separates components, "C:/..." is a drive path, "//server/..." a server path and a
// path ending in ':' a volume name; on this platform the internal form is the POSIX path and the
// native form equals it. Paths are normalised when they are stored ("." components, "x/.."
// pairs and a single trailing '/' go), compare case-sensitively and hash alike only when equal,
// as the file systems here tell "A.pdf" from "a.pdf". Positions count UTF-16 units.
class GPathName : public PPosixPathNameImp {
 public:
  GPathName() = default;
  GPathName(const GPathName& other) = default;
  GPathName(GPathName&& other) noexcept = default;
  GPathName& operator=(const GPathName& other) = default;
  GPathName& operator=(GPathName&& other) noexcept = default;
  // From a string already in internal form, normalised.
  explicit GPathName(const GString& path);
  // From UTF-8 text (ASCII being a part of it), normalised.
  explicit GPathName(const char* path);
  // The folder with the relative path appended (AppendString).
  GPathName(const GPathName& folder, const GString& relative);
  ~GPathName() override = default;

  // Stores the path with SetString, then normalises it.
  void SetPathString(const GString& path) override;
  const GString& GetPathString() const override { return mPath; }
  // The empty path's native form is "."; anything else is its own native form here.
  void ToNative(const GString& in, GString& out) const override;
  void ToInternal(const GString& in, GString& out) const override;
  const GString& GetInternalString() const { return mPath; }
  // Entry names inside archives; equal to the internal form.
  void ToPortable(const GString& in, GString& out) const { ToPosix(in, out); }
  void FromPortable(const GString& in, GString& out) const { FromPosix(in, out); }
  void ToPosix(const GString& in, GString& out) const { out = in; }
  void FromPosix(const GString& in, GString& out) const { out = in; }
  // Mac-style paths, pure string conversions: "/Volumes/Disk/x" <-> "/Volumes/Disk:x",
  // "/x/y" <-> "/:x:y", "a/b" <-> ":a:b", ".." <-> "::".
  static void PosixToHFS(const GString& in, GString& out);
  static void HFSToPosix(const GString& in, GString& out);
  static GString NormalizedString(const GString& in);
  // Stores the string as it is, without normalising.
  void SetString(const GString& path);

  bool IsEmpty() const { return mPath.IsEmpty(); }
  void Clear() { mPath.Clear(); }

  GString GetNativePath() const;
  GString GetNativePathString() const { return GetNativePath(); }
  // The form every file-system call takes: the native path (there is no long-path prefix here).
  GString GetLongNativePath() const { return GetNativePath(); }
  void SetNativePath(const GString& native);
  GString CopyPathString() const;
  void SetPortablePath(const GString& portable);
  // "file://" and the absolute path (a relative one taken from the current folder); spaces
  // become "%20", nothing else is escaped.
  GString GetFileURL() const;

  int GetVolumePrefixLength() const;
  bool IsRooted() const;
  bool HasDriveOrServer() const;
  bool IsAbsolute() const { return IsRooted() || HasDriveOrServer(); }
  bool IsRelative() const { return !IsAbsolute(); }

  GPathName GetRoot() const;
  GString GetVolumeString() const;
  GPathName GetVolume() const;
  void SetVolumePrefix(const GString& prefix);

  // Index of the last component, or -1 when the path ends in '/' or ':' or is a bare //server.
  int GetLeafStart() const;
  GString GetLeafName() const;
  GString GetBaseName() const;
  GString GetExtension() const;
  bool HasExtension() const;
  void SetLeafName(const GString& name);
  void SetExtension(const GString& extension);
  void SetBaseName(const GString& base);
  GPathName GetParent() const;
  GPathName GetPrefix(int index) const;

  // Appends a relative part (normalising the result); a part beginning with '/' raises 40066
  // unless this path is empty.
  void AppendString(const GString& part);
  void Append(const GPathName& part) { AppendString(part.mPath); }
  // This path relative to the base folder; 40067 when either is not absolute, 40033 when their
  // roots differ.
  GPathName MakeRelative(const GPathName& base) const;
  // A test on characters, not components: "/abc" begins with "/ab".
  bool BeginsWith(const GPathName& prefix) const;
  // Whether this path names an entry strictly below the folder, decided on the texts alone:
  // empty and "." components are dropped and ".." is taken against the component before it
  // ("/x/y/../../etc" is not under "/x"), components compare whole and case-sensitively
  // ("/x/yz" is not under "/x/y"). The folder itself is not under itself, so a caller that checks
  // a path to delete against the folder it manages never deletes that folder. An empty path is
  // under nothing. Links are not looked at: a caller that acts on the path must not follow them.
  bool IsUnder(const GPathName& folder) const;

  bool Compare(const GPathName& other) const { return GStringEqual(mPath, other.mPath); }
  uint32_t Hash() const { return mPath.Hash(); }

  void Normalize();

 private:
  GString mPath;
};

inline bool GPathNameEqual(const GPathName& a, const GPathName& b) { return a.Compare(b); }
inline bool GPathNameNotEqual(const GPathName& a, const GPathName& b) { return !a.Compare(b); }
inline bool operator==(const GPathName& a, const GPathName& b) { return a.Compare(b); }
inline bool operator!=(const GPathName& a, const GPathName& b) { return !a.Compare(b); }
inline uint32_t GPathNameHash(const GPathName& path) { return path.Hash(); }
inline uint32_t GHashValue(const GPathName& path) { return path.Hash(); }

// Flags of file-system kinds whose forbidden file-name characters are replaced.
enum {
  kGFileNameColon = 1,      // ':'
  kGFileNameSlash = 2,      // '/'
  kGFileNameWindows = 4,    // ':' '/' '\' '*' '?' '"' '<' '>' '|'
  kGFileNameSlashToo = 8,   // '/'
  kGFileNameAll = 15,
};
// Replaces, in place, every character that the named file-system kinds forbid in a file name.
void GReplaceInvalidFileNameChars(GString& name, int flags, char16_t replacement);
