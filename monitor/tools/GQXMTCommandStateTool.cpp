#include "monitor/tools/GQXMTCommandStateTool.h"

#include "base/locale/GLocalization.h"
#include "base/signal/GLibrarySignals.h"
#include "platform/profilelib/CQMLibrary.h"

namespace {
constexpr int kShowProfilePanelText = 41103064;
constexpr int kHideProfilePanelText = 41103066;
constexpr int kShowActionListPanelText = 41103068;
constexpr int kHideActionListPanelText = 41103070;

// The tool whose panel the library's completion call reports on; the library's callback carries no
// context of its own, and the monitor has one command-state tool.
GQXMTCommandStateTool* gPanelOwner = nullptr;
}  // namespace

// Gives the profile library its idle time on every tick while its panel is open.
class GQXMTCommandStateTool::PanelIdler : public GReceiver<GEmptyMessage> {
 public:
  PanelIdler() { Subscribe(kRepeaterSignal); }
  ~PanelIdler() override { UnsubscribeAll(); }
  void Receive(int, GEmptyMessage&) override { CQM_DoIdleTime(); }
};

GQXMTCommandStateTool::GQXMTCommandStateTool() : mDisabled(7), mTexts(7), mLocked(false), mPanelMode(0) {}

GQXMTCommandStateTool::~GQXMTCommandStateTool() {
  if (gPanelOwner == this) gPanelOwner = nullptr;
}

bool GQXMTCommandStateTool::IsLockableCommand(int command) {
  switch (command) {
    case 20:
    case 21:
    case 22:
    case 24:
    case 25:
    case 56:
    case 57:
    case 58:
    case 61:
      return true;
    default:
      return false;
  }
}

void GQXMTCommandStateTool::SetCommandText(int command, const GString& text) { mTexts.Insert(command, text); }

GString GQXMTCommandStateTool::GetCommandText(int command) const {
  if (command == kProfilePanelCommand)
    return GGetString(IsPanelOpen(command) ? kHideProfilePanelText : kShowProfilePanelText);
  if (command == kActionListPanelCommand)
    return GGetString(IsPanelOpen(command) ? kHideActionListPanelText : kShowActionListPanelText);
  GString text;
  if (!mTexts.Lookup(command, text)) text = GString(" ");
  return text;
}

void GQXMTCommandStateTool::SetCommandEnabled(int command, bool enabled) {
  if (enabled)
    mDisabled.Remove(command);
  else
    mDisabled.Insert(command, true);
}

bool GQXMTCommandStateTool::IsCommandEnabled(int command) const {
  if (command == kProfilePanelCommand || command == kActionListPanelCommand) return true;
  if (mDisabled.Contains(command)) return false;
  return !(mLocked && IsLockableCommand(command));
}

bool GQXMTCommandStateTool::IsPanelOpen(int command) const {
  CQM_ManagerDialogInfo info = {};
  info.size = sizeof(info);
  if (CQM_GetMutatorManagerDialogInfo(&info) != 0) return false;
  return info.shown != 0 && mPanelMode == command;
}

void GQXMTCommandStateTool::ExecuteCommand(int command) {
  if (command == kProfilePanelCommand || command == kActionListPanelCommand) TogglePanel(command);
  Notify(command);
}

void GQXMTCommandStateTool::TogglePanel(int command) {
  if (IsPanelOpen(command)) {
    CQM_HideMutatorManagerDialog();
    return;
  }
  DeleteIdleReceiver();
  mIdleReceiver = std::make_unique<PanelIdler>();
  gPanelOwner = this;
  mPanelMode = command;
  CQM_SetLongToSetting(CQM_SETTING_LIST_MODE,
                       command == kProfilePanelCommand ? CQM_LIST_PROFILES : CQM_LIST_ACTION_LISTS);
  CQM_ManagerDialogParams params = {};
  params.size = sizeof(params);
  params.callback = [](int32_t, CQM_Handle) -> int32_t { return PanelCompleted(); };
  params.mode = CQM_DIALOG_MODELESS;
  // A panel that did not open never reports its end: its idle receiver would tick for nothing for
  // the rest of the run.
  if (CQM_ShowMutatorManagerDialog(&params) != 0) DeleteIdleReceiver();
}

int GQXMTCommandStateTool::PanelCompleted() {
  if (gPanelOwner != nullptr) gPanelOwner->DeleteIdleReceiver();
  return 0;
}

void GQXMTCommandStateTool::DeleteIdleReceiver() { mIdleReceiver.reset(); }
