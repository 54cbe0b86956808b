// What the hot folder editor shows of files it names: profile and action list texts and titles,
// the report templates and languages the PDF library offers, and the test mail.
#include <utility>

#include "base/encoding/GEncoding.h"
#include "base/error/GException.h"
#include "base/file/GDirectoryIterator.h"
#include "base/file/GFileSystem.h"
#include "base/file/GSpecialFolders.h"
#include "base/locale/GLocalization.h"
#include "base/net/GMailSender.h"
#include "base/net/GNetServices.h"
#include "base/string/GBuffer.h"
#include "common/settings/GQXCPreferences.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "processing/library/PdfLibInformation.h"
#include "processing/profile/ProfileLibFiles.h"

namespace {

// These numbers are string ids that GGetString turns into the text shown to the user.
constexpr int kActionListNotFound = 41100220;
constexpr int kInvalidPdfProfile = 41102006;
constexpr int kDefaultLanguage = 41104000;
constexpr int kVouchedChoices[] = {41100200, 41100201, 41100202};
constexpr int kTestSender = 41100250;
constexpr int kTestSubject = 41100251;
constexpr int kTestBody = 41100252;
// The start folder is searched with depth 6 and each level below it with one less, until the depth
// falls below 0. That covers the start folder and six levels of subfolders.
constexpr int kTemplateDepth = 6;

// Folder 11, the program's resources, and 33 and 35, the shared and the user's preferences.
constexpr int kResourcesFolder = 11;
constexpr int kSharedPrefsFolder = 33;
constexpr int kUserPrefsFolder = 35;

// A special folder the monitor's start-up registers, else the folder it is registered as.
GPathName SpecialFolder(int number, int fallbackBase, const char* fallbackLeaf) {
  try {
    const GPathName registered = GGetSpecialFolderPath(number);
    // An empty registration is treated like a failed lookup: both go on to the fallback folder.
    if (!registered.IsEmpty()) return registered;
  } catch (const GException&) {
  }
  try {
    return GPathName(GGetSpecialFolderPath(fallbackBase), GString(fallbackLeaf));
  } catch (const GException&) {
    // An empty path means the folder is not available. ProfileDisplayText skips such a root.
    return GPathName();
  }
}

// Turns a failed lookup into an empty path, so that callers test IsEmpty() and need no handler of
// their own.
GPathName InFolder(int number, const char* leaf) {
  try {
    return GPathName(GGetSpecialFolderPath(number), GString(leaf));
  } catch (const GException&) {
    return GPathName();
  }
}

struct Root {
  GPathName folder;
  int label;
};

// The order matters, because ProfileDisplayText takes the first root that contains the path. The
// list is built anew on every call, so it follows a folder registered later.
std::vector<Root> Roots(bool actionLists) {
  if (actionLists) {
    return {{InFolder(kSharedPrefsFolder, "Action Lists"), 41001209},
            {SpecialFolder(19, kResourcesFolder, "Action Lists"), 41001212},
            {SpecialFolder(20, kUserPrefsFolder, "Action Lists"), 41001210}};
  }
  return {{InFolder(kSharedPrefsFolder, "PDF Profiles"), 41001207},
          {SpecialFolder(17, kResourcesFolder, "PDF Profiles"), 41001211},
          {SpecialFolder(18, kUserPrefsFolder, "PDF Profiles"), 41001208}};
}

// The four texts the profile library gives of a file: name, description, author, summary.
bool Info(const GPathName& path, GString (&texts)[4]) {
  // Library results below 2000 count as success, here and in the PdfLib calls further down. On
  // failure the caller picks its own fallback text.
  return GetProfileFileInfoShort(path, texts[0], texts[1], texts[2], texts[3]) < 2000;
}

// Joins author and description: "Ann" and "Check fonts" give "Ann - Check fonts". If only one of
// them is filled it stands alone, and if both are empty the title is just the dash. The summary
// goes to fourth.
void Title(const GPathName& path, GString& title, GString& fourth) {
  title.Clear();
  fourth.Clear();
  if (path.IsEmpty()) return;
  GString texts[4];
  Info(path, texts);
  const GString& t2 = texts[1];
  const GString& t3 = texts[2];
  if (!t3.IsEmpty() && !t2.IsEmpty()) {
    title = t3;
    title += GString(" - ");
    title += t2;
  } else if (!t3.IsEmpty() || !t2.IsEmpty()) {
    title = t3.IsEmpty() ? t2 : t3;
  } else {
    title = GString(" - ");
  }
  fourth = texts[3];
}

// Names and paths, and likewise language names and codes, are parallel lists: the same index means
// the same entry, so they must grow together. The flags record that a search was made, not that it
// found something.
struct ProcessLists {
  bool templatesFound = false;
  std::vector<GString> templateNames;
  std::vector<GPathName> templatePaths;
  bool languagesFound = false;
  std::vector<GString> languageNames;
  std::vector<GString> languageCodes;
};

// One set of lists serves all editors. It is created on the first call and lives until the program
// ends.
ProcessLists& Lists() {
  static ProcessLists lists;
  return lists;
}

// Lists the files of a folder before going into its subfolders. The first template with a given
// name wins, and a later one with that name is left out.
void FindTemplates(const GPathName& folder, int depth, ProcessLists& lists) {
  if (folder.IsEmpty() || depth < 0) return;
  // Each level of the recursion catches its own exceptions, so a subfolder that cannot be read
  // does not stop the search of its neighbours. Templates found before the failure stay listed.
  try {
    GDirectoryIterator files;
    files.Start(folder, GDirectoryIterator::kFiles, 0);
    GPathName file;
    while (files.Next(file)) {
      bool valid = false;
      GString name;
      if (PdfLibGetReportTemplateInfo(file, valid, name) >= 2000 || !valid) continue;
      // A template without a name of its own appears under its file name. This comes before the
      // duplicate check, so that the check compares the names really shown.
      if (name.IsEmpty()) name = file.GetBaseName();
      bool listed = false;
      for (const GString& each : lists.templateNames) listed = listed || each == name;
      if (listed) continue;
      lists.templateNames.push_back(name);
      lists.templatePaths.push_back(file);
    }
    GDirectoryIterator folders;
    folders.Start(folder, GDirectoryIterator::kFolders, 0);
    GPathName sub;
    while (folders.Next(sub)) FindTemplates(sub, depth - 1, lists);
  } catch (const GException&) {
    // A folder that cannot be listed offers no templates.
  }
}

void EnsureTemplates() {
  ProcessLists& lists = Lists();
  if (lists.templatesFound) return;
  // Set before the search, so a search that finds nothing is not repeated on every call.
  // ForgetProcessLists makes the next call search again.
  lists.templatesFound = true;
  const GPathName builtIn = InFolder(kResourcesFolder, "Report Templates");
  const GPathName shared = InFolder(kSharedPrefsFolder, "Report Templates");
  const GPathName custom = shared.IsEmpty() ? GPathName() : GPathName(shared, GString("Custom"));
  // The built-in folder comes first, so its template is the one kept when a custom template has
  // the same name.
  for (const GPathName& folder : {builtIn, custom}) {
    if (folder.IsEmpty()) continue;
    try {
      // A failure here does not matter to the search: FindTemplates copes with a folder that
      // cannot be listed.
      GCreateFolder(folder);
    } catch (const GException&) {
    }
    FindTemplates(folder, kTemplateDepth, lists);
  }
}

void EnsureLanguages() {
  ProcessLists& lists = Lists();
  if (lists.languagesFound) return;
  lists.languagesFound = true;
  // The default language is always entry 0 and has an empty code. It is added before the library
  // is asked, so the list has a choice even when that call fails.
  lists.languageNames.push_back(GGetString(kDefaultLanguage));
  lists.languageCodes.push_back(GString());
  GTable<GString> codes;
  GTable<GString> names;
  if (PdfLibGetSupportedLanguages(codes, names) >= 2000) return;
  // Stops at the shorter of the two tables, which keeps names and codes in step.
  for (int i = 0; i < codes.Count() && i < names.Count(); ++i) {
    lists.languageCodes.push_back(codes[i]);
    lists.languageNames.push_back(names[i]);
  }
}

}  // namespace

// Shows where a file lies in place of its raw path: the label of the root, each folder between,
// then the name the library gives. A profile named "Offset" in the subfolder Print reads as root
// label, Print, Offset, with the separator between them. A path outside the roots is shown in
// full.
GString GQXMTHotFolderEditor::ProfileDisplayText(const GPathName& path, bool actionList) {
  if (path.IsEmpty()) return GString();
  for (const Root& root : Roots(actionList)) {
    if (root.folder.IsEmpty() || !path.IsUnder(root.folder)) continue;
    GString text = GGetString(root.label);
    const GString separator = GString::FromUTF8(" \xE2\x96\xB6 ");
    GPathName relative;
    try {
      relative = path.MakeRelative(root.folder);
    } catch (const GException&) {
      // Leaves the loop over the roots, so the full path is shown instead.
      break;
    }
    // Collected from the file upwards, each folder in front of the ones found before.
    std::vector<GString> parts;
    // Starts at the parent, because the file's own name is added last, from the profile itself.
    for (GPathName folder = relative.GetParent(); !folder.IsEmpty(); folder = folder.GetParent())
      parts.insert(parts.begin(), folder.GetLeafName());
    for (const GString& part : parts) {
      text += separator;
      text += part;
    }
    GString texts[4];
    text += separator;
    text += Info(path, texts) && !texts[0].IsEmpty() ? texts[0] : path.GetBaseName();
    return text;
  }
  return path.GetNativePath();
}

GString GQXMTHotFolderEditor::GetActionListText(int index) const {
  const GTable<GPathName>& lists = mData.GetActionLists();
  if (index < 0 || index >= lists.Count()) return GString();
  return ProfileDisplayText(lists[index], true);
}

void GQXMTHotFolderEditor::GetActionListNames(GTable<GString>& out) const {
  out.RemoveAll();
  // Each path gives exactly one entry, with a "not found" text for an unreadable file, so that
  // positions in out match those in the definition.
  for (const GPathName& path : mData.GetActionLists()) {
    GString texts[4];
    out.Append(Info(path, texts) ? texts[0] : GGetString(kActionListNotFound));
  }
}

void GQXMTHotFolderEditor::GetSelectedActionListTitle(GString& title, GString& fourth) const {
  const GTable<GPathName>& lists = mData.GetActionLists();
  // The selection is checked on each call, as it may be unset or lie beyond the end of the current
  // lists.
  if (mActionListSelection < 0 || mActionListSelection >= lists.Count()) {
    title.Clear();
    fourth.Clear();
    return;
  }
  Title(lists[mActionListSelection], title, fourth);
}

GString GQXMTHotFolderEditor::GetPdfProfileText() const { return ProfileDisplayText(mData.GetPdfProfile(), false); }

GString GQXMTHotFolderEditor::GetPdfProfileName() const {
  GString texts[4];
  return Info(mData.GetPdfProfile(), texts) ? texts[0] : GGetString(kInvalidPdfProfile);
}

void GQXMTHotFolderEditor::GetPdfProfileTitle(GString& title, GString& fourth) const {
  Title(mData.GetPdfProfile(), title, fourth);
}

void GQXMTHotFolderEditor::GetReportTemplates(std::vector<GString>& names, std::vector<GPathName>& paths) {
  EnsureTemplates();
  names = Lists().templateNames;
  paths = Lists().templatePaths;
}

// The lists are shared, so this makes every editor search again at its next request.
void GQXMTHotFolderEditor::ForgetProcessLists() { Lists() = ProcessLists(); }

void GQXMTHotFolderEditor::GetReportTemplateNames(GTable<GString>& out) const {
  EnsureTemplates();
  out.RemoveAll();
  for (const GString& name : Lists().templateNames) out.Append(name);
}

// Gives -1 when the definition's template is not among those found.
int GQXMTHotFolderEditor::GetReportTemplateIndex() const {
  EnsureTemplates();
  const std::vector<GPathName>& paths = Lists().templatePaths;
  for (size_t i = 0; i < paths.size(); ++i)
    if (paths[i] == mData.GetPdfReportLayoutPath()) return static_cast<int>(i);
  return -1;
}

void GQXMTHotFolderEditor::SelectReportTemplate(int index) {
  EnsureTemplates();
  const std::vector<GPathName>& paths = Lists().templatePaths;
  if (index < 0 || index >= static_cast<int>(paths.size())) {
    mData.SetPdfReportLayoutPath(GPathName());
    return;
  }
  // Choosing the current template again changes nothing and sends no notification.
  if (index == GetReportTemplateIndex()) return;
  mData.SetPdfReportLayoutPath(paths[static_cast<size_t>(index)]);
  Notify(eHFE_ReportTemplate);
}

void GQXMTHotFolderEditor::GetReportLanguageNames(GTable<GString>& out) const {
  EnsureLanguages();
  out.RemoveAll();
  for (const GString& name : Lists().languageNames) out.Append(name);
}

int GQXMTHotFolderEditor::GetReportLanguageIndex() const {
  EnsureLanguages();
  const std::vector<GString>& codes = Lists().languageCodes;
  for (size_t i = 0; i < codes.size(); ++i)
    if (codes[i] == mData.GetLanguage()) return static_cast<int>(i);
  return -1;
}

void GQXMTHotFolderEditor::SetReportLanguageIndex(int index) {
  EnsureLanguages();
  const std::vector<GString>& codes = Lists().languageCodes;
  // An index outside the list leaves the language as it is, and so does the current one.
  if (index < 0 || index >= static_cast<int>(codes.size()) || index == GetReportLanguageIndex()) return;
  mData.SetLanguage(codes[static_cast<size_t>(index)]);
  Notify(eHFE_ReportLanguage);
}

void GQXMTHotFolderEditor::GetVouchedPDFChoices(GTable<GString>& out) {
  out.RemoveAll();
  for (int id : kVouchedChoices) out.Append(GGetString(id));
}

bool GQXMTHotFolderEditor::SendTestMail(GString& error) {
  error.Clear();
  GQXMTPrefsMgrTool* prefs = GetPrefsMgrTool();
  // Without the preferences there is no server to ask. The result is false and error stays empty.
  if (prefs == nullptr) return false;
  const GQXCPreferences& preferences = prefs->GetEditedPreferences();
  // The network services are counted: the monitor's own start keeps them running, a test starts
  // them for this one mail.
  GNetInitialize();
  bool sent = false;
  try {
    GMailSender sender;
    sender.SetCredentials(preferences.GetSmtpUserName(), preferences.GetSmtpPassword());
    GBuffer server;
    preferences.GetSmtpServerName().ConvertTo(server, GEncoding::GetASCII());
    const GTable<GPathName> attachments;
    sent = sender.SendMail(server, preferences.GetSmtpServerPort(), mData.GetNotificationEmailAddress(),
                           mData.GetNotificationEmailName(), preferences.GetAdminEmailAddress(),
                           GGetString(kTestSender), GGetString(kTestSubject), GGetString(kTestBody), attachments,
                           GString("QuarrixServerMail"), nullptr);
    error = sender.GetErrorText();
  } catch (const GException& exception) {
    exception.GetDescription(error);
    // The exception may also come from reading the error text, after sent was already set.
    sent = false;
  }
  // Must be reached once for each GNetInitialize. The handler above lets a GException continue to
  // this line, and an early return from the try block would leave the services counted as in use.
  GNetTerminate();
  return sent;
}
