/*
 * Shows a hot folder's problems and a readable tree of its settings, and copies that tree to the
 * clipboard as text. The Add functions each append one section to a tree of Items by asking the
 * editor for its values; BuildSummary calls them in display order. Update runs on changes of the
 * error tool and on full editor updates: it refills the problem list, rebuilds the Item tree and
 * gives the view a converted copy. The Item tree is kept in mSummary, from which the copy button
 * makes its text, so the clipboard holds what the last update built.
 */
#include "monitor/config/GQXMUEditorPaneSummary.h"

#include <vector>

#include "base/container/GTable.h"
#include "base/locale/GLocalization.h"
#include "common/message/GQXCDataString.h"
#include "common/settings/GQXCEmailConfig.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneLabelledGroup.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/dragdrop/NimUIClipboard.h"
#include "gui/dragdrop/NimUIMimeDataMap.h"
#include "gui/dragdrop/NimUIStringMimeData.h"
#include "gui/layout/NimUIAreaLayout.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "monitor/config/GQXMUEditorStrings.h"
#include "monitor/config/GauLimiterLayout.h"
#include "monitor/hotfolders/GQXMTEditorErrorTool.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/tools/ColorSettingsOwner.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/tools/GQXMTTools.h"
#include "monitor/widgets/GauHelpHandlerListener.h"
#include "monitor/widgets/GauListBox.h"
#include "monitor/widgets/GauTree.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "sysframework/core/NimSysFourCharCode.h"

using NimSys::FourCharCode;
using Editor = GQXMTHotFolderEditor;
using Item = GQXMUEditorPaneSummary::Item;

namespace {
// These two values select which set of colour settings is asked for in the calls on
// ColorSettingsOwner. When both sets are the same, the second one stands for both.
constexpr int kImageData = 920151;
constexpr int kOtherData = 920152;

GString Text(int32_t id) { return GGetString(id); }
GString YesNo(bool yes) { return Text(yes ? 41100305 : 41100306); }
GString Line(int32_t id, const GString& value) { return GQXMUEditorFormatG(id, value); }
// The new node hangs itself under its parent, so callers may drop the returned pointer; they keep
// it when they want to add lines below.
Item* Add(Item* parent, const GString& text) { return new Item(text, parent); }
Item* Add(Item* parent, int32_t id) { return new Item(Text(id), parent); }
Item* Add(Item* parent, int32_t id, const GString& value) { return new Item(Line(id, value), parent); }

GString Pair(const GString& name, const GString& location) {
  GString text = Text(41100318);
  text.Format(name, location);
  return text;
}

// Gives null when there are no monitor tools or when the tool is missing or of another type.
// Callers have to test for that.
GQXMTPrefsMgrTool* PrefsTool() {
  GQXMTTools* tools = GetMonitorTools();
  return tools != nullptr ? dynamic_cast<GQXMTPrefsMgrTool*>(tools->mPrefsMgrTool) : nullptr;
}

void AddGeneral(Item* root, Editor* editor) {
  Item* general = Add(root, 41100331);
  Add(general, 41100332, editor->GetName());
  Add(general, 41100333, editor->GetDescription());
  Item* enabled = Add(general, 41100334, YesNo(editor->IsActive()));
  // The priority is a child of the active line and appears just for an active hot folder. The ids
  // run with the value: priority 1 takes 41100309. A value outside 0 to 2 adds no line.
  if (editor->IsActive()) {
    const int priority = editor->GetPriority();
    if (priority >= 0 && priority <= 2) Add(enabled, 41100335, Text(41100308 + priority));
  }
  const int logging = editor->GetHistoryLogging();
  // Logging has three states: 0 follows the preferences, whose own yes or no is put into the text;
  // 1 is yes; any other value is no. Without a preferences tool the inherited value reads as no.
  if (logging == 0) {
    GQXMTPrefsMgrTool* prefs = PrefsTool();
    Add(general, 41100336, Line(41100307, YesNo(prefs != nullptr && prefs->GetHistoryLogging())));
  } else {
    Add(general, 41100336, YesNo(logging == 1));
  }
}

void AddFolders(Item* root, Editor* editor) {
  Item* folders = Add(root, 41100337);
  Add(folders, 41100338, editor->GetBaseFolderText());
  Add(folders, 41100339, editor->GetInputFolderText());
  const int32_t headings[] = {41100340, 41100347, 41100349};
  // The kind picks the heading and is also the folder kind in the editor's calls. Outcomes without
  // custom folders of their own get no line.
  for (int kind = 0; kind < 3; ++kind) {
    Item* heading = Add(folders, headings[kind]);
    Add(heading, 41100341, editor->GetFolderText(Editor::eSuccess, kind));
    if (editor->IsWarningFixFoldersCustom()) {
      Add(heading, 41100342, editor->GetFolderText(Editor::eWarning, kind));
      Add(heading, 41100343, editor->GetFolderText(Editor::eFix, kind));
      Add(heading, 41100344, editor->GetFolderText(Editor::eNonCritFailure, kind));
    }
    Add(heading, 41100345, editor->GetFolderText(Editor::eError, kind));
    if (editor->IsErrorFoldersCustom()) Add(heading, 41100346, editor->GetFolderText(Editor::eFailure, kind));
    // The first kind has no folder for files that are not PDF, so this line starts with kind 1.
    if (kind != 0) Add(heading, 41100348, editor->GetFolderText(Editor::eNonPDF, kind));
  }
}

void AddProcessing(Item* root, Editor* editor) {
  Item* processing = Add(root, 41100350);
  const int handling = editor->GetSubFolderHandling();
  if (handling == 0) {
    Add(processing, 41100311);
  } else if (handling == 1 || handling == 2) {
    // The remove-empty line hangs below the handling and is left out for 0, in line with the page
    // where that box is disabled.
    Item* line = Add(processing, handling == 1 ? 41100312 : 41100313);
    Add(line, 41100351, YesNo(editor->GetRemoveEmptyFolders()));
  }
  Item* report = Add(processing, 41100352);
  const bool pdf = editor->HasPdfReport();
  const bool xml = editor->HasXmlReport();
  // Both reports give 41100317, PDF alone 41100315, XML alone 41100316 and neither 41100314.
  Item* type = Add(report, 41100353, Text(pdf ? (xml ? 41100317 : 41100315) : (xml ? 41100316 : 41100314)));
  GTable<GString> templates;
  editor->GetReportTemplateNames(templates);
  const int layout = editor->GetReportTemplateIndex();
  // The layout concerns the PDF report, so it is left out without one. The range test also covers
  // an index that matches no name in the list.
  if (pdf && layout >= 0 && layout < templates.Count()) Add(type, 41100354, templates[layout]);
  GTable<GString> languages;
  editor->GetReportLanguageNames(languages);
  const int language = editor->GetReportLanguageIndex();
  if (language >= 0 && language < languages.Count()) Add(report, 41100355, languages[language]);
  const int optimisation = editor->GetOptimisation();
  if (optimisation >= 0 && optimisation <= 2) Add(processing, 41100397 + optimisation);
  Item* names = Add(processing, 41100356);
  for (int kind = 0; kind < 5; ++kind) {
    GString text;
    editor->GetNamingConvention(kind, text);
    // The five ids follow the template kinds: kind 0 takes 41100357 and kind 4 takes 41100361.
    Add(names, 41100357 + kind, text);
  }
}

void AddMutators(Item* root, Editor* editor) {
  Item* mutators = Add(root, 41100362);
  Item* lists = Add(mutators, 41100363);
  GTable<GString> names;
  editor->GetActionListNames(names);
  if (names.IsEmpty()) Add(lists, 41100314);
  // The name and the location of a list are matched by their position in the editor's order.
  for (int i = 0; i < names.Count(); ++i) Add(lists, Pair(names[i], editor->GetActionListText(i)));
  Item* profile = Add(mutators, 41100364);
  // Without a profile the editor names the library's invalid profile; the summary says none.
  const GString name = editor->GetPdfProfile().IsEmpty() ? GString() : editor->GetPdfProfileName();
  if (name.IsEmpty()) {
    Add(profile, 41100314);
  } else {
    Add(profile, Pair(name, editor->GetPdfProfileText()));
  }
}

void AddVouched(Item* root, Editor* editor) {
  Item* vouched = Add(root, 41100365);
  const int action = editor->GetVouchedPDFSettings();
  // An action outside 0 to 2 still gets its line, with an empty value.
  Item* line = Add(vouched, 41100396, action >= 0 && action <= 2 ? Text(41100320 + action) : GString());
  // For action 2 the details are left out. Otherwise two of them go below the action's line, while
  // the comment goes beside it.
  if (action != 2) {
    Add(line, 41100368, YesNo(editor->GetChangePdfProfileToHotFolderPdfProfile()));
    Add(line, 41100369, YesNo(editor->GetAllowRollbackToPreviousSession()));
    Add(vouched, 41100370, editor->GetSessionComment());
  }
}

// Writes one set of colour settings below the parent: colour management, the profiles, the
// rendering intent, the engine and the overrides that are switched on. The engine type is passed
// in, whereas the rest is read from settings by data type.
void AddColourBlock(Item* parent, ColorSettingsOwner& settings, int engineType, int dataType) {
  Add(parent, 41100374, YesNo(settings.GetColorManagementEnabled(dataType) == 1));
  const int32_t spaces[] = {41100375, 41100378, 41100379, 41100380};
  for (int space = 0; space < 4; ++space) {
    Item* item = Add(parent, spaces[space]);
    for (int side = 0; side < 2; ++side) {
      // Source and target profiles of a space are neighbours in the numbering, so four spaces give
      // kinds 0 to 7: space 2 with side 1 is kind 5.
      const int kind = space * 2 + side;
      GTable<GString> profiles;
      settings.GetProfileNames(kind, profiles);
      const int index = settings.GetProfileIndex(dataType, kind);
      // An index outside the profile list is shown with a fixed text in place of a name.
      Add(item, side == 0 ? 41100376 : 41100377,
          index >= 0 && index < profiles.Count() ? profiles[index] : Text(41104204));
    }
  }
  const int intent = settings.GetRenderingIntent(dataType);
  // The text ids do not run in the order of the intents, so a table is needed: intent 1 takes
  // 41100330, not 41100327.
  const int32_t intents[] = {41100326, 41100330, 41100329, 41100327, 41100328};
  Add(parent, 41100381, intent >= 0 && intent <= 4 ? Text(intents[intent]) : GString());
  Item* engine = Add(parent, 11010120);
  // Types 0 to 3 have consecutive texts, so type 2 takes 11010112. The value -1 has a text of its
  // own, and other values share a general one.
  if (engineType >= 0 && engineType <= 3) {
    Add(engine, 11010110 + engineType);
  } else if (engineType == -1) {
    Add(engine, 41003103);
  } else {
    Add(engine, 11010121, Text(11010120));
  }
  for (int side = 0; side < 2; ++side) {
    const bool on = side == 0 ? settings.GetOverrideSource(dataType) : settings.GetOverrideTarget(dataType);
    // An override that is off leaves no trace in the summary, so a block can end with none, one or
    // two of these lines.
    if (!on) continue;
    GString text = Text(side == 0 ? 11010064 : 11010065);
    text += GString(" ");
    text += Text(11010130);
    Add(parent, text);
  }
}

void AddColour(Item* root, Editor* editor) {
  Item* colour = Add(root, 41100371);
  // The editor is itself an owner of colour settings, as is the preferences tool, so the code
  // below can read either through the same pointer.
  ColorSettingsOwner* settings = editor;
  Item* line = nullptr;
  if (editor->GetOverrideGeneralColorSettings()) {
    line = Add(colour, 41100372, Text(41100305));
  } else {
    line = Add(colour, 41100372, Text(41100319));
    // The colour settings that apply are the preferences'; the engine of the hot folder's own
    // settings does not apply either.
    settings = PrefsTool();
  }
  // Without a preferences tool the section ends after the line that names where the settings come
  // from.
  if (settings == nullptr) return;
  const bool same = settings->IsAllObjectsSame();
  Add(line, 41100373, YesNo(!same));
  // One block is enough when the object types share their settings; it is read from kOtherData.
  // Otherwise images and other objects get a block each.
  if (same) {
    AddColourBlock(Add(line, 41100323), *settings, settings->GetEngineType(kOtherData), kOtherData);
  } else {
    AddColourBlock(Add(line, 41100324), *settings, settings->GetEngineType(kImageData), kImageData);
    AddColourBlock(Add(line, 41100325), *settings, settings->GetEngineType(kOtherData), kOtherData);
  }
}

void AddFontsAndMail(Item* root, Editor* editor) {
  Item* fonts = Add(Add(root, 41100382), 41100383);
  GTable<GString> folders;
  editor->GetFontFolderTexts(folders);
  if (folders.IsEmpty()) Add(fonts, 41100314);
  for (const GString& folder : folders) Add(fonts, folder);

  Item* mail = Add(root, 41100384);
  const int flags[] = {Editor::eNotifySuccess, Editor::eNotifyWarning,
                       Editor::eNotifyFixes,   Editor::eNotifyNonCriticalFailure,
                       Editor::eNotifyError,   Editor::eNotifyCriticalFailure};
  // The flags stand in the order of the texts 41100385 to 41100390; the address line follows with
  // the next id, so a flag added here needs a text id elsewhere.
  for (int i = 0; i < 6; ++i) Add(mail, 41100385 + i, YesNo(editor->GetNotifyFlag(flags[i])));
  Add(mail, 41100391, editor->GetNotificationEmailAddress());
  const GQXCEmailConfig& config = editor->GetEmailConfig();
  Item* attach = Add(mail, 41100392);
  // The size appears just when the limit is in force, since the stored number has no effect on the
  // mail otherwise.
  if (config.GetDoNotAttachIfSize()) Add(attach, 41100393, GString(static_cast<int>(config.GetMaxAttachSizeKB())));
  Add(attach, 41100394, YesNo(config.GetAttachPdfFile()));
  Add(attach, 41100395, YesNo(config.GetAttachPreflightReport()));
}

// Converts a subtree to the node type of the view, depth first, and marks nodes without children
// as leaves. The source stays untouched, so mSummary can still supply the clipboard text
// afterwards.
GTreeNode<GauTreeString>* CopyForView(const Item* item) {
  GauTreeString text;
  text.text = item->Item();
  text.leaf = item->ChildCount() == 0;
  auto* node = new GTreeNode<GauTreeString>(text);
  for (int i = 0; i < item->ChildCount(); ++i) node->InsertChild(i, CopyForView(item->Child(i)));
  return node;
}

// Writes one line per node, parents before children, with one tab per level: the root has none, a
// section one and its entries two.
void AppendText(const Item* item, int depth, std::u16string& out) {
  out.append(static_cast<size_t>(depth), u'\t');
  out += GStringToWString(item->Item());
  out += u'\n';
  for (int i = 0; i < item->ChildCount(); ++i) AppendText(item->Child(i), depth + 1, out);
}
}  // namespace

// The caller owns the returned root. The name "Root" is not seen in the tree view, but it is the
// first line of the copied text.
Item* GQXMUEditorPaneSummary::BuildSummary(GQXMTHotFolderEditor* editor) {
  auto* root = new Item(GString("Root"));
  AddGeneral(root, editor);
  AddFolders(root, editor);
  AddProcessing(root, editor);
  AddMutators(root, editor);
  AddVouched(root, editor);
  AddColour(root, editor);
  AddFontsAndMail(root, editor);
  return root;
}

std::u16string GQXMUEditorPaneSummary::SummaryText(const Item* root) {
  std::u16string text;
  // The root is null until the first update has built a summary; the text is then empty.
  if (root != nullptr) AppendText(root, 0, text);
  return text;
}

GQXMUEditorPaneSummary::GQXMUEditorPaneSummary(GQXMUEditorWindow* window, GQXMTHotFolderEditor* editor,
                                               NimUIPane* containingPane)
    : GQXMUEditorPane(window, editor, containingPane),
      mTree(new GTreeNode<GauTreeString>(GauTreeString{GString("Root"), false})) {
  SetTitle(WStringToGString(GQXMUEditorText(41001900)));
  SetHelpTextId(41002591);
  // Update expects the error tool as a subject besides the editor, so that the problem list
  // follows its changes.
  AddTool(editor->GetErrorTool());

  auto* group = new NimUIPaneLabelledGroup(this, 0, GQXMUEditorText(41001900));
  mProblems = new GauListBox(group, 0, 1);
  mTreeView = new GauTree<GauTreeString>(group, &mTree);
  mTreeView->SetRootVisible(false);
  mTreeView->SetSelectionMode(NimUIPaneTreeView::kSingleSelection);
  mCopy = new NimUIPaneButton(group, 0, GQXMUEditorText(41001904));
  auto* buttonRow = new NimUIBoxLayout(0, 0, 5);
  buttonRow->AddLayout(new NimUIAreaLayout(0, 0), 1);
  buttonRow->AddPane(mCopy, 0, 1, 1);
  auto* column = new NimUIBoxLayout(1, 5, 5);
  column->AddPane(new NimUIPaneStaticText(group, 0, GQXMUEditorText(41001901), 0), 0, 0, 0);
  column->AddPane(mProblems, 0, 0, 0);
  column->AddPane(new NimUIPaneStaticText(group, 0, GQXMUEditorText(41001902), 0), 0, 0, 0);
  column->AddLayout(new GauLimiterLayout(mTreeView, 0, 0), 1);
  column->AddLayout(buttonRow, 0);
  group->SetLayout(column);
  auto* page = new NimUIBoxLayout(1, 0, 0);
  page->AddPane(group, 1, 0, 0);
  SetLayout(page);

  GauSetHelpText(mProblems, 41002594);
  GauSetHelpText(mTreeView, 41002595);
  GauSetHelpText(mCopy, 41002596);
  mCopy->AddListener(this);
  mBuilt = true;
}

GQXMUEditorPaneSummary::~GQXMUEditorPaneSummary() {
  GauRemoveHelpPane(mProblems);
  GauRemoveHelpPane(mTreeView);
  GauRemoveHelpPane(mCopy);
  // Done in the destructor's body, while the members that Update uses still exist.
  StopObservingIfNeeded();
}

void GQXMUEditorPaneSummary::Update(GSubject* subject, int property) {
  GQXMTEditorErrorTool* tool = mEditor->GetErrorTool();
  // Any message from the error tool rebuilds the page, but from another subject just a full update
  // does; a change of a single editor property is passed over.
  if (subject != static_cast<GSubject*>(tool) && property != Editor::eHFE_All) return;
  // Read before the list is emptied, which would lose it.
  const int32_t selected = mProblems->GetSelectedIndex();
  std::vector<std::u16string> texts;
  GString text;
  GString help;
  bool flag = false;
  for (int i = 0; i < tool->GetErrorCount(); ++i) {
    // Entries for which the tool returns false are skipped, so a row number in the list can differ
    // from the tool's index. Errors come before warnings.
    if (tool->GetErrorText(i, text, flag, help)) texts.push_back(GStringToWString(text));
  }
  for (int i = 0; i < tool->GetWarningCount(); ++i) {
    if (tool->GetWarningText(i, text, flag, help)) texts.push_back(GStringToWString(text));
  }
  mProblems->RemoveAll();
  mProblems->SetItems(texts);
  // The selection is restored by row, not by text. If row 3 was selected and two rows remain,
  // nothing is selected.
  if (selected >= 0 && selected < static_cast<int32_t>(texts.size())) mProblems->SelectIndex(selected);

  mSummary.reset(BuildSummary(mEditor));
  // The whole tree is replaced in one change rather than node by node. The view was given the
  // address of mTree, so the change has to go through that object.
  GObservedTree<GauTreeString>::Change change(GObservedTree<GauTreeString>::kReplaceRoot, CopyForView(mSummary.get()));
  mTree.Apply(change);
}

bool GQXMUEditorPaneSummary::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                             NimSys::BroadcastParameter* parameter) {
  if (mBuilt && NimUIPane::AsPane(sender) == mCopy && message == FourCharCode("phit")) {
    auto* map = new NimUIMimeDataMap();
    map->Put(new NimUIStringMimeData(SummaryText(mSummary.get())));
    NimUIClipboard::Get()->SetData(map);
  }
  return GQXMUEditorPane::ListenToMessage(sender, message, parameter);
}
