#pragma once

#include <cstdint>
#include <string>

#include "base/signal/GReceiver.h"
#include "base/system/GStopwatch.h"
#include "monitor/shell/GQXMUToolObserver.h"

class GLUpdateCheckPrefs;
class GQXMTPrefsMgrTool;
class GString;
class GSubject;

// The Help menu's commands of the command-state tool.
enum : int {
  kGQXMUHomePageCommand = 63,
  kGQXMUCheckForUpdatesCommand = 65,
  kGQXMUUserGuideCommand = 66,
  kGQXMUQuickStartGuideCommand = 67,
  kGQXMUReadMeCommand = 68,
  kGQXMULicenseCommand = 69,
  kGQXMUVouchedServiceCommand = 70,
  kGQXMUOnlineDocumentationCommand = 71,
  kGQXMUProfileLibraryCommand = 72,
  kGQXMUActionListLibraryCommand = 73,
  kGQXMUKnowledgeBaseCommand = 74,
  kGQXMUReportProblemCommand = 75,
  kGQXMUAboutCommand = 78,
};

// The file name patterns of the manuals in the "Help" folder beside the program; "%1" is the
// current language code.
extern const char kGQXMUUserGuidePattern[];
extern const char kGQXMUQuickStartGuidePattern[];
extern const char kGQXMUReadMePattern[];
extern const char kGQXMULicensePattern[];

// Carries out the Help menu's commands as the command-state tool announces them (its event is
// the executed command): web pages, manuals and the manual update check. Observes from its
// construction.
class HelpMenuHandlerListener : public GQXMUToolObserver {
 public:
  // The tool may be null (then nothing is heard).
  explicit HelpMenuHandlerListener(GSubject* commandStateTool);
  ~HelpMenuHandlerListener() override;

  using GObserver::Update;
  void Update(GSubject* subject, int event) override;
};

// Keeps the periodic update check going while the monitor runs: it runs the schedule once when it
// is made and then at idle time whenever more than 300 seconds have passed since the last run.
class UpdateAppIdler : public GReceiver<> {
 public:
  static constexpr double kIntervalSeconds = 300.0;

  UpdateAppIdler();
  ~UpdateAppIdler() override;
  void Receive(int number, GEmptyMessage& message) override;

 private:
  GStopwatch mStopwatch;
};

// The counted start and stop of the help-menu handler and the update idler: the first start makes
// both (the start-up calls it at the end of its initialisation), the stop that brings the count
// to zero deletes them.
void StartHelpMenu();
void StopHelpMenu();
int32_t GetHelpMenuStartCount();

// The menu text of a Help command; empty for other numbers.
std::u16string GQXMUHelpMenuText(int command);

// The manual of the pattern in the current language, opened with the desktop's application for
// PDF files; an alert tells the user when it is missing or cannot be opened.
void OpenManual(const char* pattern);
void OpenWebPage(const GString& address);
// The maker's page for a key ("documentation", "knowledgebase", "reportproblem").
void OpenWebPageByKey(const char* key);
GString GQXMUMakerPageAddress(const char* key);

// The update check the user asks for: the check with its own dialogs, then the new dates go to
// the engine and the settings to the preferences tool.
void CheckForUpdatesNow();
// The scheduled check: runs it when the settings say it is due and stores what it gives back.
void RunUpdateSchedule();
// The same on explicit settings and tool (the tool may be null): what the two above do on the
// monitor's own.
void CheckForUpdatesNow(GLUpdateCheckPrefs& settings, GQXMTPrefsMgrTool* tool);
void RunUpdateSchedule(GLUpdateCheckPrefs& settings, GQXMTPrefsMgrTool* tool);

// The preferences tool's reminder settings for a notification interval: the switch is off only
// for "Never" (5); the mode is the interval for daily, weekly and monthly (1 to 3), 0 for "on
// launch" and "once" (0 and 4), and stays as it is (false) for any higher value.
struct GQXMUReminderSettings {
  bool checked = true;
  bool setsMode = false;
  int mode = 0;
};
GQXMUReminderSettings GQXMUReminderSettingsFor(int notifyInterval);
