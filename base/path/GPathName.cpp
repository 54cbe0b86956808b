/*
 * Parses, joins and compares paths purely as text, with '/' as the separator. mPath holds the path
 * as a GString; methods copy it into UTF-16 units, let the helpers at the top work on those, and
 * turn the result back with StringOf. SetPathString is the usual way in and normalises what it
 * stores, while SetString stores the text as given. Only GetFileURL asks the system for anything,
 * namely the current folder. The functions at the end convert between slash and colon paths and
 * replace characters unwanted in file names.
 */
#include "base/path/GPathName.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/encoding/GEncoding.h"
#include "base/error/GException.h"
#include "base/file/GSpecialFolders.h"

namespace {
using Units = std::u16string;
using Components = std::vector<Units>;

constexpr int kPathNotRelative = 40066;
constexpr int kPathNotAbsolute = 40067;
constexpr int kDifferentVolumes = 40033;

// The UTF-16 form of a string; paths keep theirs, so this is a copy of their bytes.
Units UnitsOf(const GString& s) {
  GBuffer wide;
  s.ConvertTo(wide, GEncoding::GetUnicode());
  // WideLength counts 16-bit units, hence the two bytes per unit in the copy below.
  Units units(static_cast<size_t>(wide.WideLength()), u'\0');
  if (!units.empty()) std::memcpy(&units[0], wide.Data(), 2 * units.size());
  return units;
}

GString StringOf(const Units& units) { return GString::FromUnits(units.data(), static_cast<int>(units.size())); }

// Clips the range instead of failing: a start past the end gives an empty string, and a count of
// npos means up to the end.
GString StringOf(const Units& units, size_t pos, size_t count) {
  if (pos >= units.size()) return GString::FromUnits(nullptr, 0);
  if (count > units.size() - pos) count = units.size() - pos;
  return GString::FromUnits(units.data() + pos, static_cast<int>(count));
}

// With keepEmpty the result has at least one part, even for empty text, so callers may use
// parts[0]. "/a" gives "" and "a"; without keepEmpty it gives just "a". Join undoes a split that
// kept the empty parts.
Components Split(const Units& text, char16_t separator, bool keepEmpty) {
  Components parts;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(separator, start);
    Units part = text.substr(start, end == Units::npos ? Units::npos : end - start);
    if (keepEmpty || !part.empty()) parts.push_back(part);
    if (end == Units::npos) break;
    start = end + 1;
  }
  return parts;
}

Units Join(const Components& parts, char16_t separator, size_t from = 0) {
  Units out;
  for (size_t i = from; i < parts.size(); ++i) {
    if (i > from) out += separator;
    out += parts[i];
  }
  return out;
}

bool StartsWithTwoSlashes(const Units& p) { return p.size() >= 2 && p[0] == u'/' && p[1] == u'/'; }

// Counts the units that name a drive or server, without the slash after them: 2 for "C:/x", 8 for
// "//server/share", and the whole length for a name ending in a colon, such as "Disk:". A colon
// elsewhere does not count, so "Disk:/a" gives 0.
int VolumePrefixLength(const Units& p) {
  size_t n = p.size();
  if (n >= 2 && p[1] == u':') return 2;
  if (n >= 3 && StartsWithTwoSlashes(p)) {
    size_t slash = p.find(u'/', 2);
    return static_cast<int>(slash == Units::npos ? n : slash);
  }
  if (n >= 2 && p[n - 1] == u':') return static_cast<int>(n);
  return 0;
}

// Tells whether a slash stands at the start or right after the volume prefix. "C:/a" is rooted but
// "C:a" is not, and "//server" becomes rooted only once another slash follows the server name.
bool IsRootedUnits(const Units& p) {
  size_t n = p.size();
  if (n <= 2) return n >= 1 && p[0] == u'/';
  if (p[1] == u':' && p[2] == u'/') return true;
  if (p[0] == u'/' && p[1] != u'/') return true;
  if (StartsWithTwoSlashes(p)) return p.find(u'/', 2) != Units::npos;
  return false;
}

bool HasDriveOrServerUnits(const Units& p) {
  size_t n = p.size();
  return n >= 2 && (p[1] == u':' || StartsWithTwoSlashes(p) || p[n - 1] == u':');
}

// Volume prefix plus its slash: 3 for "C:/a", 1 for "/a", 0 for "a".
size_t RootLength(const Units& p) { return (IsRootedUnits(p) ? 1 : 0) + static_cast<size_t>(VolumePrefixLength(p)); }

// Normalises in place; returns whether anything changed.
bool NormalizeUnits(Units& p) {
  if (p.empty()) return false;
  size_t root = RootLength(p);
  // The sum can pass the end: "/a:" counts 1 for the slash and 3 for the closing colon, but has
  // only 3 units. Without the clamp substr would throw.
  if (root > p.size()) root = p.size();
  Components parts = Split(p.substr(root), u'/', true);
  size_t before = parts.size();
  size_t i = 0;
  while (i < parts.size()) {
    // A ".." removes itself and the name before it: "a/b/../c" becomes "a/c". It stays when it
    // comes first, follows another kept ".." or follows an empty component, since there is no name
    // to cancel. After the erase, i - 1 is the index of the next component to look at.
    if (i > 0 && parts[i] == u".." && parts[i - 1] != u".." && !parts[i - 1].empty()) {
      parts.erase(parts.begin() + static_cast<long>(i - 1), parts.begin() + static_cast<long>(i + 1));
      --i;
    } else if (parts[i] == u".") {
      parts.erase(parts.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  // Drops the empty part that a closing slash leaves, so "a/" becomes "a". Two empty parts alone
  // are kept, which leaves "//" as it is.
  if (parts.size() >= 2 && parts.back().empty() && !(parts.size() == 2 && parts[0].empty())) parts.pop_back();
  // Each change above removes components, so an equal count means that nothing changed.
  if (parts.size() == before) return false;
  p = p.substr(0, root) + Join(parts, u'/');
  return true;
}

// Index where the last component starts, or -1 if there is none: for an empty path, one ending in
// a slash, or a bare "//server". Without a slash the leaf starts after the last colon, so "C:file"
// gives 2.
int LeafStart(const Units& p) {
  int n = static_cast<int>(p.size());
  if (n == 0) return -1;
  size_t slash = p.rfind(u'/');
  int start;
  if (slash == Units::npos) {
    size_t colon = p.rfind(u':');
    start = colon == Units::npos ? 0 : static_cast<int>(colon) + 1;
  } else if (slash == 1 && p[0] == u'/') {
    start = -1;
  } else {
    start = static_cast<int>(slash) + 1;
  }
  return start < n ? start : -1;
}

// The components of a path as a containment test sees them, with its root (volume prefix and
// leading '/') apart: every empty and "." component dropped and each ".." taken against the
// component before it. A ".." at the root of a rooted path stays at the root, as "/.." is "/";
// in a relative path a leading ".." remains, so it is under nothing that does not begin with it.
Components ContainmentComponents(const Units& p, Units& root) {
  size_t rootLength = RootLength(p);
  if (rootLength > p.size()) rootLength = p.size();
  root = p.substr(0, rootLength);
  Components parts;
  for (Units& part : Split(p.substr(rootLength), u'/', false)) {
    if (part == u".") continue;
    if (part == u"..") {
      // Only a real name can be cancelled. In "a/../../b" the first ".." removes "a", the second
      // finds nothing and stays, leaving ".." and "b".
      if (!parts.empty() && parts.back() != u"..") {
        parts.pop_back();
        continue;
      }
      if (!root.empty()) continue;
    }
    parts.push_back(std::move(part));
  }
  return parts;
}

Units LeafOf(const Units& p) {
  int start = LeafStart(p);
  return start < 0 ? Units() : p.substr(static_cast<size_t>(start));
}
}  // namespace

GPathName::GPathName(const GString& path) { SetPathString(path); }

GPathName::GPathName(const char* path) { SetPathString(GString::FromUTF8(path)); }

GPathName::GPathName(const GPathName& folder, const GString& relative) : GPathName(folder) { AppendString(relative); }

// Storing comes first because Normalize works on mPath itself.
void GPathName::SetPathString(const GString& path) {
  SetString(path);
  Normalize();
}

// An empty path stands for the current folder, which has to be written as "." outside this class.
void GPathName::ToNative(const GString& in, GString& out) const {
  if (in.IsEmpty()) {
    out = GString(".");
  } else {
    out = in;
  }
}

void GPathName::ToInternal(const GString& in, GString& out) const { out = in; }

// Stores the text without normalising it; callers that need the normal form use SetPathString or
// call Normalize afterwards.
void GPathName::SetString(const GString& path) {
  mPath = path;
  if (!mPath.IsEmpty()) mPath.MakeUnicode();
}

GString GPathName::NormalizedString(const GString& in) { return GPathName(in).GetPathString(); }

void GPathName::Normalize() {
  Units units = UnitsOf(mPath);
  if (NormalizeUnits(units)) mPath = StringOf(units);
}

GString GPathName::GetNativePath() const {
  GString native;
  ToNative(mPath, native);
  return native;
}

void GPathName::SetNativePath(const GString& native) {
  GString internal;
  ToInternal(native, internal);
  SetPathString(internal);
}

GString GPathName::CopyPathString() const {
  GString portable;
  ToPortable(mPath, portable);
  return portable;
}

void GPathName::SetPortablePath(const GString& portable) {
  GString internal;
  FromPortable(portable, internal);
  SetPathString(internal);
}

GString GPathName::GetFileURL() const {
  GString path = mPath;
  if (IsRelative()) {
    GPathName absolute;
    try {
      GGetCurrentFolder(absolute);
    } catch (const GException&) {
      absolute.Clear();  // a current folder that is gone leaves the path relative
    }
    absolute.AppendString(mPath);
    path = absolute.mPath;
  }
  Units units = UnitsOf(path);
  Units url = u"file://";
  for (char16_t c : units) {
    if (c == u' ') {
      url += u"%20";
    } else {
      url += c;
    }
  }
  return StringOf(url);
}

int GPathName::GetVolumePrefixLength() const { return VolumePrefixLength(UnitsOf(mPath)); }

bool GPathName::IsRooted() const { return IsRootedUnits(UnitsOf(mPath)); }

bool GPathName::HasDriveOrServer() const { return HasDriveOrServerUnits(UnitsOf(mPath)); }

// Includes the slash after the volume, so "C:/a" gives "C:/" and "//server/a" gives "//server/".
GPathName GPathName::GetRoot() const {
  Units units = UnitsOf(mPath);
  return GPathName(StringOf(units, 0, RootLength(units)));
}

GString GPathName::GetVolumeString() const {
  Units units = UnitsOf(mPath);
  return StringOf(units, 0, static_cast<size_t>(VolumePrefixLength(units)));
}

GPathName GPathName::GetVolume() const { return GPathName(GetVolumeString()); }

// Swaps only the volume part: "C:/a" with "D:" becomes "D:/a". A path without a volume gets the
// prefix put in front.
void GPathName::SetVolumePrefix(const GString& prefix) {
  Units units = UnitsOf(mPath);
  Units result = UnitsOf(prefix) + units.substr(static_cast<size_t>(VolumePrefixLength(units)));
  SetPathString(StringOf(result));
}

int GPathName::GetLeafStart() const { return LeafStart(UnitsOf(mPath)); }

GString GPathName::GetLeafName() const {
  Units leaf = LeafOf(UnitsOf(mPath));
  // Returns early because ToNative would turn an empty leaf into ".".
  if (leaf.empty()) return GString();
  GString native;
  ToNative(StringOf(leaf), native);
  return native;
}

GString GPathName::GetBaseName() const {
  Units leaf = LeafOf(UnitsOf(mPath));
  size_t dot = leaf.rfind(u'.');
  // A dot in first place belongs to the name, so ".profile" is its own base name. Otherwise the
  // last dot decides: "a.tar.gz" gives "a.tar".
  if (dot != Units::npos && dot > 0) leaf.resize(dot);
  return StringOf(leaf);
}

GString GPathName::GetExtension() const {
  Units leaf = LeafOf(UnitsOf(mPath));
  size_t dot = leaf.rfind(u'.');
  if (dot == Units::npos || dot == 0 || dot + 1 >= leaf.size()) return GString();
  return StringOf(leaf, dot + 1, Units::npos);
}

// Asks for a dot after the first character, not for text behind it: "a." counts here although
// GetExtension returns an empty string for it.
bool GPathName::HasExtension() const {
  Units leaf = LeafOf(UnitsOf(mPath));
  size_t dot = leaf.rfind(u'.');
  return !leaf.empty() && dot != Units::npos && dot > 0;
}

void GPathName::SetLeafName(const GString& name) {
  GString internal;
  ToInternal(name, internal);
  Units units = UnitsOf(mPath);
  int start = LeafStart(units);
  if (start >= 0) {
    // Cuts the slash along with the leaf, as AppendString puts one back: "/a/b" has start 3 and is
    // cut to "/a". With start 1, as in "/a", the slash is the root and has to stay.
    units.resize(static_cast<size_t>(start > 1 ? start - 1 : start));
    mPath = StringOf(units);
  }
  // Nothing is left when the path was empty or a lone name, so the new name becomes the whole
  // path.
  if (units.empty()) {
    SetString(internal);
  } else {
    AppendString(internal);
  }
}

// Replaces what follows the last dot, or adds a dot and the extension: with "md", "a.txt" and "a"
// both become "a.md", and ".profile" becomes ".profile.md". A path without a leaf is left alone.
void GPathName::SetExtension(const GString& extension) {
  Units leaf = LeafOf(UnitsOf(mPath));
  if (leaf.empty()) return;
  Units ext = UnitsOf(extension);
  size_t dot = leaf.rfind(u'.');
  Units newLeaf;
  // The name already ends in a dot, so "a." becomes "a.md" and not "a..md".
  if (dot != Units::npos && dot > 0 && dot + 1 == leaf.size()) {
    newLeaf = leaf + ext;
  } else if (dot != Units::npos && dot > 0) {
    newLeaf = leaf.substr(0, dot) + u'.' + ext;
  } else {
    newLeaf = leaf + u'.' + ext;
  }
  SetLeafName(StringOf(newLeaf));
}

// Keeps the extension: "a.txt" with "b" becomes "b.txt". Without one the whole leaf is replaced,
// including a closing dot.
void GPathName::SetBaseName(const GString& base) {
  GString extension = GetExtension();
  if (extension.IsEmpty()) {
    SetLeafName(base);
    return;
  }
  SetLeafName(StringOf(UnitsOf(base) + u'.' + UnitsOf(extension)));
}

// A path without a leaf, such as "/", is its own parent, because GetPrefix returns the whole path
// for -1. A lone name has an empty parent.
GPathName GPathName::GetParent() const { return GetPrefix(GetLeafStart()); }

GPathName GPathName::GetPrefix(int index) const {
  if (index == -1) return GPathName(mPath);
  Units units = UnitsOf(mPath);
  if (index == 1) return GPathName(StringOf(units, 0, 1));
  if (index < 2) return GPathName();
  size_t k = static_cast<size_t>(index);
  // Drops the slash before the leaf, so "/a/b" at 3 gives "/a". At the root the slash is kept:
  // "C:/a" at 3 gives "C:/", since "C:" alone would no longer be rooted.
  if (k != RootLength(units)) --k;
  return GPathName(StringOf(units, 0, k));
}

// Adds a relative part and normalises the whole, so a ".." in it climbs: "/a/b" with "../c" gives
// "/a/c". An empty part changes nothing. A part with a leading slash throws, unless this path is
// empty and simply takes it over.
void GPathName::AppendString(const GString& part) {
  if (part.IsEmpty()) return;
  if (mPath.IsEmpty()) {
    SetPathString(part);
    return;
  }
  Units tail = UnitsOf(part);
  if (!tail.empty() && tail[0] == u'/') throw GSimpleException(kPathNotRelative);
  Units units = UnitsOf(mPath);
  if (units.back() != u'/') units += u'/';
  units += tail;
  SetPathString(StringOf(units));
}

// Climbs from base to the last common folder and goes down from there: "/a/b/c" against "/a/d"
// shares "a", so one ".." is followed by "b/c". Equal paths give an empty result. Both paths must
// be absolute and have the same root, or it throws.
GPathName GPathName::MakeRelative(const GPathName& base) const {
  if (!IsAbsolute() || !base.IsAbsolute()) throw GSimpleException(kPathNotAbsolute);
  if (!GetRoot().Compare(base.GetRoot())) throw GSimpleException(kDifferentVolumes);
  Components mine = Split(UnitsOf(mPath), u'/', false);
  Components theirs = Split(UnitsOf(base.mPath), u'/', false);
  size_t common = 0;
  while (common < mine.size() && common < theirs.size() && mine[common] == theirs[common]) ++common;
  Components parts;
  for (size_t i = common; i < theirs.size(); ++i) parts.push_back(u"..");
  for (size_t i = common; i < mine.size(); ++i) parts.push_back(mine[i]);
  GPathName result;
  result.SetString(StringOf(Join(parts, u'/')));
  result.Normalize();
  return result;
}

// Compares characters, not components, so "/ab" begins with "/a" too. Use IsUnder to ask whether a
// path lies inside a folder.
bool GPathName::BeginsWith(const GPathName& prefix) const {
  Units units = UnitsOf(mPath);
  size_t length = static_cast<size_t>(prefix.mPath.UnitLength());
  if (units.size() < length) return false;
  return prefix.Compare(GPathName(StringOf(units, 0, length)));
}

// Strict containment by whole components: "/a/b" is under "/a", but "/ab" and "/a" itself are not.
// An empty path on either side gives false. Symbolic links are not followed, as only the text is
// compared.
bool GPathName::IsUnder(const GPathName& folder) const {
  if (IsEmpty() || folder.IsEmpty()) return false;
  Units rootOfPath;
  Units rootOfFolder;
  Components path = ContainmentComponents(UnitsOf(mPath), rootOfPath);
  Components above = ContainmentComponents(UnitsOf(folder.mPath), rootOfFolder);
  if (rootOfPath != rootOfFolder || path.size() <= above.size()) return false;
  for (size_t i = 0; i < above.size(); ++i) {
    if (path[i] != above[i]) return false;
  }
  return true;
}

void GPathName::PosixToHFS(const GString& in, GString& out) {
  // The output is cleared before the input is read, so the two must be different strings.
  out.Clear();
  Units units = UnitsOf(in);
  if (units.empty()) return;
  Components parts = Split(units, u'/', true);
  size_t start = 0;
  // An absolute path starts with its volume: "/Volumes/Disk/a" becomes "/Volumes/Disk:a", and
  // "/a/b" becomes "/:a:b". A volume alone gets an empty part, so that it ends in a colon.
  if (parts[0].empty()) {
    Units volume = u"/";
    if (parts.size() >= 3 && parts[1] == u"Volumes") {
      volume = u"/Volumes/" + parts[2];
      parts.erase(parts.begin() + 1, parts.begin() + 3);
    }
    parts[0] = volume;
    if (parts.size() == 1) {
      parts.push_back(Units());
      start = 2;
    } else {
      start = 1;
    }
  } else if (parts.size() > 1 || parts[0] == u"..") {
    // A leading colon marks a relative path, so "a/b" becomes ":a:b". A single name needs none and
    // stays as it is.
    parts.insert(parts.begin(), Units());
  }
  // A parent step is written as an empty part between colons, so a closing ".." needs one more
  // colon: ".." becomes "::".
  if (parts.back() == u"..") parts.push_back(Units());
  // Starts after the volume, whose slashes must stay. In the other parts a colon would read as a
  // separator and is stored as a slash; HFSToPosix reverses this.
  for (size_t i = start; i < parts.size(); ++i) {
    if (parts[i] == u"..") {
      parts[i].clear();
    } else {
      for (char16_t& c : parts[i]) {
        if (c == u':') c = u'/';
      }
    }
  }
  out = StringOf(Join(parts, u':'));
}

void GPathName::HFSToPosix(const GString& in, GString& out) {
  out.Clear();
  Units units = UnitsOf(in);
  if (units.empty()) return;
  Components parts = Split(units, u':', true);
  Units volume;
  // A leading colon means relative. Otherwise text before the first colon is the volume, and text
  // without any colon is a plain name.
  if (parts[0].empty()) {
    parts.erase(parts.begin());
  } else if (parts.size() > 1) {
    volume = parts[0];
    parts.erase(parts.begin());
  }
  // One empty part at the end only reflects a closing colon. Left in, it would be read as a parent
  // step and ":a:" would become "a/..".
  if (!parts.empty() && parts.back().empty()) parts.pop_back();
  for (Units& part : parts) {
    if (part.empty()) {
      part = u"..";
    } else {
      for (char16_t& c : part) {
        if (c == u'/') c = u':';
      }
    }
  }
  Units joined = Join(parts, u'/');
  if (!volume.empty()) {
    // The volume "/" already ends in a slash, so "/:a" gives "/a" and not "//a".
    if (volume.back() != u'/') volume += u'/';
    joined = volume + joined;
  }
  out = StringOf(joined);
}

// Replaces one character by one, so the length stays the same: "a:b?" with the Windows flag and
// '_' becomes "a_b_". Flags add up to one set of forbidden characters. The replacement itself is
// not checked against that set, so the caller must choose one that is allowed.
void GReplaceInvalidFileNameChars(GString& name, int flags, char16_t replacement) {
  Units forbidden;
  auto forbid = [&forbidden](const char16_t* chars) {
    for (const char16_t* c = chars; *c != 0; ++c) {
      if (forbidden.find(*c) == Units::npos) forbidden += *c;
    }
  };
  if (flags & kGFileNameColon) forbid(u":");
  if (flags & (kGFileNameSlash | kGFileNameSlashToo)) forbid(u"/");
  if (flags & kGFileNameWindows) forbid(u":/\\*?\"<>|");
  if (forbidden.empty() || name.IsEmpty()) return;
  Units units = UnitsOf(name);
  bool changed = false;
  for (char16_t& c : units) {
    if (forbidden.find(c) != Units::npos) {
      c = replacement;
      changed = true;
    }
  }
  if (changed) name = StringOf(units);
}
