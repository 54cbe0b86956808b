/*
 * Keeps a two-way table between registered MIME types and GDK targets of the same name, and passes
 * their bytes through unchanged. RegisterMimeType must come first: it fills both maps together,
 * and Encode and Decode refuse targets it has not entered.
 */
#include "gui/gtk/transfer/PGtkCustomMimeConvertor.h"

#include "gui/dragdrop/NimUIMimeData.h"
#include "gui/dragdrop/NimUIMimeDataMap.h"

void PGtkCustomMimeConvertor::RegisterMimeType(const std::string& mimeType) {
  if (mimeType.empty() || IsRegistered(mimeType)) return;
  // Interning gives the same atom for the same name, so the atom can serve as a map key.
  GdkAtom target = gdk_atom_intern(mimeType.c_str(), FALSE);
  if (target == GDK_NONE) return;
  mMimeTypes[target] = mimeType;
  mTargets[mimeType] = target;
}

std::vector<GdkAtom> PGtkCustomMimeConvertor::GetTargets(const std::string& mimeType) const {
  auto found = mTargets.find(mimeType);
  if (found == mTargets.end()) return {};
  return {found->second};
}

std::string PGtkCustomMimeConvertor::GetMimeType(GdkAtom target) const {
  auto found = mMimeTypes.find(target);
  return found != mMimeTypes.end() ? found->second : std::string();
}

bool PGtkCustomMimeConvertor::Encode(GdkAtom target, NimUIMimeDataMap* map, std::vector<uint8_t>* payload) const {
  // An unregistered target gives an empty name. That, a null map or a null entry all end in false
  // with the payload untouched.
  const std::string mimeType = GetMimeType(target);
  NimUIMimeData* entry = map != nullptr && !mimeType.empty() ? map->Get(mimeType) : nullptr;
  if (entry == nullptr) return false;
  *payload = entry->GetData();
  return true;
}

bool PGtkCustomMimeConvertor::Decode(GdkAtom target, const std::vector<uint8_t>& payload,
                                     std::vector<uint8_t>* bytes) const {
  if (GetMimeType(target).empty()) return false;
  *bytes = payload;
  return true;
}
