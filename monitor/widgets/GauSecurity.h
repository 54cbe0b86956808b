#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "base/signal/GSubject.h"

class GBuffer;
class GauSecurityClient;
class NimUIPane;

// The settings lock of the monitor: per registered pane (the root pane of a window that takes
// part), whether it is locked and whether the user has unlocked it since. Every pane inside such
// a window finds its lock by walking up its super-panes. After each change the observers (the
// secure controls, the menu bar) are told, in the order they attached. User-interface thread only.
class GauSecurity : public GSubject {
 public:
  // The program's one lock, made on first use and kept until the program ends.
  static GauSecurity* GetInstance();

  GauSecurity();
  ~GauSecurity() override;

  // Takes the client over; a second registration of the pane replaces its client.
  void RegisterClient(NimUIPane* pane, GauSecurityClient* client);
  // Locking drops the pane's unlock record. Observers are told even when nothing changed.
  void SetLocked(NimUIPane* pane, bool locked);
  // Takes the record over (null relocks): it goes to the nearest registered pane from the pane
  // up, replacing its record. Nobody is told when a null record met no record, or when no
  // registered pane was found (the record is then dropped).
  void SetUnlockRecord(NimUIPane* pane, GBuffer* record);
  // Forgets the pane; observers are not told.
  void Unregister(NimUIPane* pane);

  // The lock flag of the nearest pane from the pane up that has one, unless that pane is unlocked;
  // false for null and for a pane outside every registered window.
  bool IsLocked(const NimUIPane* pane) const;
  // The record of the nearest pane from the pane up that has one; the lock keeps it.
  GBuffer* GetUnlockRecord(const NimUIPane* pane) const;
  bool IsEditable(const NimUIPane* pane) const;

  bool IsRegistered(const NimUIPane* pane) const { return mClients.count(pane) != 0; }

 private:
  // An unlock record may hold what the password dialog put there: its bytes are wiped before
  // they are freed.
  struct RecordDeleter {
    void operator()(GBuffer* record) const;
  };
  using Record = std::unique_ptr<GBuffer, RecordDeleter>;

  void NotifyObservers();

  std::unordered_map<const NimUIPane*, std::unique_ptr<GauSecurityClient>> mClients;
  std::unordered_map<const NimUIPane*, int32_t> mLockFlags;
  std::unordered_map<const NimUIPane*, Record> mUnlockRecords;
};
