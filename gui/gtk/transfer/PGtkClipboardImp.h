#pragma once

#include <gtk/gtk.h>

#include <memory>

#include "gui/dragdrop/NimUIClipboardImp.h"

class NimUIMimeDataMap;

// The desktop clipboard (the CLIPBOARD selection of the default display, or the one given). Data
// put on it is offered by this program until another program takes the clipboard over; reading
// gives a map of lazily read entries, built afresh on every read because the clipboard may have
// changed hands in between.
class PGtkClipboardImp : public NimUIClipboardImp {
 public:
  explicit PGtkClipboardImp(GtkClipboard* clipboard = nullptr);
  ~PGtkClipboardImp() override;

  // Takes the map over; it is deleted when the clipboard lets the offer go (or at once when the
  // clipboard cannot be taken).
  void SetData(NimUIMimeDataMap* map) override;
  NimUIMimeDataMap* GetData() override;

  // The clipboard still holds the data this process put there last.
  bool OwnsClipboard() const;

 private:
  GtkClipboard* mClipboard;
  std::unique_ptr<NimUIMimeDataMap> mHeld;
};
