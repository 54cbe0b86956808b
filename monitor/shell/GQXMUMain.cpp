/*
 * Runs the monitor from its command line to its shut-down. GQXMUMonitorMain gathers the files
 * named on the command line, starts the counted basics and tries to take the user's
 * single-instance mutex. The first instance builds the application and runs the event loop, while
 * a later one posts its files to the first and ends. InitializeApplication marks each stage before
 * doing it, and UndoSteps uses those marks to take the stages down in a fixed order. The remaining
 * functions check the watchdog, start and end the PDF and profile libraries, and rescue unsent log
 * lines.
 */
#include "monitor/shell/GQXMUMain.h"

#include <memory>
#include <string>

#include "soap/frame/GQXWProxy.h"
#include "base/container/GTable.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/encoding/GEncoding.h"
#include "base/error/GException.h"
#include "base/file/GFileSystem.h"
#include "base/file/GSpecialFolders.h"
#include "base/ipc/GIPCDispatcher.h"
#include "base/ipc/GIPCNames.h"
#include "base/ipc/GIPMutexBase.h"
#include "base/locale/GLanguageRegistry.h"
#include "base/locale/GLocalization.h"
#include "base/net/GNetServices.h"
#include "base/path/GPathName.h"
#include "base/prefs/GPrefsFile.h"
#include "base/process/GProcess.h"
#include "base/startup/GLibraryStartup.h"
#include "base/stream/GFileOutputStream.h"
#include "base/stream/GTextWriter.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/system/GProgramIdentity.h"
#include "base/system/GSystem.h"
#include "base/system/GVersionInfo.h"
#include "common/log/GQXCLogSupport.h"
#include "gui/core/NimUIApplication.h"
#include "gui/desktop/NimUIDesktop.h"
#include "gui/menu/NimUIMenuBar.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "monitor/shell/GQXMUApplication.h"
#include "monitor/shell/GQXMUChangeWatchdogUser.h"
#include "monitor/shell/GQXMUMainLogsView.h"
#include "monitor/shell/GQXMUMainWindow.h"
#include "monitor/shell/GQXMUWaitForLogsDialog.h"
#include "monitor/shell/LanguageChangedPrefsObserver.h"
#include "monitor/shell/GQXMUMenuBar.h"
#include "monitor/shell/GQXMUShellHooks.h"
#include "monitor/shell/GQXMUShellParts.h"
#include "monitor/shell/GQXMUStringTableInit.h"
#include "monitor/shell/QuitWatchdogMenuObserver.h"
#include "monitor/tools/GQXMTHistoryMgrTool.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/tools/GQXMTSOAPTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "monitor/tools/GQXMTWatchdogAccount.h"
#include "monitor/widgets/GauAlerts.h"
#include "monitor/widgets/GauSenderHelpers.h"
#include "monitor/widgets/GauStartup.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "processing/interface/GQXLPException.h"
#include "processing/interface/GQXLPInterface.h"
#include "processing/interface/GQXLPInterfaceLayer.h"
#include "processing/profile/ProfileLibrary.h"
#include "soap/frame/GQXCDebugOutput.h"
#include "soap/frame/GQXCProxyManager.h"
#include "sysframework/core/NimSysAssert.h"
#include "sysframework/prefs/PreferenceStoreRegistry.h"
#include "base/support/GSupportInfo.h"

namespace {
// Ids of localized texts, apart from the last constant, which limits the user name taken into the
// mutex name.
constexpr int kEnglishFallbackTitle = 41102030;
constexpr int kEnglishFallbackText = 41000088;
constexpr int kErrorTitle = 41000068;
constexpr int kDifferentWatchdogText = 41000090;
constexpr int kOlderWatchdogText = 41000091;
constexpr int kNotRunningTitle = 41000064;
constexpr int kNotRunningText = 41000065;
constexpr int kStartNowText = 41000066;
constexpr int kStartFailedText = 41000069;
constexpr int kOKText = 11;
constexpr int kYesText = 15;
constexpr int kNoText = 16;
constexpr int kMaxMutexNameLength = 255;

// The monitor's single-instance mutex and the counted start of its basics.
struct MainState {
  // Counts InitializeBasics calls not yet matched by FinalizeBasics; only the steps from 0 to 1
  // and from 1 to 0 do any work.
  int basicsCount = 0;
  // Set only in an instance that won the lock; destroying it gives the lock up.
  std::unique_ptr<GIPMutex> instanceMutex;
};

// A local static is made on first use, so it does not depend on the order in which the statics of
// different files are constructed.
MainState& State() {
  static MainState state;
  return state;
}

void Debug(const char* text) {
  GString line(text);
  line += GString("\n");
  GQXCDebugOutput::Write(line);
}

void Debug(const GString& text) {
  GString line(text);
  line += GString("\n");
  GQXCDebugOutput::Write(line);
}

void DebugException(const char* prefix, const GException& exception) {
  GString line(prefix);
  GString description;
  exception.GetDescription(description);
  line += description;
  Debug(line);
}

void Alert(int titleID, int textID) {
  // The number after the text goes with the count of buttons in use; the unused button texts are
  // passed empty.
  GauShowAlert(GauLocalizedString(titleID), GauLocalizedString(textID), 1, GauLocalizedString(kOKText),
               std::u16string(), std::u16string(), std::u16string());
}

void AlertText(int titleID, const GString& text) {
  GauShowAlert(GauLocalizedString(titleID), GStringToWString(text), 1, GauLocalizedString(kOKText), std::u16string(),
               std::u16string(), std::u16string());
}

// True only for the result 1, which belongs to the first button, Yes. Other results count as No.
bool AskYesNo(int titleID, int textID) {
  return GauShowAlert(GauLocalizedString(titleID), GauLocalizedString(textID), 2, GauLocalizedString(kYesText),
                      GauLocalizedString(kNoText), std::u16string(), std::u16string()) == 1;
}

GQXMTTools* Tools() { return GetMonitorTools(); }

// Holds the observer that is made when no hook supplies one; UndoSteps resets it.
std::unique_ptr<LanguageChangedPrefsObserver>& LanguageObserver() {
  static std::unique_ptr<LanguageChangedPrefsObserver> observer;
  return observer;
}

// The history view waits for a complete history through the wait-for-logs dialog over the main
// window.
bool WaitForHistory(GQXMTHistoryMgrTool*) { return WaitForLogs(FindMainWindow()); }

GPathName Folder(int number) { return GGetSpecialFolderPath(number); }

// The language the monitor shows: the user's own, the server's cached one, the engine's, the
// engine's preference file, else English.
GString ChooseLanguage() {
  // A source is asked only while those before it gave nothing, so neither the engine call nor the
  // file read happens when a setting already names a language.
  GQXMTPrefsMgrTool* prefs = GetPrefsMgrTool();
  const GString local = prefs != nullptr ? prefs->GetUserLanguage() : GString();
  if (!local.IsEmpty()) return local;
  GString chosen = prefs != nullptr ? prefs->GetCachedServerLanguage() : GString();
  if (chosen.IsEmpty() && Tools() != nullptr) {
    GString engine;
    // A failed call leaves the choice empty, so the search goes on to the engine's file.
    if (Tools()->mSOAPTool->GetServerLanguage(engine)) chosen = engine;
  }
  if (chosen.IsEmpty()) {
    const GPathName engineFile(Folder(34), GString("QuarrixServerEngine8.sprefs"));
    try {
      if (GFileExists(engineFile)) {
        GPrefsFile file(engineFile, GEncoding::GetUnicode());
        chosen = file.GetValue(GBuffer("General"), GBuffer("Language"));
      }
    } catch (const GException& exception) {
      DebugException("    the engine's preference file cannot be read: ", exception);
    }
  }
  // With a preferences tool present, even this fallback is stored as the user's language, so the
  // next call returns at the first test instead of asking the server again.
  if (chosen.IsEmpty()) chosen = GString(GLocalization::kDefault);
  // The user had none: the one found is kept as the user's own from now on.
  if (prefs != nullptr) prefs->SetUserLanguage(chosen);
  return chosen;
}

void ChooseAndSetLanguage() {
  const GString language = ChooseLanguage();
  const GPathName languageFile(Folder(36), GString("Languages.dat"));
  try {
    auto* registry = new GLanguageRegistry();
    registry->Open(languageFile);
    // Set comes only after Open has succeeded, so a table that cannot be read is not installed;
    // the start goes on without it.
    GLanguageRegistry::Set(registry);
  } catch (const GException& exception) {
    DebugException("    the language table cannot be read: ", exception);
  }
  // A refused language is reported to the user but does not stop the start.
  if (!GLocalization::SetLanguage(language)) Alert(kEnglishFallbackTitle, kEnglishFallbackText);
}

// Undoes the steps of the application's start whose bits are set, in the fixed order.
void UndoSteps(GQXMUApplication& app) {
  GQXMUShellHooks& hooks = GetShellHooks();
  // Does the work of one step if EndStep says it had been begun. A GException is logged for its
  // own step, so one failing step does not keep the later ones from being undone. Empty work is
  // allowed; then only the mark is cleared.
  auto undo = [&app](GQXMUApplication::Step step, const std::function<void()>& work) {
    if (!app.EndStep(step)) return;
    try {
      if (work) work();
    } catch (const GException& exception) {
      DebugException("    shut-down step failed: ", exception);
    }
  };
  // The help menu goes first, while the tools it observes and the preferences it stores to still
  // exist. The order is not the exact reverse of InitializeApplication: the language observer and
  // the preferences steps, for instance, go before the menu bar.
  undo(GQXMUApplication::eHelpMenu, hooks.deleteHelpMenu);
  // This listener has no step of its own, so it is cleared without a test.
  SetQuitMainEventLoopListener(nullptr);
  undo(GQXMUApplication::eAboutMgr, hooks.deleteAboutMgr);
  undo(GQXMUApplication::eLanguageObserver, [&hooks] {
    if (hooks.deleteLanguageObserver)
      hooks.deleteLanguageObserver();
    else
      LanguageObserver().reset();
  });
  undo(GQXMUApplication::ePrefsMgr, hooks.deletePrefsMgr);
  undo(GQXMUApplication::ePrefsTool, [] {
    if (Tools() != nullptr && Tools()->mPrefsMgrTool != nullptr) Tools()->mPrefsMgrTool->StopUse();
  });
  undo(GQXMUApplication::eChangeUserObserver, [] { SetChangeWDUserMenuObserver(nullptr); });
  undo(GQXMUApplication::eQuitWatchdogObserver, [] { SetQuitWatchdogMenuObserver(nullptr); });
  undo(GQXMUApplication::eMenuBar, [&app] {
    // The bar is taken out of use before DeleteMenuBar, so the framework no longer has it as
    // current when it is deleted. RemoveUse pairs with the AddUse in InitializeApplication.
    NimUIMenuBar::SetCurrent(nullptr);
    NimUIDesktop::RemoveUse();
    app.DeleteMenuBar();
  });
  undo(GQXMUApplication::ePdfLibrary, [] { FinalizePdfLibrary(); });
  undo(GQXMUApplication::eProfileLibrary, [] { ProfileLibFinalize(); });
  undo(GQXMUApplication::eSupportInfo, [] { GSupportInfo::SetInstance(nullptr); });
  undo(GQXMUApplication::eLibraryIdler, [] { SetLibraryIdler(nullptr); });
  undo(GQXMUApplication::eAboutLayer, hooks.stopAboutLayer);
  // The result of EndStep is ignored here: the sender helpers are deleted even if their step was
  // never begun.
  app.EndStep(GQXMUApplication::eSenders);
  GauDeleteSenderHelpers();
  undo(GQXMUApplication::eMainWindow, [] {
    ReleaseMainWindow();
    // WaitForHistory works over the main window, so the hook is withdrawn together with the
    // window.
    GQXMUSetWaitForLogs(nullptr);
  });
  undo(GQXMUApplication::eMonitorTools, [] { MonitorToolsFinalize(); });
  // A step with nullptr as its work has nothing to undo here. The network step, for instance, only
  // loses its mark, since the network services end in FinalizeBasics.
  undo(GQXMUApplication::eCommonLayer, nullptr);
  undo(GQXMUApplication::eWidgetLayer, [] { GauShutdown(); });
  app.TearDown();
  undo(GQXMUApplication::eFrameworkBasics, [] {
    NimSys::SetAssertListener(nullptr);
    NimSys::SaveAndDeletePreferenceStores();
  });
  undo(GQXMUApplication::eNetwork, nullptr);
  app.EndStep(GQXMUApplication::eSpecialFolders);
}
}  // namespace

// --- Basics ----------------------------------------------------------------------------------

void GQXMUMain::InitializeBasics() {
  MainState& state = State();
  if (state.basicsCount++ != 0) return;
  Debug("GQXMUMain::InitializeBasics");
  try {
    GLibraryStartup();
    // The update check, the test mail of the hot folder editor and the help's web pages use the
    // network services for the monitor's whole run.
    GNetInitialize();
    GQXMURegisterStringTable();
    GVersionInfo::Set(GVersionInfo::CreateFromBuild(GGetProgramIdentity()));
    Debug("GQXMUMain::InitializeBasics done");
  } catch (...) {
    Debug("InitializeBasics failed");
    // The count stays raised after a failure, so the FinalizeBasics call in the handlers of
    // GQXMUMonitorMain still reaches zero and does the clean-up.
    throw;
  }
}

void GQXMUMain::FinalizeBasics() {
  MainState& state = State();
  // A surplus call returns at the first test, so the count never becomes negative.
  if (state.basicsCount == 0 || --state.basicsCount != 0) return;
  // The mutex sits in a static object; left to static destruction, it would be released only after
  // GLibraryShutdown had run.
  ReleaseSingleInstance();
  SetSingleUIReceiver(nullptr);
  GVersionInfo::Set(nullptr);
  GNetTerminate();
  GLibraryShutdown();
}

// The name contains the user, so different users get different mutexes: the user ops gives
// UopsQXMU41. False when the system gives no user name.
bool MakeInstanceMutexName(GString& name) {
  GString user;
  if (!GSystem::GetUserName(user) || user.IsEmpty()) return false;
  // The cut limits only the user's part. Seven more units are added around it, and
  // CheckSingleInstance compares the whole name with the room the system allows.
  if (user.UnitLength() > kMaxMutexNameLength) user = user.Mid(0, kMaxMutexNameLength);
  name = GString("U%1QXMU41");
  name.Format(user);
  return true;
}

// False only when the mutex could be made but not taken at once. A name that cannot be made or is
// too long, or a GException, counts as being the first instance, so trouble with the lock does not
// block the start.
bool CheckSingleInstance() {
  Debug("    Checking to be the only running instance");
  GString name;
  // The kind prefix uses up part of the allowed length: with a limit of 30 and a prefix of 4, a
  // name of 27 units would be refused.
  const int room = GIPCMaxNameLength() - static_cast<int>(std::string(GIPCKindPrefix(kGIPCMutex)).size());
  if (!MakeInstanceMutexName(name) || name.UnitLength() > room) {
    Debug("    (too bad, the user will be able to run multiple instances)");
    return true;
  }
  try {
    auto mutex = std::make_unique<GIPMutex>(kGIPCMutex, name);
    // With a waiting time of 0 the lock is either taken at once or left to the instance that holds
    // it.
    if (!mutex->Wait(0)) {
      Debug("    (second instance)");
      return false;
    }
    // Moved into the shared state so that the lock outlives this function; dropping the local
    // pointer would free it and let a second instance in.
    State().instanceMutex = std::move(mutex);
  } catch (const GException& exception) {
    DebugException("    (too bad, the user will be able to run multiple instances) ", exception);
    return true;
  }
  Debug("    (first instance)");
  return true;
}

void ReleaseSingleInstance() { State().instanceMutex.reset(); }

// --- The command line ------------------------------------------------------------------------

void SplitCommandLine(const GString& commandLine, GTable<GString>& words) {
  words.RemoveAll();
  // Entry 0 stands for the program name and stays empty, so readers of the words start at index 1,
  // as with argv.
  words.Append(GString());
  // Splitting the UTF-8 bytes works because the byte of a space or a quote never occurs inside a
  // multi-byte character.
  const GBuffer bytes = commandLine.ToUTF8();
  const std::string text(bytes.CStr(), static_cast<size_t>(bytes.Length()));
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size()) break;
    std::string word;
    // A quote counts only at the start of a word. So -w 8000 "a b.pdf" gives the words -w, 8000
    // and a b.pdf, whereas a"b c" is split at its space and keeps both quotes.
    if (text[i] == '"') {
      // Without a closing quote the word runs to the end of the text. A quote as the very last
      // character gives an empty word, since substr accepts a start equal to the size.
      const size_t end = text.find('"', i + 1);
      word = text.substr(i + 1, (end == std::string::npos ? text.size() : end) - i - 1);
      i = end == std::string::npos ? text.size() : end + 1;
    } else {
      const size_t end = text.find(' ', i);
      word = text.substr(i, (end == std::string::npos ? text.size() : end) - i);
      i = end == std::string::npos ? text.size() : end;
    }
    words.Append(GString::FromUTF8(word.c_str(), static_cast<int>(word.size())));
  }
}

// "-w port": the port of the watchdog the monitor calls, as the server programs take it. A value
// outside 1 to 65535 is used up with the option and leaves the port as it was.
static bool ParseWatchdogPort(const GTable<GString>& words, int& index) {
  // False leaves index untouched for the next reader; true means that the option is used up and
  // index has moved on.
  if (words[index] != GString("-w")) return false;
  ++index;
  if (index >= words.Count()) {
    Debug("    -w needs the watchdog's port");
    return true;
  }
  const GBuffer bytes = words[index].ToUTF8();
  const std::string text(bytes.CStr(), static_cast<size_t>(bytes.Length()));
  ++index;
  long port = 0;
  // At most five digits keep std::stol clear of overflow. So 123456 fails by its length, 70000
  // passes here but fails the range below, and 00080 gives port 80. A sign or a letter fails the
  // digit test.
  bool digits = !text.empty() && text.size() <= 5;
  for (char c : text) digits = digits && c >= '0' && c <= '9';
  if (digits) port = std::stol(text);
  if (!digits || port < 1 || port > 65535) {
    Debug("    -w: not a port, the watchdog is called on its default port");
    return true;
  }
  SetMonitorWatchdogPort(static_cast<int>(port));
  return true;
}

void CollectCommandLineFiles(const GTable<GString>& words, GTable<GPathName>& files, bool& freeConsole) {
  try {
    int index = 1;
    while (index < words.Count()) {
      // Both option readers must move index whenever they return true, or this loop would not end.
      // A word that neither takes is treated as a file name.
      if (GQXCDebugStream::Get().ParseSwitch(words, nullptr, index, freeConsole)) continue;
      if (ParseWatchdogPort(words, index)) continue;
      GPathName path(words[index]);
      ++index;
      // The path is made absolute here because the files may be handed to another running
      // instance, whose current folder can differ.
      if (path.IsRelative()) {
        GPathName current;
        GGetCurrentFolder(current);
        path = GPathName(current, path.GetPathString());
      }
      // Folders and names that do not exist are left out without a message.
      if (GFileExists(path) && !GFolderExists(path)) files.Append(path);
    }
  } catch (const GException&) {
    // An exception ends the scan, but the files gathered before it stay in the table.
    Debug("Import Failed");
  }
}

// --- The application's start -----------------------------------------------------------------

void GQXMUMain::InitializeApplication(GQXMUApplication& app) {
  Debug("    InitializeApplication - part 2");
  GQXMUShellHooks& hooks = GetShellHooks();
  // BeginStep comes before the work of its step, so UndoSteps also cleans up after a step that
  // threw half-way.
  app.BeginStep(GQXMUApplication::eMonitorTools);
  MonitorToolsInit();
  app.BeginStep(GQXMUApplication::ePrefsTool);
  // Tools() is read without a null test, which relies on MonitorToolsInit having run just before.
  if (Tools()->mPrefsMgrTool != nullptr) Tools()->mPrefsMgrTool->StartUse();
  app.BeginStep(GQXMUApplication::eLanguageObserver);
  // UndoSteps makes the same choice on deleteLanguageObserver, so the two hooks have to be set as
  // a pair.
  if (hooks.createLanguageObserver)
    hooks.createLanguageObserver();
  else
    LanguageObserver() = std::make_unique<LanguageChangedPrefsObserver>();
  GLocalization::SetDeferredStringFiles(Folder(22), GString("QXMU"), 0, 4999, 4);
  // Needs the preferences and SOAP tools made above, and comes before the window and the menu bar
  // so that they are built with the chosen language in force.
  ChooseAndSetLanguage();
  Debug("    pref mgr");
  app.BeginStep(GQXMUApplication::ePrefsMgr);
  if (hooks.createPrefsMgr) hooks.createPrefsMgr();
  Debug("    more RidAZ stuff: idler/repeater");
  app.BeginStep(GQXMUApplication::eSenders);
  GauCreateSenderHelper(0, 1.0);
  GauCreateSenderHelper(1, 0.2);
  Debug("    more RidAZ stuff: main window");
  app.BeginStep(GQXMUApplication::eMainWindow);
  // WaitForHistory looks for the main window only when it is called, so it can be installed before
  // the window is fetched.
  GQXMUSetWaitForLogs(&WaitForHistory);
  GQXMUMainWindow* window = GetMainWindow();
  app.RegisterWindow(window);
  Debug("    more RidAZ stuff: menu bar lock");
  SetMenuBarSecurity(new MenuBarSecurity(window->GetRootPane()));
  Debug("    toolbar init");
  app.BeginStep(GQXMUApplication::eMenuBar);
  NimUIDesktop::AddUse();
  app.SetMenuBar(BuildMenuBar());
  InstallMenuBar(app.GetMenuBar());
  // The monitor's own menu bar carries its Window menu; the desktop must not add a second one.
  if (NimUIDesktop* desktop = NimUIDesktop::Get()) desktop->SetWindowMenuSetting(0);
  app.BeginStep(GQXMUApplication::eQuitWatchdogObserver);
  SetQuitWatchdogMenuObserver(new QuitWatchdogMenuObserver(window));
  Debug("    about mgr");
  app.BeginStep(GQXMUApplication::eAboutMgr);
  if (hooks.createAboutMgr) hooks.createAboutMgr();
  SetQuitMainEventLoopListener(new QuitMainEventLoopListener());
  // The network services were already started in InitializeBasics, so this step is only a mark.
  app.BeginStep(GQXMUApplication::eNetwork);
  app.BeginStep(GQXMUApplication::eHelpMenu);
  // Comes last, because the help menu's idler runs the update schedule as soon as it is made, and
  // that uses the preferences tool.
  if (hooks.createHelpMenu) hooks.createHelpMenu();
  Debug("    InitializeApplication - part 2 done");
}

void GQXMUMain::FinalizeApplication(GQXMUApplication& app) {
  UndoSteps(app);
  Debug("GQXMUMain::FinalizeApplication done");
}

// --- Libraries -------------------------------------------------------------------------------

void InitPdfLibrary() {
  CreateLPInterfaceLayer(GString("Monitor"), Folder(11), false);
  GQXLPInterface* library = GetLPInterface();
  if (library == nullptr) return;
  GPathName temp;
  // Without a preferences tool the temporary path stays empty and is passed on that way.
  if (GQXMTPrefsMgrTool* prefs = GetPrefsMgrTool()) temp = prefs->GetTempProcessingFolder();
  const int32_t code = library->InitialiseProcessor(temp, GPathName());
  // Codes up to 2000 are passed over. A higher one is logged with the text whose id is the code
  // plus 10000000, so 2105 looks up 10002105.
  if (code > 2000) {
    GString line(" GQXMUMain error while initialising lib processor ");
    line += GGetString(code + 10000000);
    Debug(line);
  }
}

void FinalizePdfLibrary() {
  try {
    if (GQXLPInterface* library = GetLPInterface()) library->FinaliseProcessor();
  } catch (const GException& exception) {
    DebugException("Exception when trying to finalise Quarrix Library: ", exception);
  }
  // The layer ends even when the library refused to finalise, so that its count comes back down.
  try {
    DestroyLPInterfaceLayer();
  } catch (const GException& exception) {
    DebugException("Exception when trying to finalise Quarrix Library: ", exception);
  }
}

void InitProfileLibrary() {
  GQXMTPrefsMgrTool* prefs = GetPrefsMgrTool();
  ProfileLibInitSettings settings;
  settings.mPreferencesFile = GPathName(Folder(36), GString("MutatorView.prefs"));
  settings.mApplicationName = GString(GGetProgramIdentity().applicationName);
  if (prefs != nullptr) settings.mFolder2 = prefs->GetTempProcessingFolder();
  settings.mResourceFolder = Folder(11);
  settings.mFolder3 = Folder(22);
  if (ProfileLibInitialize(settings) >= 2000) Debug("    the profile library did not start");
  ProfileLibFolderSet folders;
  folders.mLocalFolder = Folder(18);
  folders.mWithShared = true;
  folders.mSharedFolder = GPathName(Folder(34), GString("PDF Profiles"));
  // The null test stands first, so without a preferences tool the company and example folders are
  // simply left out.
  folders.mWithCompany = prefs != nullptr && prefs->GetShowLocalProfileDB();
  folders.mCompanyFolder = GPathName(Folder(11), GString("Morrigal"));
  folders.mWithExamples = prefs != nullptr && prefs->GetShowLocalActionListDB();
  folders.mExampleFolder = Folder(17);
  ProfileLibAddFolders(folders);
  // The additional folders come from the preferences tool, so without it nothing is left to add.
  if (prefs == nullptr) return;
  GTable<GPathName> extra;
  if (prefs->GetShowAdditionalProfileDBs()) {
    prefs->GetAdditionalProfileDBs(extra);
    for (const GPathName& folder : extra) ProfileLibAddFolder(CQM_FOLDER_EXAMPLES, CQM_MODE_READ_ONLY, folder);
  }
  if (prefs->GetShowAdditionalActionListDBs()) {
    prefs->GetAdditionalActionListDBs(extra);
    for (const GPathName& folder : extra) ProfileLibAddFolder(1, CQM_MODE_READ_ONLY, folder);
  }
}

// --- The watchdog ----------------------------------------------------------------------------

void WatchdogVersionText(int major, int minor, GString& text) {
  // Major 13 and minor 2 give 13.2.
  text = GString((std::to_string(major) + "." + std::to_string(minor)).c_str());
}

void CheckWatchdogAtStart() {
  const int state = GetWatchdogState();
  // Created before the returns below, so the menu observer gets the state found at the start
  // however the check ends.
  SetChangeWDUserMenuObserver(new ChangeWDUserMenuObserver(state));
  GQXCProxyManager* proxies = GetProxyManager();
  bool reachable = false;
  if (proxies != nullptr) {
    GAutoPtr<GQXWProxy> proxy = proxies->GetWatchdogProxy();
    // Starting from no answer, a call that succeeds without filling in the value is not taken for
    // a Pong.
    GQXCSoap::GQXCgSoapControlEnum pong = GQXCSoap::eGQXCgSoapControl_NoAnswer;
    reachable = proxy->Ping(pong) == SOAP_OK && pong == GQXCSoap::eGQXCgSoapControl_Pong;
  }
  GQXMTSOAPTool* soap = Tools()->mSOAPTool;
  // A fresh Pong or the answered bit of the earlier state is enough, so one failed ping does not
  // lead to the offer to start a watchdog that has already answered.
  if (reachable || (state & kWatchdogAnswered) != 0) {
    GQXCSoap::GQXgSoapVersionInfo version;
    GAutoPtr<GQXWProxy> proxy = proxies != nullptr ? proxies->GetWatchdogProxy() : GAutoPtr<GQXWProxy>();
    // A watchdog that answers but cannot report its version is handled as an older one, and the
    // server is not started.
    if (proxy.Get() == nullptr || proxy->GetVersionInfo(version) != SOAP_OK) {
      Alert(kErrorTitle, kOlderWatchdogText);
      return;
    }
    const GVersionInfo* own = GVersionInfo::Get();
    const int major = own != nullptr ? own->GetMajorVersion() : 0;
    // Integer division drops the last two digits: an own minor number of 340 becomes 3 and matches
    // a watchdog whose minor number is 3. Without version information both own numbers are 0.
    const int minor = own != nullptr ? own->GetMinorVersion() / 100 : 0;
    if (version.mMajor == major && version.mMinor == minor) {
      Debug("watchdog checker: SOAPServer start ");
      soap->StartServer();
      return;
    }
    // The number put into the text is the watchdog's, not the monitor's own.
    GString number;
    WatchdogVersionText(version.mMajor, version.mMinor, number);
    GString text = GGetString(kDifferentWatchdogText);
    text.Format(number);
    AlertText(kErrorTitle, text);
    return;
  }
  // When the program is not present there is nothing to start, so the user is told and not asked.
  if ((state & kWatchdogProgramPresent) == 0) {
    Alert(kNotRunningTitle, kNotRunningText);
    return;
  }
  if (!AskYesNo(kNotRunningTitle, kStartNowText)) return;
  try {
    // If starting the program throws, StartServer is skipped; a GException from either call ends
    // in the same alert, and the monitor goes on running.
    StartWatchdogProgram();
    soap->StartServer();
  } catch (const GException& exception) {
    DebugException("    the watchdog did not start: ", exception);
    Alert(kErrorTitle, kStartFailedText);
  }
}

// --- Unsent logs -----------------------------------------------------------------------------

void CheckLogBackup() {
  // True ends the check at once. Otherwise the lines are written to a file that is then opened for
  // the user, and they go to the debug output if either part fails.
  if (GQXCLogSupport::LogBackupEvents()) return;
  GTable<GString> lines;
  GQXCLogSupport::GetBackupEvents(lines);
  if (lines.Count() == 0) return;
  GPathName file;
  try {
    // The lines tell other users of the machine what this server processes: they go into this
    // user's own folder below the temporary folder, not into the shared one.
    GMakeUniquePath(GPathName(GQXMTHistoryMgrTool::GetSpecialEventsFolder(), GString("Unsent Logs XXXXXXXX.log")), true,
                    file);
    // The writer's life ends with the try block, so the file is no longer held by it when
    // GOpenDocument hands it to another program.
    GTextWriter writer(std::make_unique<GFileOutputStream>(file, true), GEncoding::GetUTF8());
    for (const GString& line : lines) {
      writer.Write(line);
      writer.WriteLineEnd();
    }
  } catch (const GException& exception) {
    DebugException("    the unsent logs cannot be written: ", exception);
    // The path may already be set when the writing fails; emptying it keeps a partly written file
    // from being opened.
    file = GPathName();
  }
  bool opened = false;
  if (!file.GetPathString().IsEmpty()) {
    try {
      GOpenDocument(file);
      opened = true;
    } catch (const GException&) {
      opened = false;
    }
  }
  if (opened) return;
  Debug("can't find app to open log files. so this is our last chance: we dump it here");
  Debug("-=-=-=-=- BACKUP LOGS -=-=-=-=-");
  for (const GString& line : lines) Debug(line);
  Debug("-=-=-=-=-=-=-=-=-=-=-=-=-=-=-=-");
}

// --- The event loop --------------------------------------------------------------------------

void RunMainLoop(const GTable<GPathName>& files) {
  GQXMUMainWindow* window = GetMainWindow();
  // Shown before the quick-start hook and the import, so whatever they bring up appears with the
  // main window already there.
  window->Show();
  if (GetShellHooks().runQuickStart) GetShellHooks().runQuickStart();
  if (files.Count() > 0) window->ImportFiles(files);
  NimUIApplication* application = NimUIApplication::Get();
  if (application == nullptr) return;
  // The two hooks enclose the loop; if Run throws, didRunMainLoop is not called.
  if (GetShellHooks().willRunMainLoop) GetShellHooks().willRunMainLoop();
  application->Run();
  if (GetShellHooks().didRunMainLoop) GetShellHooks().didRunMainLoop();
}

// --- The entry -------------------------------------------------------------------------------

int GQXMUMonitorMain(int argc, char** argv) {
  // The library is started before the first string or table is made. InitializeBasics starts it a
  // second time, and each start has its own shut-down.
  if (!GLibraryStartup()) return 0;
  // The destructor runs on every way out from here, by return or by exception, and so comes after
  // the shut-down call in FinalizeBasics.
  struct LibraryGuard {
    ~LibraryGuard() { GLibraryShutdown(); }
  } guard;

  GTable<GString> words;
  // Fills the place of the program name, which CollectCommandLineFiles skips.
  words.Append(GString());
  for (int i = 1; i < argc; ++i)
    words.Append(GString::FromUTF8(argv[i], static_cast<int>(std::string(argv[i]).size())));
  GTable<GPathName> files;
  bool freeConsole = true;
  CollectCommandLineFiles(words, files, freeConsole);

  try {
    GQXMUMain::InitializeBasics();
    if (CheckSingleInstance()) {
      // Installed before the application is built, so files posted by a second instance find a
      // receiver even during the start. FinalizeBasics clears it.
      SetSingleUIReceiver(new SingleUIReceiver());
      {
        // The inner block destroys the application as soon as the loop ends, before FinalizeBasics
        // shuts down the services beneath it.
        GQXMUApplication application;
        RunMainLoop(files);
      }
    } else {
      GIPCDispatcher* dispatcher = GIPCDispatcher::Get();
      // An empty file list is posted too, so the first instance hears of the new start even when
      // there is nothing to import.
      if (dispatcher != nullptr) dispatcher->Post(kSingleUIMessage, MakeHandOverPayload(files));
    }
  } catch (const GException& exception) {
    DebugException("main throws:", exception);
    // Unwinding has already destroyed the application object here, so the basics can end before
    // the exception goes on to the caller.
    GQXMUMain::FinalizeBasics();
    throw;
  } catch (...) {
    Debug("main throws unknown exception");
    GQXMUMain::FinalizeBasics();
    throw;
  }
  GQXMUMain::FinalizeBasics();
  return 0;
}
