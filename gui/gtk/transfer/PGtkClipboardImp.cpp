/*
 * Puts a data map on a GTK clipboard and reads one back. SetData wraps the map in a PGtkDataOffer
 * and gives GTK two callbacks: GetOfferedData renders the offer when a target is asked for, and
 * ClearOffer deletes it when the clipboard lets go. LiveOffers, shared by all objects here, pairs
 * each clipboard with its offer, and OwnsClipboard looks only there.
 */
#include "gui/gtk/transfer/PGtkClipboardImp.h"

#include <memory>
#include <vector>

#include "gui/dragdrop/NimUIMimeDataMap.h"
#include "gui/gtk/transfer/PGtkClipboardSource.h"
#include "gui/gtk/transfer/PGtkDataOffer.h"
#include "gui/gtk/transfer/PGtkMimeDataMap.h"

namespace {
// The offer that a clipboard of this process holds now; the toolkit's clear call forgets it.
std::vector<std::pair<GtkClipboard*, PGtkDataOffer*>>& LiveOffers() {
  static std::vector<std::pair<GtkClipboard*, PGtkDataOffer*>> offers;
  return offers;
}

void GetOfferedData(GtkClipboard*, GtkSelectionData* data, guint, gpointer offer) {
  static_cast<PGtkDataOffer*>(offer)->Render(data);
}

void ClearOffer(GtkClipboard*, gpointer offer) {
  auto& offers = LiveOffers();
  for (auto it = offers.begin(); it != offers.end(); ++it) {
    if (it->second == offer) {
      offers.erase(it);
      break;
    }
  }
  delete static_cast<PGtkDataOffer*>(offer);
}
}  // namespace

PGtkClipboardImp::PGtkClipboardImp(GtkClipboard* clipboard)
    : mClipboard(clipboard != nullptr ? clipboard : gtk_clipboard_get(GDK_SELECTION_CLIPBOARD)) {}

PGtkClipboardImp::~PGtkClipboardImp() = default;

void PGtkClipboardImp::SetData(NimUIMimeDataMap* map) {
  // The offer owns the map from here on, so the early return below deletes both.
  auto offer = std::make_unique<PGtkDataOffer>(map);
  if (mClipboard == nullptr) return;
  GtkTargetList* list = offer->CreateTargetList();
  gint count = 0;
  GtkTargetEntry* entries = gtk_target_table_new_from_list(list, &count);
  gtk_target_list_unref(list);
  // Setting the clipboard first clears what this process held there, which forgets that offer.
  const gboolean taken = gtk_clipboard_set_with_data(mClipboard, entries, static_cast<guint>(count), GetOfferedData,
                                                     ClearOffer, offer.get());
  gtk_target_table_free(entries, count);
  // Once taken, the offer belongs to the clipboard until ClearOffer deletes it; if refused, the
  // unique_ptr does. It is listed only after the set call, during which the previous offer is
  // removed.
  if (taken) LiveOffers().emplace_back(mClipboard, offer.release());
}

bool PGtkClipboardImp::OwnsClipboard() const {
  for (const auto& live : LiveOffers()) {
    if (live.first == mClipboard) return true;
  }
  return false;
}

NimUIMimeDataMap* PGtkClipboardImp::GetData() {
  // The map handed out before is deleted here, so a caller's pointer lasts only until the next
  // GetData.
  mHeld.reset();
  if (mClipboard != nullptr) mHeld.reset(PGtkMimeDataMap::Build(std::make_shared<PGtkClipboardSource>(mClipboard)));
  return mHeld.get();
}
