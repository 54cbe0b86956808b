#pragma once

#include <gtk/gtk.h>

#include "gui/gtk/transfer/PGtkDataSource.h"

// What a clipboard holds: its targets are asked for once, when the source is made; each payload
// is read from the clipboard's owner when fetched (the toolkit waits for the answer, running the
// event loop meanwhile).
class PGtkClipboardSource : public PGtkDataSource {
 public:
  explicit PGtkClipboardSource(GtkClipboard* clipboard);
  ~PGtkClipboardSource() override;

  std::vector<GdkAtom> GetTargets() const override { return mTargets; }
  bool Fetch(GdkAtom target, std::vector<uint8_t>* payload) override;

 private:
  GtkClipboard* mClipboard;
  std::vector<GdkAtom> mTargets;
};
