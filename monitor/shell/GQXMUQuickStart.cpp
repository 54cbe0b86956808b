/*
 * Decides whether the quick-start offer is due, shows it and records the answer.
 * RunQuickStartCheck reads the two preferences, compares today's date number with the stored one,
 * and runs the dialogue. The answer travels as one number: negative ends the offers, positive
 * postpones them and zero stores nothing. Opening the guide replaces the reminder choice with its
 * own result.
 */
#include "monitor/shell/GQXMUQuickStart.h"

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "base/prefs/GPrefs.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "base/time/GDateTime.h"
#include "gui/control/NimUIPanePopup.h"
#include "gui/core/NimUIApplicationModalLoop.h"
#include "monitor/shell/GQXMUHelpDocuments.h"
#include "monitor/shell/GQXMUHelpMenu.h"
#include "monitor/shell/GQXMUHelpStringTableInit.h"
#include "monitor/shell/GQXMUQuickStartDialogue.h"
#include "monitor/shell/GQXMUQuickStartPane.h"
#include "monitor/tools/GQXMTTools.h"

const char kGQXMUShowQuickStartKey[] = "ShowQuickStart";
const char kGQXMUNextQuickStartKey[] = "NextQuickStart";

namespace {
constexpr int32_t kErrorTitle = 41007950;
constexpr int32_t kOneWeek = 7;

GString Read(const char* key) {
  return GPrefs::GetValueAt(GPrefs::kUserLevel, GBuffer(kMonitorLocalPrefsGroup), GBuffer(key));
}

void Write(const char* key, const GString& value) {
  GPrefs::SetString(GPrefs::kUserLevel, GBuffer(kMonitorLocalPrefsGroup), GBuffer(key), value);
}

// Today in the machine's time, as the user sees the calendar.
void Today(int32_t& year, int32_t& month, int32_t& day) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  year = local.tm_year + 1900;
  month = local.tm_mon + 1;
  day = local.tm_mday;
}

// The number at the start of the text; 0 when there is none.
int32_t LeadingNumber(const GString& text) {
  // Kept in a local variable so that the bytes outlive the strtol call that reads them.
  const GBuffer bytes = text.ToUTF8();
  if (bytes.Length() == 0) return 0;
  return static_cast<int32_t>(std::strtol(bytes.CStr(), nullptr, 10));
}
}  // namespace

// Year first and day last makes the numbers sort like the calendar: 7 March 2024 gives 20240307,
// which is less than 20240401. They are for comparing, not for adding days.
int32_t GQXMUDateNumber(int32_t year, int32_t month, int32_t day) { return year * 10000 + month * 100 + day; }

int32_t GQXMUDateNumberAfterDays(int32_t year, int32_t month, int32_t day, int32_t days) {
  // The constructor takes the day first. Going through a real date carries over month and year
  // ends: 28 December 2024 plus 7 days gives 20250104, not 20241235.
  GDateTime date(day, month, year, true);
  date.AddDays(days);
  return GQXMUDateNumber(date.GetYear(), date.GetMonth(), date.GetDay());
}

void ShowQuickStartDialogue(int32_t& result, bool& openGuide) {
  GQXMURegisterHelpTexts();
  auto dialogue = std::make_unique<GQXMUQuickStartDialogue>();
  // The answers are read after the loop: closing must keep the window.
  dialogue->SetHideOnClose(true);
  NimUIApplicationModalLoop::RunModal(dialogue.get());
  openGuide = dialogue->GetPane()->GetOpenGuide();
  switch (dialogue->GetPane()->GetPopup()->GetSelectedIndex()) {
    case GQXMUQuickStartPane::kRemindInAWeek:
      result = kOneWeek;
      break;
    case GQXMUQuickStartPane::kDoNotRemind:
      result = -1;
      break;
    // Covers the "next time" entry and also a popup with no selection.
    default:
      result = 0;
      break;
  }
}

bool OpenQuickStartGuide(const GString& fileName) { return GQXMUOpenHelpDocument(fileName, kErrorTitle); }

void RunQuickStartCheck() {
  // A missing setting counts as a standing offer and is written out, so the read below finds
  // "true" and the first start goes on to the dialogue.
  if (Read(kGQXMUShowQuickStartKey).IsEmpty()) Write(kGQXMUShowQuickStartKey, GString("true"));
  if (Read(kGQXMUShowQuickStartKey) != GString("true")) return;
  int32_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
  Today(year, month, day);
  const int32_t next = LeadingNumber(Read(kGQXMUNextQuickStartKey));
  // The stored day itself is already due: with 20240314 stored, the check returns on 13 March and
  // offers the guide on 14 March.
  if (next != 0 && GQXMUDateNumber(year, month, day) < next) return;

  int32_t result = 0;
  bool openGuide = false;
  ShowQuickStartDialogue(result, openGuide);
  // A "Yes" overrides the reminder choice. An opened guide ends the offers; one that failed to
  // open gives 0, so the offer returns next time even if the user had chosen not to be reminded.
  if (openGuide) result = OpenQuickStartGuide(GQXMUHelpFileName(kGQXMUQuickStartGuidePattern)) ? -1 : 0;
  if (result < 0) {
    Write(kGQXMUShowQuickStartKey, GString("false"));
  } else if (result > 0) {
    // Counts from the date read before the dialogue opened, even if it stayed open past midnight.
    // A result of 0 leaves the old date in place, which has already been reached and so holds
    // nothing back.
    Write(kGQXMUNextQuickStartKey, GString(GQXMUDateNumberAfterDays(year, month, day, kOneWeek)));
  }
}
