#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <memory>
#include <vector>

class NimUIMimeDataMap;

// A data map as this program offers it to others, on the clipboard or in a drag: the targets it
// can be read as, and the payload of each. It owns the map, which lives as long as the offer.
class PGtkDataOffer {
 public:
  // Takes the map over; null offers nothing.
  explicit PGtkDataOffer(NimUIMimeDataMap* map);
  PGtkDataOffer(const PGtkDataOffer&) = delete;
  PGtkDataOffer& operator=(const PGtkDataOffer&) = delete;
  ~PGtkDataOffer();

  // For each entry in the map's order, for each convertor in the manager's order, that
  // convertor's targets for the entry's MIME type; a target named twice is listed once.
  std::vector<GdkAtom> GetTargets() const;
  // A new target list of GetTargets, for the toolkit's clipboard and drag calls.
  GtkTargetList* CreateTargetList() const;
  // The payload of the first convertor that can render the target from the map; false when none
  // can (no map, a target not offered, nothing to give).
  bool Render(GdkAtom target, std::vector<uint8_t>* payload) const;
  // Render into the toolkit's selection data; a target that cannot be rendered leaves it unset,
  // which the reader sees as a refusal.
  void Render(GtkSelectionData* data) const;

 private:
  std::unique_ptr<NimUIMimeDataMap> mMap;
};
