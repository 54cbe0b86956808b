/*
 * Judges by the target's MIME type and the map's entries alone, without trying to encode.
 */
#include "gui/gtk/transfer/PGtkMimeConvertor.h"

#include "gui/dragdrop/NimUIMimeDataMap.h"

bool PGtkMimeConvertor::CanRender(GdkAtom target, NimUIMimeDataMap* map) const {
  if (map == nullptr) return false;
  const std::string mimeType = GetMimeType(target);
  return !mimeType.empty() && map->Contains(mimeType);
}
