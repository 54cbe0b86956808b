/*
 * Edits an editor's mail configuration live, with the editor as the one shared state.
 * ListenToMessage turns a control's message into a changed copy of the configuration and hands it
 * to the editor; Update carries the editor's configuration back into the controls when the editor
 * notifies its observers. The constructor builds the controls, attaches to the editor, fills the
 * fields and only then lets control messages through. Confirming keeps what the editor already
 * holds, while cancelling writes back the copy taken at construction.
 */
#include "monitor/config/GQXMUEditorEmailConfig.h"

#include <algorithm>

#include "base/locale/GLocalization.h"
#include "base/string/GString.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneCheckBox.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/NimUIPaneEditText.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/control/NimUIPaneYesNo.h"
#include "gui/core/NimUIApplicationModalLoop.h"
#include "gui/layout/NimUIAreaLayout.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "monitor/config/GQXMUEditorStrings.h"
#include "monitor/config/GauLimiterLayout.h"
#include "monitor/config/MyVariablePickerTool.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/widgets/GauVariablePicker.h"
#include "monitor/widgets/GauWidgetHelpers.h"

using NimSys::FourCharCode;

namespace {
constexpr int32_t kDefaultMessage = 40720610;
NimUILayout* Stretch() { return new NimUIAreaLayout(0, 0); }
}  // namespace

// Skips blanks and tabs, takes one optional sign, then reads digits up to the first other
// character. " 250 KB" gives 250, "-12" gives -12, and "KB" or an empty text gives 0.
int32_t GQXMUEditorEmailConfig::LeadingNumber(const std::u16string& text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == u' ' || text[at] == u'\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == u'-' || text[at] == u'+')) {
    negative = text[at] == u'-';
    ++at;
  }
  int64_t value = 0;
  while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
    // Clamping after each digit keeps the next step within 64 bits, as 2147483647 * 10 + 9 still
    // fits, so a digit string of any length ends at 2147483647 instead of overflowing.
    value = std::min<int64_t>(value * 10 + (text[at] - u'0'), INT32_MAX);
    ++at;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

// mSaved is copied before any control can change the editor, which makes it the state Cancel
// returns to. The editor is held as a plain pointer and has to outlive the window, whose
// destructor still uses it.
GQXMUEditorEmailConfig::GQXMUEditorEmailConfig(const NimUIWindow* editorWindow, GQXMTHotFolderEditor* editor)
    : GauWindow(kAttributes, kWindowID), mEditor(editor), mSaved(editor->GetEmailConfig()) {
  GQXMUEditorStringsInit();
  mTool = std::make_unique<MyVariablePickerTool>();
  SetTitle(GQXMUEditorText(41001612));
  NimUIPane* root = GetRootPane();
  mSubject = new NimUIPaneDataEntry(root, 0);
  mSubjectVariable = new NimUIPaneButton(root, 0, GQXMUEditorText(41001514));
  mMessage = new NimUIPaneEditText(root, 0, true);
  mMessageVariable = new NimUIPaneButton(root, 0, GQXMUEditorText(41001514));
  mReset = new NimUIPaneButton(root, 0, GQXMUEditorText(41001656));
  mAttachPdf = new NimUIPaneCheckBox(root, 0, GQXMUEditorText(41001652));
  mAttachReport = new NimUIPaneCheckBox(root, 0, GQXMUEditorText(41001653));
  mSizeLimit = new NimUIPaneCheckBox(root, 0, GQXMUEditorText(41001654));
  mSize = new NimUIPaneDataEntry(root, 0);
  mSize->SetExplicitSize(80, 0);
  mButtons = new NimUIPaneYesNo(root, 0);
  mButtons->SetYesText(GQXMUEditorText(11));
  mButtons->SetNoText(GQXMUEditorText(12));
  SetDefaultButton(mButtons->GetYesButton()->GetPaneID());
  SetCancelButton(mButtons->GetNoButton()->GetPaneID());
  for (NimUIPane* control :
       {static_cast<NimUIPane*>(mSubject), static_cast<NimUIPane*>(mSubjectVariable), static_cast<NimUIPane*>(mMessage),
        static_cast<NimUIPane*>(mMessageVariable), static_cast<NimUIPane*>(mReset), static_cast<NimUIPane*>(mAttachPdf),
        static_cast<NimUIPane*>(mAttachReport), static_cast<NimUIPane*>(mSizeLimit), static_cast<NimUIPane*>(mSize),
        static_cast<NimUIPane*>(mButtons->GetYesButton()), static_cast<NimUIPane*>(mButtons->GetNoButton())}) {
    control->AddListener(this);
  }

  auto* subjectRow = new NimUIBoxLayout(0, 0, 5);
  subjectRow->AddLayout(Stretch(), 1);
  subjectRow->AddPane(mSubjectVariable, 0, 1, 1);
  auto* messageRow = new NimUIBoxLayout(0, 0, 5);
  messageRow->AddPane(mReset, 0, 1, 1);
  messageRow->AddLayout(Stretch(), 1);
  messageRow->AddPane(mMessageVariable, 0, 1, 1);
  auto* sizeRow = new NimUIBoxLayout(0, 0, 5);
  sizeRow->AddLayout(new NimUIAreaLayout(30, 0), 0);
  sizeRow->AddPane(mSize, 0, 1, 1);
  sizeRow->AddPane(new NimUIPaneStaticText(root, 0, GQXMUEditorText(41001655), 0), 0, 0, 1);
  auto* answerRow = new NimUIBoxLayout(0, 0, 5);
  answerRow->AddLayout(Stretch(), 1);
  answerRow->AddPane(mButtons, 0, 1, 1);
  auto* column = new NimUIBoxLayout(1, 5, 5);
  column->AddPane(new NimUIPaneStaticText(root, 0, GQXMUEditorText(41001650), 0), 0, 0, 0);
  column->AddLayout(new GauLimiterLayout(mSubject, 0, 0), 0);
  column->AddLayout(subjectRow, 0);
  column->AddPane(new NimUIPaneStaticText(root, 0, GQXMUEditorText(41001651), 0), 0, 0, 0);
  column->AddPane(mMessage, 1, 0, 0);
  column->AddLayout(messageRow, 0);
  column->AddPane(mAttachPdf, 0, 0, 0);
  column->AddPane(mAttachReport, 0, 0, 0);
  column->AddLayout(new NimUIAreaLayout(10, 10), 0);
  column->AddPane(mSizeLimit, 0, 0, 0);
  column->AddLayout(sizeRow, 0);
  column->AddLayout(answerRow, 0);
  root->SetLayout(column);

  FitToRootPane();
  Select();
  // Attaching lets later changes to the editor reach Update; the direct call after it fills the
  // fields for the first time.
  mEditor->GSubject::Attach(this);
  Update(mEditor, GQXMTHotFolderEditor::eHFE_All);
  int32_t width = 0;
  int32_t height = 0;
  GetContentSize(&width, &height);
  SetSizeLimits(width, height, 0, 0);
  CenterOn(editorWindow);
  // Until this is set ListenToMessage ignores the controls, so a message raised while the fields
  // are first filled is not written back to the editor as an edit.
  mBuilt = true;
}

// Leaves the editor's observers so that no notification reaches a destroyed window, unless the
// link is already gone.
GQXMUEditorEmailConfig::~GQXMUEditorEmailConfig() {
  if (Watches(mEditor)) mEditor->GSubject::Detach(this);
}

// Refills the controls from the editor, dropping text that has been typed but not stored. Other
// subjects and other properties are ignored.
void GQXMUEditorEmailConfig::Update(GSubject* subject, int property) {
  if (subject != static_cast<GSubject*>(mEditor)) return;
  if (property != GQXMTHotFolderEditor::eHFE_EmailConfig && property != GQXMTHotFolderEditor::eHFE_All) return;
  const GQXCEmailConfig& config = mEditor->GetEmailConfig();
  mSubject->SetText(GStringToWString(config.GetSubject()));
  mMessage->SetText(GStringToWString(config.GetMessage()));
  mAttachPdf->SetChecked(config.GetAttachPdfFile() ? 1 : 0);
  mAttachReport->SetChecked(config.GetAttachPreflightReport() ? 1 : 0);
  // The size limit applies to attachments, so its controls are usable when at least one of the two
  // is on; when both are off they are disabled but keep showing the stored values.
  const bool attaching = config.GetAttachPdfFile() || config.GetAttachPreflightReport();
  mSizeLimit->SetEnabled(attaching);
  mSizeLimit->SetChecked(config.GetDoNotAttachIfSize() ? 1 : 0);
  mSize->SetText(GStringToWString(GString(static_cast<int>(config.GetMaxAttachSizeKB()))));
  mSize->SetEnabled(attaching);
}

// Starts from the editor's copy, so the check box flags are the stored ones and not what the boxes
// show.
GQXCEmailConfig GQXMUEditorEmailConfig::FromFields() const {
  GQXCEmailConfig config(mEditor->GetEmailConfig());
  config.SetMessage(WStringToGString(mMessage->GetText()));
  config.SetSubject(WStringToGString(mSubject->GetText()));
  config.SetMaxAttachSizeKB(LeadingNumber(mSize->GetText()));
  return config;
}

bool GQXMUEditorEmailConfig::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                             NimSys::BroadcastParameter* parameter) {
  // A null pane ends in the empty first branch, so the control pointers, still null early in
  // construction, are not followed.
  NimUIPane* pane = mBuilt ? NimUIPane::AsPane(sender) : nullptr;
  const bool hit = message == FourCharCode("phit");
  GQXCEmailConfig config(mEditor->GetEmailConfig());
  if (pane == nullptr) {
    // Not one of the window's controls.
  } else if (pane == mSubject && message == FourCharCode("pvlu")) {
    config.SetSubject(WStringToGString(mSubject->GetText()));
    mEditor->SetEmailConfig(config);
  } else if (pane == mSize && message == FourCharCode("pvlu")) {
    config.SetMaxAttachSizeKB(LeadingNumber(mSize->GetText()));
    mEditor->SetEmailConfig(config);
  } else if (pane == mMessage && message == FourCharCode("plfo")) {
    // The message is stored when its field gives up the focus, so it can lag behind what is typed;
    // the confirm and check box branches therefore read the field again.
    config.SetMessage(WStringToGString(mMessage->GetText()));
    mEditor->SetEmailConfig(config);
  } else if (pane == mSubjectVariable && hit) {
    if (GauRunVariablePickerForField(mTool.get(), mSubject)) mEditor->SetEmailConfig(FromFields());
  } else if (pane == mMessageVariable && hit) {
    if (GauRunVariablePicker(mTool.get(), mMessage)) {
      config.SetMessage(WStringToGString(mMessage->GetText()));
      mEditor->SetEmailConfig(config);
    }
  } else if (pane == mReset && hit) {
    // The field is left alone here and shows the default text once the editor's notification
    // reaches Update.
    config.SetMessage(GGetString(kDefaultMessage));
    mEditor->SetEmailConfig(config);
  } else if ((pane == mAttachPdf || pane == mAttachReport || pane == mSizeLimit) && hit) {
    // The fields are gathered first, since storing leads to Update, which would replace a message
    // not stored yet. Then the one box that was hit sets its flag.
    config = FromFields();
    const bool on = static_cast<NimUIPaneCheckBox*>(pane)->IsChecked();
    if (pane == mAttachPdf) config.SetAttachPdfFile(on);
    if (pane == mAttachReport) config.SetAttachPreflightReport(on);
    if (pane == mSizeLimit) config.SetDoNotAttachIfSize(on);
    mEditor->SetEmailConfig(config);
  } else if (pane == mButtons->GetYesButton() && hit) {
    // A message typed and confirmed from the keyboard has not lost the focus yet; it is kept.
    if (!(WStringToGString(mMessage->GetText()) == config.GetMessage())) {
      config.SetMessage(WStringToGString(mMessage->GetText()));
      mEditor->SetEmailConfig(config);
    }
    Hide();
    AttemptClose();
    return true;
  } else if (pane == mButtons->GetNoButton() && hit) {
    Hide();
    mEditor->SetEmailConfig(mSaved);
    AttemptClose();
    return true;
  }
  return GauWindow::ListenToMessage(sender, message, parameter);
}

void ShowEmailConfigWindow(const NimUIWindow* editorWindow, GQXMTHotFolderEditor* editor) {
  // The window lives on the stack, so closing hides it and its destructor detaches it from the
  // editor on return.
  GQXMUEditorEmailConfig window(editorWindow, editor);
  window.SetHideOnClose(true);
  NimUIApplicationModalLoop::RunModal(&window);
}
