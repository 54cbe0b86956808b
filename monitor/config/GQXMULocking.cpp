/*
 * Keeps a process-wide list of panes that lock together behind one password held by the
 * preferences tool, and runs the modal window that sets, lifts or suspends that lock. Two things
 * decide what the window shows: whether the password is empty, and whether the first listed pane
 * carries an unlock record in GauSecurity. Panes join and leave through the register and
 * unregister functions, and an observer passes later password changes on to them. In the window, a
 * right password on the locked card puts a record on each pane and leads to the unlocked card,
 * whose OK stores the choice and clears those records.
 */
#include "monitor/config/GQXMULocking.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "base/encoding/GEncoding.h"
#include "base/signal/GObserver.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "common/settings/GQXCSmtpSettings.h"
#include "gui/control/NimUIPaneButton.h"
#include "gui/control/NimUIPaneDataEntry.h"
#include "gui/control/NimUIPaneRadioButton.h"
#include "gui/control/NimUIPaneStaticText.h"
#include "gui/layout/NimUIBoxLayout.h"
#include "gui/layout/NimUICardLayout.h"
#include "gui/layout/NimUIGridLayout.h"
#include "gui/pane/NimUIPaneContaining.h"
#include "gui/pane/NimUIPaneWindowPane.h"
#include "monitor/config/GQXMUConfigHelpers.h"
#include "monitor/config/GQXMUConfigStringTableInit.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/widgets/GauSecurity.h"
#include "monitor/widgets/GauSecurityClient.h"
#include "monitor/widgets/GauWidgetHelpers.h"
#include "sysframework/core/NimSysFourCharCode.h"

namespace GQXMULockingInternal {

// What the lock window hands to the lock for each registered pane; the lock never asks it.
class MySecurityClientDummy : public GauSecurityClient {
 public:
  int32_t ClientValue() override { return 0; }
};

// Locks every registered pane again whenever the password changes or the preferences are replaced
// (a push of the engine, a revert), so that an unlock never outlives the password it was made with.
class PrefsObserver : public GObserver {
 public:
  PrefsObserver();
  ~PrefsObserver() override;
  using GObserver::Update;
  void Update(GSubject* subject, int event) override { OnChange(subject, event); }
  void OnChange(GSubject* subject, int event);

 private:
  // Not owned and possibly null; remembered so that the destructor detaches from the same tool the
  // constructor attached to.
  GQXMTPrefsMgrTool* mTool;
};

}  // namespace GQXMULockingInternal

namespace {

using GQXMULockingInternal::PrefsObserver;
using NimSys::FourCharCode;

constexpr uint32_t kLockWindowAttributes = 0x0308;
// These numbers are both the keys given to AddCard and the arguments of ShowCard, so the two uses
// must stay in step.
constexpr int32_t kUnlockedCard = 0;
constexpr int32_t kLockedCard = 1;

// The panes are not owned, so each must be unregistered before it is destroyed. The observer
// exists only while the list has entries.
struct LockState {
  std::vector<NimUIPane*> panes;
  std::unique_ptr<PrefsObserver> observer;
};

// A function-local static is built on first use, so a pane can register at any time without
// depending on the initialization order of other files.
LockState& State() {
  static LockState state;
  return state;
}

// An empty result means either no password or no preferences tool; callers treat both as not
// locked.
GString LockPassword() {
  GQXMTPrefsMgrTool* tool = GetPrefsMgrTool();
  return tool != nullptr ? tool->GetLockPassword() : GString();
}

void ApplyPasswordToPanes() {
  const bool locked = !LockPassword().IsEmpty();
  for (NimUIPane* pane : State().panes) GauSecurity::GetInstance()->SetLocked(pane, locked);
}

}  // namespace

// The tool is looked up once, when the first pane registers, and the observer stays with that one.
GQXMULockingInternal::PrefsObserver::PrefsObserver() : mTool(GetPrefsMgrTool()) {
  if (mTool != nullptr) mTool->GSubject::Attach(this);
}

GQXMULockingInternal::PrefsObserver::~PrefsObserver() {
  // The observer can outlive the tool, because the static state may hold it until the program
  // exits. Comparing with the current tool first avoids calling Detach through a stale pointer.
  if (mTool != nullptr && GetPrefsMgrTool() == mTool) mTool->GSubject::Detach(this);
}

void GQXMULockingInternal::PrefsObserver::OnChange(GSubject* subject, int event) {
  if (subject != mTool || mTool == nullptr) return;
  if (event != GQXMTPrefsMgrTool::eAll && event != GQXMTPrefsMgrTool::ePassword) return;
  ApplyPasswordToPanes();
}

// Null is ignored. Register a pane once: a second call would add a second entry, while
// unregistering erases just one.
void RegisterLockedReceiver(NimUIPane* pane) {
  if (pane == nullptr) return;
  LockState& state = State();
  if (state.panes.empty()) state.observer = std::make_unique<PrefsObserver>();
  state.panes.push_back(pane);
  GauSecurity::GetInstance()->RegisterClient(pane, new GQXMULockingInternal::MySecurityClientDummy());
  // The observer reacts only to later changes, so a new pane has to be given the present state
  // here.
  GauSecurity::GetInstance()->SetLocked(pane, !LockPassword().IsEmpty());
}

// A pane that is not in the list leaves the list as it is. When the last one goes, dropping the
// observer also detaches it from the tool.
void UnregisterLockedReceiver(NimUIPane* pane) {
  LockState& state = State();
  auto found = std::find(state.panes.begin(), state.panes.end(), pane);
  if (found != state.panes.end()) state.panes.erase(found);
  GauSecurity::GetInstance()->Unregister(pane);
  if (state.panes.empty()) state.observer.reset();
}

int32_t CountLockedReceivers() { return static_cast<int32_t>(State().panes.size()); }

// Any index outside the list gives null: with three panes, 0 to 2 are valid and 3 or -1 is not.
// UpdateState relies on this when it asks for pane 0 of an empty list.
NimUIPane* GetLockedReceiver(int32_t index) {
  const std::vector<NimUIPane*>& panes = State().panes;
  return index >= 0 && index < static_cast<int32_t>(panes.size()) ? panes[static_cast<size_t>(index)] : nullptr;
}

void ShowLockSettingsWindow() {
  GQXMULocking window;
  window.RunModal();
}

// The strings are registered before the first text is fetched. UpdateState comes last because it
// writes to controls of both cards and switches mCards, so all of them must exist by then.
GQXMULocking::GQXMULocking() : GQXMUModalWindow(kLockWindowAttributes, FourCharCode("QXlW")) {
  GQXMURegisterConfigStrings();
  SetTitle(GQXMUText(41000400));
  NimUIPane* root = GetRootPane();
  auto* unlockedCard = new NimUIPaneContaining(root, 0, nullptr);
  auto* lockedCard = new NimUIPaneContaining(root, 0, nullptr);
  BuildUnlockedCard(unlockedCard);
  BuildLockedCard(lockedCard);
  mCards = new NimUICardLayout();
  mCards->AddCard(kUnlockedCard, unlockedCard);
  mCards->AddCard(kLockedCard, lockedCard);
  root->SetLayout(mCards);
  FitToRootPane();
  UpdateState();
}

GQXMULocking::~GQXMULocking() = default;

void GQXMULocking::BuildUnlockedCard(NimUIPaneContaining* card) {
  // Both radio buttons lie in the card, so selecting one turns the other off.
  mUnlockedRadio = new NimUIPaneRadioButton(card, 0, GQXMUText(41000401));
  mLockedRadio = new NimUIPaneRadioButton(card, 0, GQXMUText(41000402));
  auto* passwordLabel = new NimUIPaneStaticText(card, 0, GQXMUText(41000403), 0);
  auto* confirmLabel = new NimUIPaneStaticText(card, 0, GQXMUText(41000404), 0);
  mPasswordEntry = new NimUIPaneDataEntry(card, 0, true);
  mConfirmEntry = new NimUIPaneDataEntry(card, 0, true);
  mMismatchText = new NimUIPaneStaticText(card, 0, GQXMUText(41000410), 0);
  mUnlockedOK = new NimUIPaneButton(card, kUnlockedOK, GQXMUText(11));
  mUnlockedCancel = new NimUIPaneButton(card, kUnlockedCancel, GQXMUText(12));

  NimUIBoxLayout* column = GQXMUMakeColumn(5, 5);
  // A stretch after the control keeps it at the left; the button row below puts the stretch first,
  // which moves OK and Cancel to the right.
  NimUIBoxLayout* row = GQXMUMakeRow();
  row->AddPane(mUnlockedRadio, 0, 0, 1);
  GQXMUAddStretch(row);
  column->AddLayout(row, 0);
  row = GQXMUMakeRow();
  row->AddPane(mLockedRadio, 0, 0, 1);
  GQXMUAddStretch(row);
  column->AddLayout(row, 0);
  // Four columns by two rows, with the column given first in AddPane. Columns 0 and 3 hold no pane
  // and serve as margins, weighing 1 and 2 against 5 for the entries.
  auto* grid = new NimUIGridLayout(4, 2, 0, 5);
  grid->AddPane(1, 0, passwordLabel, 0, 1);
  grid->AddPane(1, 1, confirmLabel, 0, 1);
  grid->AddPane(2, 0, mPasswordEntry, 0, 1);
  grid->AddPane(2, 1, mConfirmEntry, 0, 1);
  grid->SetColumnWeight(0, 1);
  grid->SetColumnWeight(1, 0);
  grid->SetColumnWeight(2, 5);
  grid->SetColumnWeight(3, 2);
  column->AddLayout(grid, 0);
  column->AddPane(mMismatchText, 0, 0, 1);
  row = GQXMUMakeRow();
  GQXMUAddStretch(row);
  row->AddPane(mUnlockedOK, 0, 0, 1);
  row->AddPane(mUnlockedCancel, 0, 0, 1);
  column->AddLayout(row, 0);
  card->SetLayout(column);

  // Only the buttons are listened to; the radio buttons and entries are read when OK is pressed.
  mUnlockedOK->AddListener(this);
  mUnlockedCancel->AddListener(this);
}

void GQXMULocking::BuildLockedCard(NimUIPaneContaining* card) {
  auto* message = new NimUIPaneStaticText(card, 0, GQXMUText(41000405), 0);
  auto* label = new NimUIPaneStaticText(card, 0, GQXMUText(41000403), 0);
  mUnlockEntry = new NimUIPaneDataEntry(card, 0, true);
  mIncorrectText = new NimUIPaneStaticText(card, 0, GQXMUText(41000409), 0);
  mLockedOK = new NimUIPaneButton(card, kLockedOK, GQXMUText(11));
  mLockedCancel = new NimUIPaneButton(card, kLockedCancel, GQXMUText(12));

  NimUIBoxLayout* column = GQXMUMakeColumn(5, 5);
  column->AddPane(message, 0, 0, 1);
  NimUIBoxLayout* row = GQXMUMakeRow();
  row->AddPane(label, 0, 0, 1);
  row->AddPane(mUnlockEntry, 5, 0, 1);
  GQXMUAddStretch(row);
  column->AddLayout(row, 0);
  column->AddPane(mIncorrectText, 0, 0, 1);
  row = GQXMUMakeRow();
  GQXMUAddStretch(row);
  row->AddPane(mLockedOK, 0, 0, 1);
  row->AddPane(mLockedCancel, 0, 0, 1);
  column->AddLayout(row, 0);
  card->SetLayout(column);

  mLockedOK->AddListener(this);
  mLockedCancel->AddListener(this);
}

int32_t GQXMULocking::GetCardIndex() const { return mCards->GetCurrentIndex(); }

// Chooses the card from the current lock state and resets its controls. The first pane stands for
// all of them, since both OK handlers set or clear the records of the whole list in one pass. For
// example, with a password set and a record on pane 0, the unlocked card appears with the locked
// radio button selected.
void GQXMULocking::UpdateState() {
  const GString password = LockPassword();
  NimUIPane* first = GetLockedReceiver(0);
  const bool temporarilyUnlocked = first != nullptr && GauSecurity::GetInstance()->GetUnlockRecord(first) != nullptr;
  if (password.IsEmpty() || temporarilyUnlocked) {
    mCards->ShowCard(kUnlockedCard);
    if (password.IsEmpty()) {
      mUnlockedRadio->Select();
      mPasswordEntry->ClearText();
      mConfirmEntry->ClearText();
    } else {
      // The engine never tells the password: the masked entries show the marker, and OK with
      // the marker unchanged keeps the password.
      mLockedRadio->Select();
      const std::u16string text = GStringToWString(GQXCPasswordSetMarker());
      mPasswordEntry->SetText(text);
      mConfirmEntry->SetText(text);
    }
  } else {
    mUnlockEntry->ClearText();
    mCards->ShowCard(kLockedCard);
  }
  // Both messages are hidden whichever card is shown, so an earlier failure does not linger; the
  // layout follows because visibility has changed.
  mMismatchText->Hide();
  mIncorrectText->Hide();
  GetRootPane()->Layout();
}

void GQXMULocking::HandleLockedOK() {
  // The engine keeps the password and decides; a right one also unlocks this user there.
  const GString password = WStringToGString(mUnlockEntry->GetText());
  GQXMTPrefsMgrTool* tool = GetPrefsMgrTool();
  // An empty entry is refused before the tool is asked, because UnlockWithPassword with an empty
  // string is the call HandleUnlockedOK uses to end an unlock.
  if (password.IsEmpty() || tool == nullptr || !tool->UnlockWithPassword(password)) {
    mIncorrectText->Show();
    GetRootPane()->Layout();
    return;
  }
  GBuffer token;
  password.ConvertTo(token, GEncoding::GetSystem());
  // Each pane gets its own copy of the encoded password, so no two records share a buffer.
  // UpdateState then finds the record and turns to the unlocked card, leaving the window open.
  for (int32_t i = 0; i < CountLockedReceivers(); ++i)
    GauSecurity::GetInstance()->SetUnlockRecord(GetLockedReceiver(i), new GBuffer(token));
  UpdateState();
}

// The unlocked radio button leaves the password empty, which lifts the lock; otherwise the two
// entries must match. Entering "abc" and "abd" shows the mismatch text and returns before anything
// is stored or any record is cleared.
void GQXMULocking::HandleUnlockedOK() {
  GQXMTPrefsMgrTool* tool = GetPrefsMgrTool();
  GString password;
  if (!mUnlockedRadio->IsSelected()) {
    const std::u16string entered = mPasswordEntry->GetText();
    if (entered != mConfirmEntry->GetText()) {
      mMismatchText->Show();
      GetRootPane()->Layout();
      return;
    }
    password = WStringToGString(entered);
  }
  const bool keep = GQXCIsPasswordSetMarker(password);
  if (tool != nullptr) tool->SetLockPassword(password);
  // Clearing the records ends the temporary unlock on OK. Cancel only closes the window, so there
  // the records stay.
  for (int32_t i = 0; i < CountLockedReceivers(); ++i)
    GauSecurity::GetInstance()->SetUnlockRecord(GetLockedReceiver(i), nullptr);
  // Locking again with the password kept ends this user's unlock at the engine too (a new
  // password ends every unlock there).
  if (keep && tool != nullptr) tool->UnlockWithPassword(GString());
  Close();
}

bool GQXMULocking::ListenToMessage(NimSys::Broadcaster* sender, uint32_t message,
                                   NimSys::BroadcastParameter* parameter) {
  if (message == FourCharCode("phit")) {
    NimUIPane* pane = NimUIPane::AsPane(sender);
    if (pane == mLockedOK) {
      HandleLockedOK();
    } else if (pane == mUnlockedOK) {
      HandleUnlockedOK();
    } else if (pane == mLockedCancel || pane == mUnlockedCancel) {
      Close();
    }
  }
  // The base class gets every message, even after Close, so the window object must still exist
  // here; ShowLockSettingsWindow keeps it on the stack until RunModal returns.
  return GQXMUModalWindow::ListenToMessage(sender, message, parameter);
}
