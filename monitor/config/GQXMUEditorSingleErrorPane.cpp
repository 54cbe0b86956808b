/*
 * Shows one line with an image and a text that follow the error tool of the editor. The
 * constructor starts in the correct state and names the tool to observe, but the owner must call
 * StartObserving before Update gets any reports. Each accepted report asks the tool for its first
 * problem and shows that, or goes back to the correct state when there is none.
 */
#include "monitor/config/GQXMUEditorSingleErrorPane.h"

#include "base/string/GString.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/image/NimUIPaneImage.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "monitor/config/GQXMUEditorStrings.h"
#include "monitor/hotfolders/GQXMTEditorErrorTool.h"
#include "monitor/hotfolders/GQXMTHotFolderEditor.h"
#include "monitor/widgets/GauWidgetHelpers.h"

namespace {
constexpr int32_t kCorrectText = 41001050;
constexpr int32_t kProblemText = 41001051;
const char* const kImageGroup = "QXME";
}  // namespace

GQXMUEditorSingleErrorPane::GQXMUEditorSingleErrorPane(NimUIPane* parent, GQXMTHotFolderEditor* editor)
    : NimUIPaneContaining(parent, 0, nullptr), mErrorTool(editor->GetErrorTool()), mState(0) {
  GQXMUEditorStringsInit();
  mImage = new NimUIPaneImage(this, 0);
  ShowImage("OK");
  mText = new NimUIPaneStaticText(this, 0, GQXMUEditorText(kCorrectText), 0);
  auto* row = new NimUIBoxLayout(0, 0, 5);
  row->AddPane(mImage, 0, 0, 1);
  row->AddPane(mText, 1, 0, 1);
  SetLayout(row);
  AddTool(mErrorTool);
}

GQXMUEditorSingleErrorPane::~GQXMUEditorSingleErrorPane() { StopObservingIfNeeded(); }

void GQXMUEditorSingleErrorPane::Update(GSubject* subject, int property) {
  if (subject != static_cast<GSubject*>(mErrorTool) || (property != 10 && property != 11)) return;
  GString text;
  GString help;
  bool flag = false;
  int kind = 0;
  // The line is rewritten even if a problem is already shown, because the first one may now be a
  // different one.
  if (mErrorTool->GetFirstProblem(text, flag, help, kind)) {
    mText->SetText(GQXMUEditorFormat(kProblemText, GStringToWString(text)));
    ShowImage(kind == GQXMTEditorErrorTool::eError ? "nOK" : "Warning");
    mImage->SetToolTipText(std::u16string());
    // Errors and warnings share state 1 and differ only in the image.
    mState = 1;
  } else if (mState != 0) {
    ShowImage("OK");
    mImage->SetToolTipText(std::u16string());
    mText->SetText(GQXMUEditorText(kCorrectText));
    mState = 0;
  }
}

void GQXMUEditorSingleErrorPane::ShowImage(const char* name) {
  mImageName = name;
  mImage->SetImageByName(mImageName, kImageGroup);
}
