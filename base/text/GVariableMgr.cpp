/*
 * Expands the percent-delimited variables in a text. The constructor fills a table from name to
 * kind. Substitute then cuts the text into plain runs and %name% tokens and hands each token to
 * ResolveVariable, which gets a built-in value from the matching virtual getter through
 * ValueOfKind and asks GetCustomVariable about other names. Folder kinds are treated apart twice:
 * their values skip the file-name cleaning, and Substitute joins them to the following text with a
 * single separator.
 */
#include "base/text/GVariableMgr.h"

#include "base/container/GTable.h"
#include "base/encoding/GEncoding.h"
#include "base/file/GSpecialFolders.h"
#include "base/path/GPathName.h"
#include "base/prefs/GStringDictionary.h"
#include "base/string/GBuffer.h"
#include "base/time/GDateTime.h"

namespace {
// The separator a folder value ends with. Texts are written Windows-style ("%Desktop%\x.pdf");
// on this platform a path continues with '/', and a backslash would become part of a file name.
constexpr char16_t kFolderSeparator = u'/';
constexpr int kWindowsFolder = -1;
constexpr int kTempFolder = -2;

// Both forms count: a text may continue with a backslash after a folder variable, while the folder
// value itself ends with '/'.
bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

void FolderText(void (*getFolder)(GPathName&), GString& out) {
  GPathName folder;
  getFolder(folder);
  out = folder.GetNativePath();
}
}  // namespace

// The group is compared by equality, not tested as bits. With a value outside the three groups the
// table stays empty and each name goes to GetCustomVariable. Names are stored with both percent
// signs, because that is the form Substitute looks up.
GVariableMgr::GVariableMgr(bool safeNames, int group) : mSafeNames(safeNames) {
  if (group == kGroupValues || group == kGroupAll) {
    Register("%Date%", kDate);
    Register("%Time%", kTime);
    Register("%User Name%", kUserName);
    Register("%User Company%", kUserCompany);
    Register("%Unique ID%", kUniqueID);
    Register("%Current Document Name%", kCurrentDocumentName);
  }
  if (group == kGroupFolders || group == kGroupAll) {
    Register("%Desktop%", kDesktop);
    Register("%My Documents%", kMyDocuments);
    Register("%Program Files%", kProgramFiles);
    Register("%Temp%", kTemp);
    Register("%System Disk%", kSystemDisk);
  }
}

GVariableMgr::~GVariableMgr() = default;

void GVariableMgr::Register(const char* name, int kind) { mVariables.Insert(GString(name), kind); }

// The folder kinds are not one range: 4 to 7 and 10 are folders, but 8 and 9 between them are not.
// A new folder kind has to be added here, or its value is cleaned like a file name and gets no
// separator.
bool GVariableMgr::IsFolderKind(int kind) {
  return kind == kDesktop || kind == kMyDocuments || kind == kProgramFiles || kind == kTemp || kind == kSystemDisk;
}

void GVariableMgr::ValueOfKind(int kind, GString& value) {
  switch (kind) {
    case kDate:
      GetDate(value);
      break;
    case kTime:
      GetTime(value);
      break;
    case kUserName:
      GetUserName(value);
      break;
    case kUserCompany:
      GetUserCompany(value);
      break;
    case kDesktop:
      GetDesktop(value);
      break;
    case kMyDocuments:
      GetMyDocuments(value);
      break;
    case kProgramFiles:
      GetProgramFiles(value);
      break;
    case kTemp:
      GetTemp(value);
      break;
    case kUniqueID:
      GetUniqueID(value);
      break;
    case kCurrentDocumentName:
      GetCurrentDocumentName(value);
      break;
    case kSystemDisk:
      GetSystemDisk(value);
      break;
    default:
      value.Clear();
      break;
  }
}

// This implementation returns true even for an unknown name, whose value becomes the name itself.
// A false result, which makes Substitute fail, can come only from an override.
bool GVariableMgr::ResolveVariable(const GString& name, GString& value) {
  const int* kind = mVariables.Find(name);
  if (kind != nullptr) {
    ValueOfKind(*kind, value);
    // A folder value has to keep its path separators, so only the other built-in kinds are
    // cleaned.
    if (mSafeNames && !IsFolderKind(*kind)) GReplaceInvalidFileNameChars(value, kGFileNameAll, u'_');
    return true;
  }
  if (!GetCustomVariable(name, value)) value = name;
  return true;
}

// Appends to the table without emptying it, and lists registered names only. A subclass with
// custom variables has to override this for them to appear, and GetVariables then picks them up
// too.
void GVariableMgr::GetVariableNames(GTable<GString>& names) {
  GHashTableIterator<GString, int> it(mVariables);
  while (it.Next()) names.Append(it.Key());
}

void GVariableMgr::GetVariables(GStringDictionary& variables) {
  GTable<GString> names;
  GetVariableNames(names);
  for (const GString& name : names) {
    GString value;
    ResolveVariable(name, value);
    variables.Set(name, value);
  }
}

void GVariableMgr::GetDate(GString& out) {
  GDateTime now;
  GetNow(now);
  // The PDF date text carries the fields in the value's own (local) zone: "D:YYYYMMDD...".
  GBuffer pdf;
  now.WritePdfDate(pdf);
  GBuffer date;
  // Offsets count from the "D:" prefix: the year is at 2, the month at 6, the day at 8.
  // "D:20240305..." becomes "2024-03-05".
  date.Append(pdf.Data() + 2, 4);
  date.AppendChar('-');
  date.Append(pdf.Data() + 6, 2);
  date.AppendChar('-');
  date.Append(pdf.Data() + 8, 2);
  out = GString(date.CStr());
}

void GVariableMgr::GetTime(GString& out) {
  GDateTime now;
  GetNow(now);
  now.FormatTime(out, false, GString());
}

void GVariableMgr::GetDesktop(GString& out) { FolderText(&GGetDesktopFolder, out); }

void GVariableMgr::GetMyDocuments(GString& out) { FolderText(&GGetMyDocumentsFolder, out); }

void GVariableMgr::GetProgramFiles(GString& out) { FolderText(&GGetProgramFilesFolder, out); }

void GVariableMgr::GetTemp(GString& out) { out = GGetSpecialFolderPath(kTempFolder).GetNativePath(); }

void GVariableMgr::GetSystemDisk(GString& out) {
  // The volume of the system folder: a drive or a server share where paths have them; here,
  // where they do not, the root folder under which the system's folders lie.
  GPathName system = GGetSpecialFolderPath(kWindowsFolder);
  out = system.GetVolumeString();
  if (out.IsEmpty()) {
    GPathName root;
    GGetRootFolder(root);
    out = root.GetNativePath();
  }
}

bool GVariableMgr::GetCustomVariable(const GString&, GString& value) {
  value.Clear();
  return false;
}

// Clears the result before reading the text, so the two must be different objects. Values are
// appended to the result and not scanned again, so a percent sign inside a value stays as it is.
bool GVariableMgr::Substitute(const GString& text, GString& out) {
  out.Clear();
  GBuffer units;
  text.ConvertTo(units, GEncoding::GetUnicode());
  const int n = units.WideLength();
  GBuffer result;
  bool afterFolder = false;
  int pos = 0;
  while (pos < n) {
    int percent = units.FindWideChar(u'%', pos);
    if (percent != pos) {
      int end = percent < 0 ? n : percent;
      int from = pos;
      // The folder value already ends with a separator, so one leading separator of the run is
      // dropped: with a desktop of "/d", "%Desktop%\x.pdf" gives "/d/x.pdf". A second separator
      // would be kept.
      if (afterFolder && IsSeparator(units.WideAt(from))) ++from;
      // Positions count UTF-16 units, while Append takes bytes, hence the factor of two.
      result.Append(units.Data() + 2 * from, 2 * (end - from));
      afterFolder = false;
      pos = end;
      continue;
    }
    int closing = units.FindWideChar(u'%', pos + 1);
    if (closing < 0) {
      out.Clear();
      return false;
    }
    if (closing == pos + 1) {
      // "%%" is a text token holding one percent sign.
      result.AppendWideChar(u'%');
      afterFolder = false;
      pos = closing + 1;
      continue;
    }
    // The name keeps both percent signs: for "%Date%" at 0 the closing sign is at 5, which makes 6
    // units.
    GString name = GString::FromUnits(reinterpret_cast<const char16_t*>(units.Data()) + pos, closing - pos + 1);
    GString value;
    if (!ResolveVariable(name, value)) {
      out.Clear();
      return false;
    }
    // Only registered folder kinds count here. The value of a custom variable is joined to the
    // next text unchanged, even if it is a path.
    const int* kind = mVariables.Find(name);
    afterFolder = kind != nullptr && IsFolderKind(*kind);
    GBuffer valueUnits;
    value.ConvertTo(valueUnits, GEncoding::GetUnicode());
    result += valueUnits;
    int length = valueUnits.WideLength();
    // The length test comes first, because an empty value has no last unit to look at. A value
    // that already ends with a separator, such as the root "/", is not given a second one.
    if (afterFolder && (length == 0 || !IsSeparator(valueUnits.WideAt(length - 1)))) {
      result.AppendWideChar(kFolderSeparator);
    }
    pos = closing + 1;
  }
  out = GString(result, GEncoding::GetUnicode());
  return true;
}
