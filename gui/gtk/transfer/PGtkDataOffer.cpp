/*
 * Lists the targets a data map can be read as and renders one on request. Listing and rendering
 * both walk the convertors of PGtkMimeConvertorManager in its order, so that order decides which
 * convertor serves a target that several can render.
 */
#include "gui/gtk/transfer/PGtkDataOffer.h"

#include <algorithm>

#include "gui/dragdrop/NimUIMimeDataMap.h"
#include "gui/gtk/transfer/PGtkMimeConvertor.h"
#include "gui/gtk/transfer/PGtkMimeConvertorManager.h"

PGtkDataOffer::PGtkDataOffer(NimUIMimeDataMap* map) : mMap(map) {}

// Defined here because unique_ptr needs the complete map type, which the header only declares.
PGtkDataOffer::~PGtkDataOffer() = default;

std::vector<GdkAtom> PGtkDataOffer::GetTargets() const {
  std::vector<GdkAtom> targets;
  if (mMap == nullptr) return targets;
  const auto& convertors = PGtkMimeConvertorManager::Instance()->GetConvertors();
  for (int32_t i = 0; i < mMap->Count(); ++i) {
    const std::string mimeType = mMap->GetTypeAt(i);
    for (const auto& convertor : convertors) {
      for (GdkAtom target : convertor->GetTargets(mimeType)) {
        // The search keeps the first place of a repeated target, so the order of entries and
        // convertors survives.
        if (std::find(targets.begin(), targets.end(), target) == targets.end()) targets.push_back(target);
      }
    }
  }
  return targets;
}

GtkTargetList* PGtkDataOffer::CreateTargetList() const {
  GtkTargetList* list = gtk_target_list_new(nullptr, 0);
  for (GdkAtom target : GetTargets()) gtk_target_list_add(list, target, 0, 0);
  return list;
}

bool PGtkDataOffer::Render(GdkAtom target, std::vector<uint8_t>* payload) const {
  if (mMap == nullptr) return false;
  for (const auto& convertor : PGtkMimeConvertorManager::Instance()->GetConvertors()) {
    // The first convertor that can render decides: if its Encode fails, no later one is tried.
    if (convertor->CanRender(target, mMap.get())) return convertor->Encode(target, mMap.get(), payload);
  }
  return false;
}

void PGtkDataOffer::Render(GtkSelectionData* data) const {
  const GdkAtom target = gtk_selection_data_get_target(data);
  std::vector<uint8_t> payload;
  if (!Render(target, &payload)) return;
  // An empty vector may have a null data pointer, so this byte gives a valid address; the length
  // passed is still 0.
  static const guchar kNothing = 0;
  gtk_selection_data_set(data, target, 8, payload.empty() ? &kNothing : payload.data(),
                         static_cast<gint>(payload.size()));
}
