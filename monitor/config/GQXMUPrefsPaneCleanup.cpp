/*
 * Shows the tool's cleanup settings as check boxes and as sentences with a number field inside,
 * and writes the user's changes back. The constructor builds the controls and records which pieces
 * of text belong to which rule. After that, changes run in a circle: ListenToMessage passes a
 * click or a new number to a setter of the tool, and Update copies the tool's values into the
 * controls and works out which boxes are enabled. The click handling leaves the boxes' states to
 * Update, so the tool remains the one source of what is shown.
 */
#include "monitor/config/GQXMUPrefsPaneCleanup.h"

#include <vector>

#include "gui/control/NimUIPaneLabelledGroup.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/layout/NimUILayout.h"
#include "gui/pane/NimUIPaneImp.h"
#include "monitor/config/GQXMUConfigHelpers.h"
#include "monitor/config/GQXMUConfigStringTableInit.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/widgets/GauLayoutHelpers.h"
#include "monitor/widgets/GauSecureCheckBox.h"
#include "monitor/widgets/GauSecureTextField.h"
#include "sysframework/core/NimSysFourCharCode.h"

namespace {
using NimSys::FourCharCode;
using Prefs = GQXMTPrefsMgrTool;

// The rule tables are indexed by the Rule values, so their entries must stay in the order days,
// megabytes, number. A new rule needs an entry in each table and a branch in the helpers below,
// whose last branch otherwise takes it for the number rule.
constexpr int32_t kRuleTexts[] = {41003351, 41003352, 41003353};
constexpr int32_t kRuleHelp[] = {41003618, 41003619, 41003620};
constexpr int kRuleCheckEvents[] = {Prefs::eDeleteDaysCheck, Prefs::eDeleteMBCheck, Prefs::eDeleteNumberCheck};
constexpr int kRuleValueEvents[] = {Prefs::eDeleteDaysValue, Prefs::eDeleteMBValue, Prefs::eDeleteNumberValue};
// Indexed by FileType in the order reports, non-PDF, processed, original; the constructor and
// Update both rely on it.
constexpr int32_t kTypeTexts[] = {41003355, 41003356, 41003357, 41003358};
constexpr int kTypeEvents[] = {Prefs::eDeleteReports, Prefs::eDeleteNonPdf, Prefs::eDeleteProcessed,
                               Prefs::eDeleteOriginal};

bool GetType(const Prefs& tool, int32_t type) {
  switch (type) {
    case GQXMUPrefsPaneCleanup::eReports:
      return tool.GetDeleteReports();
    case GQXMUPrefsPaneCleanup::eNonPdf:
      return tool.GetDeleteNonPdf();
    case GQXMUPrefsPaneCleanup::eProcessed:
      return tool.GetDeleteProcessed();
    // The default branch serves eOriginal, and SetType has the same one; a type added without its
    // own case would read and write the setting for originals.
    default:
      return tool.GetDeleteOriginal();
  }
}

void SetType(Prefs& tool, int32_t type, bool on) {
  switch (type) {
    case GQXMUPrefsPaneCleanup::eReports:
      tool.SetDeleteReports(on);
      break;
    case GQXMUPrefsPaneCleanup::eNonPdf:
      tool.SetDeleteNonPdf(on);
      break;
    case GQXMUPrefsPaneCleanup::eProcessed:
      tool.SetDeleteProcessed(on);
      break;
    default:
      tool.SetDeleteOriginal(on);
      break;
  }
}

// Reads the number beside a rule, which the tool keeps apart from the rule's on/off state:
// switching a rule off does not touch its number here.
int RuleValue(const Prefs& tool, int32_t rule) {
  if (rule == GQXMUPrefsPaneCleanup::eDays) return tool.GetDeleteDaysValue();
  if (rule == GQXMUPrefsPaneCleanup::eMegabytes) return tool.GetDeleteMBValue();
  return tool.GetDeleteNumberValue();
}

void SetRuleValue(Prefs& tool, int32_t rule, int value) {
  if (rule == GQXMUPrefsPaneCleanup::eDays) {
    tool.SetDeleteDaysValue(value);
  } else if (rule == GQXMUPrefsPaneCleanup::eMegabytes) {
    tool.SetDeleteMBValue(value);
  } else {
    tool.SetDeleteNumberValue(value);
  }
}
}  // namespace

GQXMUPrefsPaneCleanup::GQXMUPrefsPaneCleanup(const std::u16string& title, NimUIPane* parent, uint32_t id,
                                             const NimUIDescriptionEntry* description)
    : GQXMUPrefsPane(title, parent, id, description) {
  auto* group = new NimUIPaneLabelledGroup(this, 0, GQXMUText(41003350));
  for (int32_t rule = 0; rule < eRuleCount; ++rule)
    mRuleBoxes[rule] = new GauSecureCheckBox(group, 0, std::u16string());
  mSubfolders = new GauSecureCheckBox(group, 0, GQXMUText(41003363));
  auto* caption = new NimUIPaneStaticText(group, 0, GQXMUText(41003354), 0);
  for (int32_t type = 0; type < eTypeCount; ++type)
    mTypeBoxes[type] = new GauSecureCheckBox(group, 0, GQXMUText(kTypeTexts[type]));
  for (int32_t rule = 0; rule < eRuleCount; ++rule) {
    mRuleFields[rule] = new GauSecureTextField(group, 0, false);
    mRuleFields[rule]->SetExplicitSize(50, 0);
  }

  NimUIBoxLayout* column = GQXMUMakeColumn(5, 5);
  for (int32_t rule = 0; rule < eRuleCount; ++rule) {
    NimUIBoxLayout* row = GQXMUMakeRow(0, 5);
    row->AddPane(mRuleBoxes[rule], 0, NimUILayout::kAlignFill, NimUILayout::kAlignCentreMinimum);
    std::vector<NimUIPane*> pieces;
    // The sentence is cut up around the field, and the field comes back among the pieces. That is
    // why the loop compares each piece with the field before it treats it as text.
    GauSplitTextWithPane(GQXMUText(kRuleTexts[rule]), group, mRuleFields[rule], pieces);
    for (NimUIPane* piece : pieces) {
      const bool field = piece == mRuleFields[rule];
      row->AddPane(piece, 0, field ? NimUILayout::kAlignCentreMinimum : NimUILayout::kAlignFill,
                   NimUILayout::kAlignCentreMinimum);
      if (!field) {
        // The map leads from a clicked text back to its rule, while mRuleTexts keeps the same
        // panes by position for GetRuleText. The field is left out of both because a click in it
        // has a meaning of its own.
        mTextRules[piece] = rule;
        mRuleTexts[rule].push_back(piece);
        // The texts get the page as a plain listener; the box and the field go through Listen
        // below, which also gives them the rule's help text.
        piece->AddListener(this);
      }
    }
    GQXMUAddStretch(row);
    column->AddLayout(row, 0);
    // The box's sentence stands beside it around the field, so it carries no text of its own:
    // assistive technology reads the sentence, its field as "N".
    mRuleBoxes[rule]->GetImp()->SetAccessibleName(GQXMUFormat(GQXMUText(kRuleTexts[rule]), {u"N"}));
    Listen(mRuleBoxes[rule], kRuleHelp[rule]);
    Listen(mRuleFields[rule], kRuleHelp[rule]);
  }
  column->AddPane(caption, 0, 0, 1);
  for (int32_t type = 0; type < eTypeCount; ++type) {
    NimUIBoxLayout* row = GQXMUMakeRow(0, 0);
    // The gap of 20 indents the file types under their caption.
    GQXMUAddGap(group, row, 20, 0);
    row->AddPane(mTypeBoxes[type], 0, 0, 1);
    GQXMUAddStretch(row);
    column->AddLayout(row, 0);
    Listen(mTypeBoxes[type], 41003621);
  }
  column->AddPane(mSubfolders, 0, 0, 1);
  Listen(mSubfolders, 41003622);
  GQXMUAddStretch(column);
  group->SetLayout(column);
  Fill(group);
}

GQXMUPrefsPaneCleanup::~GQXMUPrefsPaneCleanup() = default;

NimUIPane* GQXMUPrefsPaneCleanup::GetRuleText(int32_t rule, int32_t piece) const {
  // The piece index is checked and gives null when out of range, but the rule index is not: it
  // must be from 0 to eRuleCount - 1.
  const std::vector<NimUIPane*>& texts = mRuleTexts[rule];
  return piece >= 0 && piece < static_cast<int32_t>(texts.size()) ? texts[static_cast<size_t>(piece)] : nullptr;
}

bool GQXMUPrefsPaneCleanup::GetRule(int32_t rule) const {
  const Prefs* tool = Tool();
  // Without a tool a rule reads as off, and SetRule does nothing.
  if (tool == nullptr) return false;
  if (rule == eDays) return tool->GetDeleteDaysCheck();
  if (rule == eMegabytes) return tool->GetDeleteMBCheck();
  return tool->GetDeleteNumberCheck();
}

void GQXMUPrefsPaneCleanup::SetRule(int32_t rule, bool on) {
  Prefs* tool = Tool();
  if (tool == nullptr) return;
  if (rule == eDays) {
    tool->SetDeleteDaysCheck(on);
  } else if (rule == eMegabytes) {
    tool->SetDeleteMBCheck(on);
  } else {
    tool->SetDeleteNumberCheck(on);
  }
}

void GQXMUPrefsPaneCleanup::Update(GSubject* subject, int event) {
  Prefs* tool = PrefsTool(subject);
  if (tool == nullptr) return;
  const bool all = event == Prefs::eAll;
  // Starts true for the event that refreshes everything, so that the enabled states are worked out
  // again along with the values.
  bool ruleChanged = all;
  for (int32_t rule = 0; rule < eRuleCount; ++rule) {
    if (all || event == kRuleCheckEvents[rule]) {
      mRuleBoxes[rule]->SetChecked(GetRule(rule) ? 1 : 0);
      ruleChanged = true;
    }
    // A new number alters neither which rules are on nor what is enabled, so it leaves ruleChanged
    // alone.
    if (all || event == kRuleValueEvents[rule]) mRuleFields[rule]->SetText(GQXMUDecimalText(RuleValue(*tool, rule)));
  }
  // Can start false even for eAll, because the loop below then takes each type and sets it.
  bool typeChanged = false;
  for (int32_t type = 0; type < eTypeCount; ++type) {
    if (all || event == kTypeEvents[type]) {
      mTypeBoxes[type]->SetChecked(GetType(*tool, type) ? 1 : 0);
      typeChanged = true;
    }
  }
  if (all || event == Prefs::eDeleteEmptySubfolders) mSubfolders->SetChecked(tool->GetDeleteEmptySubfolders() ? 1 : 0);

  bool anyRule = false;
  // Asks the tool and not the boxes, so the result also holds for an event that refreshed none of
  // the rule boxes.
  for (int32_t rule = 0; rule < eRuleCount; ++rule) anyRule = anyRule || GetRule(rule);
  if (ruleChanged) {
    for (GauSecureCheckBox* box : mTypeBoxes) box->SetEnabled(anyRule);
  }
  // The subfolders box depends on both groups, so a change in either one must reach it. With days
  // on and reports the one type chosen, it is enabled; clearing reports sends a type event,
  // anyType becomes false and the box is disabled, while the type boxes stay enabled.
  if (ruleChanged || typeChanged) {
    bool anyType = false;
    for (int32_t type = 0; type < eTypeCount; ++type) anyType = anyType || GetType(*tool, type);
    mSubfolders->SetEnabled(anyRule && anyType);
  }
}

bool GQXMUPrefsPaneCleanup::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                            NimSys::BroadcastParameter* parameter) {
  Prefs* tool = Tool();
  NimUIPane* pane = NimUIPane::AsPane(sender);
  if (tool != nullptr) {
    for (int32_t rule = 0; rule < eRuleCount; ++rule) {
      // When the box reports its hit it already has its new state, which is passed on as it is.
      if (message == FourCharCode("phit") && pane == mRuleBoxes[rule]) SetRule(rule, mRuleBoxes[rule]->IsChecked());
      // A click into the number field switches its rule on, and a further click leaves it on:
      // unlike the sentence's texts, the field does not toggle.
      if (message == FourCharCode("pclc") && pane == mRuleFields[rule]) SetRule(rule, true);
      if (message == FourCharCode("pvlu") && pane == mRuleFields[rule])
        SetRuleValue(*tool, rule, GQXMUNumberOfText(mRuleFields[rule]->GetText()));
    }
    for (int32_t type = 0; type < eTypeCount; ++type) {
      if (message == FourCharCode("phit") && pane == mTypeBoxes[type])
        SetType(*tool, type, mTypeBoxes[type]->IsChecked());
    }
    if (message == FourCharCode("phit") && pane == mSubfolders)
      tool->SetDeleteEmptySubfolders(mSubfolders->IsChecked());
    if (message == FourCharCode("pclc")) {
      // Clicks from panes that are not sentence texts, such as the number fields, are not in the
      // map and end here.
      auto text = mTextRules.find(pane);
      if (text != mTextRules.end()) SetRule(text->second, !mRuleBoxes[text->second]->IsChecked());
    }
  }
  // The message goes on to the base class whether or not the page acted on it.
  return GQXMUPrefsPane::ListenToMessage(sender, message, parameter);
}
