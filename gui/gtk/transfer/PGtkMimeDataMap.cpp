/*
 * Builds a map from a source's target list without fetching any payload; the bytes are read later
 * by the proxies it puts in.
 */
#include "gui/gtk/transfer/PGtkMimeDataMap.h"

#include <utility>

#include "gui/gtk/transfer/PGtkDataSource.h"
#include "gui/gtk/transfer/PGtkMimeConvertor.h"
#include "gui/gtk/transfer/PGtkMimeConvertorManager.h"
#include "gui/gtk/transfer/PGtkMimeDataProxy.h"

PGtkMimeDataMap::PGtkMimeDataMap(std::shared_ptr<PGtkDataSource> source) : mSource(std::move(source)) {}

PGtkMimeDataMap* PGtkMimeDataMap::Build(std::shared_ptr<PGtkDataSource> source) {
  auto* map = new PGtkMimeDataMap(source);
  if (source == nullptr) return map;
  for (GdkAtom target : source->GetTargets()) {
    for (const auto& convertor : PGtkMimeConvertorManager::Instance()->GetConvertors()) {
      const std::string mimeType = convertor->GetMimeType(target);
      // With UTF8_STRING and then STRING on offer, both stand for the text type, so the second
      // finds the entry present and adds nothing.
      if (mimeType.empty() || !convertor->HandlesMimeType(mimeType) || map->Contains(mimeType)) continue;
      map->Put(new PGtkMimeDataProxy(mimeType, source));
    }
  }
  return map;
}
