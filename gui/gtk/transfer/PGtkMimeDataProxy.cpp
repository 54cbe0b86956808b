#include "gui/gtk/transfer/PGtkMimeDataProxy.h"

#include <utility>

#include "gui/gtk/transfer/PGtkDataSource.h"
#include "gui/gtk/transfer/PGtkMimeConvertor.h"
#include "gui/gtk/transfer/PGtkMimeConvertorManager.h"

PGtkMimeDataProxy::PGtkMimeDataProxy(const std::string& mimeType, std::shared_ptr<PGtkDataSource> source)
    : NimUIMimeData(mimeType), mSource(std::move(source)) {}

std::vector<uint8_t> PGtkMimeDataProxy::GetData() {
  if (!mBytes.empty() || mSource == nullptr) return mBytes;
  // The sender's targets in its own order of preference; the first that gives usable bytes wins,
  // so that one request is a single round trip when the sender answers.
  for (GdkAtom target : mSource->GetTargets()) {
    for (const auto& convertor : PGtkMimeConvertorManager::Instance()->GetConvertors()) {
      const std::string mimeType = convertor->GetMimeType(target);
      if (mimeType != GetMimeType() || !convertor->HandlesMimeType(mimeType)) continue;
      std::vector<uint8_t> payload;
      std::vector<uint8_t> bytes;
      if (mSource->Fetch(target, &payload) && convertor->Decode(target, payload, &bytes)) {
        mBytes = std::move(bytes);
        return mBytes;
      }
    }
  }
  return mBytes;
}
