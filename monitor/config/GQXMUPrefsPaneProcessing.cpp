/*
 * Edits the processing settings: five number fields, a history check box and a group of three exit
 * choices. The number fields are handled by index, with kFieldEvents naming the event of each one
 * and FieldValue and SetFieldValue choosing the matching tool call. Update turns the tool's values
 * into text or a selection, and ListenToMessage turns the user's input back into values for the
 * tool. The exit choices go through kExitValues both ways, since their button order differs from
 * the stored numbers.
 */
#include "monitor/config/GQXMUPrefsPaneProcessing.h"

#include "gui/control/NimUIPaneLabelledGroup.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "monitor/config/GQXMUConfigHelpers.h"
#include "monitor/config/GQXMUConfigStringTableInit.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/widgets/GauLayoutHelpers.h"
#include "monitor/widgets/GauRadioButtonGroup.h"
#include "monitor/widgets/GauSecureCheckBox.h"
#include "monitor/widgets/GauSecureTextField.h"
#include "sysframework/core/NimSysFourCharCode.h"

namespace {
using NimSys::FourCharCode;
using Prefs = GQXMTPrefsMgrTool;

// Indexed by field number, so the entries must stand in the order of the page's field constants. A
// wrong order would refresh the wrong field on a single event, while eAll would still look right.
constexpr int kFieldEvents[] = {Prefs::eConcurrentFiles, Prefs::eFoldersTimeCheck, Prefs::eProcessingDelay,
                                Prefs::eHistoryDeleteDays, Prefs::eEventsDeleteDays};
// The exit choices in button order, as the stored values they stand for.
constexpr int kExitValues[] = {0, 2, 1};

// Reads the setting behind a field. The event age has no case of its own and falls to the default,
// so a new field needs a case here and in SetFieldValue, or it would share that setting.
int FieldValue(const Prefs& tool, int32_t field) {
  switch (field) {
    case GQXMUPrefsPaneProcessing::eConcurrent:
      return tool.GetConcurrentFiles();
    case GQXMUPrefsPaneProcessing::eInterval:
      return tool.GetFoldersTimeCheck();
    case GQXMUPrefsPaneProcessing::eStable:
      return tool.GetProcessingDelay();
    case GQXMUPrefsPaneProcessing::eHistoryAge:
      return tool.GetHistoryDeleteDays();
    default:
      return tool.GetEventsDeleteDays();
  }
}

// Counterpart of FieldValue; both switches must pair each field with the same setting.
void SetFieldValue(Prefs& tool, int32_t field, int value) {
  switch (field) {
    case GQXMUPrefsPaneProcessing::eConcurrent:
      tool.SetConcurrentFiles(value);
      break;
    case GQXMUPrefsPaneProcessing::eInterval:
      tool.SetFoldersTimeCheck(value);
      break;
    case GQXMUPrefsPaneProcessing::eStable:
      tool.SetProcessingDelay(value);
      break;
    case GQXMUPrefsPaneProcessing::eHistoryAge:
      tool.SetHistoryDeleteDays(value);
      break;
    default:
      tool.SetEventsDeleteDays(value);
      break;
  }
}
}  // namespace

GQXMUPrefsPaneProcessing::GQXMUPrefsPaneProcessing(const std::u16string& title, NimUIPane* parent, uint32_t id,
                                                   const NimUIDescriptionEntry* description)
    : GQXMUPrefsPane(title, parent, id, description) {
  auto makeGroup = [this](int32_t titleID) { return new NimUIPaneLabelledGroup(this, 0, GQXMUText(titleID)); };
  auto makeField = [](NimUIPane* group) {
    auto* field = new GauSecureTextField(group, 0, false);
    field->SetExplicitSize(30, 0);
    return field;
  };
  // Puts a text and its field into a row of their own at the end of the column. The stretch is
  // added last, so the spare width falls behind the sentence.
  auto sentence = [](NimUIPane* group, NimUIBoxLayout* column, int32_t textID, NimUIPane* field) {
    NimUIBoxLayout* row = GQXMUMakeRow(0, 5);
    GauLayoutSentence(GQXMUText(textID), group, field, row);
    GQXMUAddStretch(row);
    column->AddLayout(row, 0);
  };

  auto* concurrent = makeGroup(41003210);
  NimUIBoxLayout* concurrentColumn = GQXMUMakeColumn(5, 5);
  mFields[eConcurrent] = makeField(concurrent);
  sentence(concurrent, concurrentColumn, 41003211, mFields[eConcurrent]);
  concurrent->SetLayout(concurrentColumn);

  auto* interval = makeGroup(41003200);
  NimUIBoxLayout* intervalColumn = GQXMUMakeColumn(5, 5);
  mFields[eInterval] = makeField(interval);
  sentence(interval, intervalColumn, 41003201, mFields[eInterval]);
  mFields[eStable] = makeField(interval);
  sentence(interval, intervalColumn, 41003212, mFields[eStable]);
  interval->SetLayout(intervalColumn);

  auto* history = makeGroup(41003359);
  NimUIBoxLayout* historyColumn = GQXMUMakeColumn(5, 5);
  mLogHistory = new GauSecureCheckBox(history, 0, GQXMUText(41003361));
  historyColumn->AddPane(mLogHistory, 0, 0, 1);
  mFields[eHistoryAge] = makeField(history);
  sentence(history, historyColumn, 41003360, mFields[eHistoryAge]);
  history->SetLayout(historyColumn);

  auto* events = makeGroup(41003362);
  NimUIBoxLayout* eventsColumn = GQXMUMakeColumn(5, 5);
  mFields[eEventAge] = makeField(events);
  // The same text number serves the history age and the event age; the group titles tell the two
  // apart, so a change to that text shows in both places.
  sentence(events, eventsColumn, 41003360, mFields[eEventAge]);
  events->SetLayout(eventsColumn);

  auto* background = makeGroup(41003205);
  NimUIBoxLayout* backgroundColumn = GQXMUMakeColumn(5, 5);
  mExitGroup = new GauRadioButtonGroup(background, 1, GQXMUText(41003206));
  // The order of these calls gives the buttons their indices, and kExitValues is read by the same
  // index. Adding or moving a button means changing that table and the bounds of 3 below.
  mExitGroup->AddButton(GQXMUText(41003207));
  mExitGroup->AddButton(GQXMUText(41003208));
  mExitGroup->AddButton(GQXMUText(41003209));
  backgroundColumn->AddPane(mExitGroup, 0, 0, 1);
  background->SetLayout(backgroundColumn);

  NimUIBoxLayout* page = GQXMUMakeColumn(5, 5);
  for (NimUIPane* group :
       {static_cast<NimUIPane*>(concurrent), static_cast<NimUIPane*>(interval), static_cast<NimUIPane*>(history),
        static_cast<NimUIPane*>(events), static_cast<NimUIPane*>(background)})
    page->AddPane(group, 0, 0, 1);
  GQXMUAddStretch(page);
  SetLayout(page);

  Listen(mFields[eConcurrent], 41003662);
  Listen(mFields[eInterval], 41003613);
  Listen(mFields[eStable], 41003663);
  Listen(mLogHistory, 41003615);
  Listen(mFields[eHistoryAge], 41003615);
  Listen(mFields[eEventAge], 41003616);
  Listen(mExitGroup, 41003661);
}

GQXMUPrefsPaneProcessing::~GQXMUPrefsPaneProcessing() = default;

void GQXMUPrefsPaneProcessing::Update(GSubject* subject, int event) {
  GQXMTPrefsMgrTool* tool = PrefsTool(subject);
  if (tool == nullptr) return;
  const bool all = event == Prefs::eAll;
  for (int32_t field = 0; field < eFieldCount; ++field) {
    // A single event rewrites just its own field, so text in the other fields stays as it is.
    if (all || event == kFieldEvents[field]) mFields[field]->SetText(GQXMUDecimalText(FieldValue(*tool, field)));
  }
  if (all || event == Prefs::eHistoryLogging) mLogHistory->SetChecked(tool->GetHistoryLogging() ? 1 : 0);
  // The exit choice is refreshed on eWarnings as well as on eAll; ListenToMessage uses the same
  // event to restore the selection.
  if (all || event == Prefs::eWarnings) {
    const int stored = tool->GetQuitWatchdogAtQuit();
    for (int32_t button = 0; button < 3; ++button) {
      // Looks the stored value up to find its button: a stored 2 matches at index 1 and selects
      // the second button. A value that is not in the table leaves the selection as it was.
      if (kExitValues[button] == stored) mExitGroup->SelectIndex(button);
    }
  }
}

bool GQXMUPrefsPaneProcessing::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                               NimSys::BroadcastParameter* parameter) {
  GQXMTPrefsMgrTool* tool = Tool();
  NimUIPane* pane = NimUIPane::AsPane(sender);
  if (tool != nullptr) {
    if (message == FourCharCode("phit") && pane == mLogHistory) {
      tool->SetHistoryLogging(mLogHistory->IsChecked());
    } else if (message == FourCharCode("phit") && pane == mExitGroup) {
      const int32_t selected = mExitGroup->GetSelectedIndex();
      // The check keeps the index within kExitValues; the third button, index 2, stores 1. For an
      // index outside the range nothing is stored, and Update selects the button for the tool's
      // present value again.
      if (selected >= 0 && selected < 3) {
        tool->SetQuitWatchdogAtQuit(kExitValues[selected]);
      } else {
        Update(tool, Prefs::eWarnings);
      }
    } else if (message == FourCharCode("pvlu")) {
      for (int32_t field = 0; field < eFieldCount; ++field) {
        // The text is converted to a number before it reaches the tool. Each field is a separate
        // control, so at most one of them matches the sender.
        if (pane == mFields[field]) SetFieldValue(*tool, field, GQXMUNumberOfText(mFields[field]->GetText()));
      }
    }
  }
  return GQXMUPrefsPane::ListenToMessage(sender, message, parameter);
}
