/*
 * Keeps three tables keyed by pane: clients, lock flags and unlock records. Questions climb the
 * super-panes to the nearest entry in the table they need, so a flag and a record may be found at
 * different panes. A change of lock or record ends in a notification, on which the secure items
 * ask again whether their control is allowed.
 */
#include "monitor/widgets/GauSecurity.h"

#include "base/string/GBuffer.h"
#include "gui/pane/NimUIPane.h"
#include "monitor/widgets/GauSecurityClient.h"

namespace {
// The first pane from the pane up that has an entry in the table; null when none has.
template <class Table>
const NimUIPane* FindUp(const NimUIPane* pane, const Table& table) {
  for (; pane != nullptr; pane = pane->GetSuperPane()) {
    if (table.count(pane) != 0) return pane;
  }
  return nullptr;
}
}  // namespace

void GauSecurity::RecordDeleter::operator()(GBuffer* record) const {
  if (record == nullptr) return;
  if (record->IsOwned() && record->Data() != nullptr) {
    // Writing through volatile keeps the compiler from dropping the wipe as a dead store before
    // the delete.
    volatile char* bytes = record->Data();
    for (int i = 0; i < record->Length(); ++i) bytes[i] = 0;
  }
  delete record;
}

GauSecurity* GauSecurity::GetInstance() {
  static GauSecurity lock;
  return &lock;
}

GauSecurity::GauSecurity() = default;

GauSecurity::~GauSecurity() = default;

void GauSecurity::RegisterClient(NimUIPane* pane, GauSecurityClient* client) {
  mClients[pane].reset(client);
}

void GauSecurity::SetLocked(NimUIPane* pane, bool locked) {
  mLockFlags[pane] = locked ? 1 : 0;
  if (locked) mUnlockRecords.erase(pane);
  NotifyObservers();
}

void GauSecurity::SetUnlockRecord(NimUIPane* pane, GBuffer* record) {
  // Owned at once, so that the early returns below still wipe and free the record.
  Record owned(record);
  const NimUIPane* registered = FindUp(pane, mClients);
  if (registered == nullptr) return;
  // Erasing wipes the old record; a null that removes one still counts as a change, since it
  // relocks.
  const bool hadRecord = mUnlockRecords.erase(registered) != 0;
  if (owned == nullptr && !hadRecord) return;
  if (owned != nullptr) mUnlockRecords[registered] = std::move(owned);
  NotifyObservers();
}

void GauSecurity::Unregister(NimUIPane* pane) {
  mClients.erase(pane);
  mLockFlags.erase(pane);
  mUnlockRecords.erase(pane);
}

bool GauSecurity::IsLocked(const NimUIPane* pane) const {
  const NimUIPane* flagged = FindUp(pane, mLockFlags);
  if (flagged == nullptr) return false;
  // Only a record at the flagged pane itself lifts the lock here; one at another pane counts in
  // IsEditable alone.
  if (mUnlockRecords.count(flagged) != 0) return false;
  return mLockFlags.at(flagged) != 0;
}

GBuffer* GauSecurity::GetUnlockRecord(const NimUIPane* pane) const {
  const NimUIPane* holder = FindUp(pane, mUnlockRecords);
  return holder != nullptr ? mUnlockRecords.at(holder).get() : nullptr;
}

bool GauSecurity::IsEditable(const NimUIPane* pane) const {
  return !(IsLocked(pane) && GetUnlockRecord(pane) == nullptr);
}

void GauSecurity::NotifyObservers() { Notify(0); }
