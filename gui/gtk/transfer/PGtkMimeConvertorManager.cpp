/*
 * Holds the convertors in one function-local static, built on the first Instance call and
 * destroyed at program exit, so callers must not delete the pointer.
 */
#include "gui/gtk/transfer/PGtkMimeConvertorManager.h"

#include "gui/gtk/transfer/PGtkCustomMimeConvertor.h"
#include "gui/gtk/transfer/PGtkFileSpecMimeConvertor.h"
#include "gui/gtk/transfer/PGtkStringMimeConvertor.h"

PGtkMimeConvertorManager* PGtkMimeConvertorManager::Instance() {
  static PGtkMimeConvertorManager manager;
  return &manager;
}

PGtkMimeConvertorManager::PGtkMimeConvertorManager() {
  AddConvertor(new PGtkStringMimeConvertor());
  AddConvertor(new PGtkFileSpecMimeConvertor());
  AddConvertor(new PGtkCustomMimeConvertor());
}

// Defined here because deleting the convertors needs their complete type, which the header merely
// declares.
PGtkMimeConvertorManager::~PGtkMimeConvertorManager() = default;

void PGtkMimeConvertorManager::AddConvertor(PGtkMimeConvertor* convertor) {
  if (convertor != nullptr) mConvertors.emplace_back(convertor);
}

PGtkCustomMimeConvertor* PGtkMimeConvertorManager::GetCustomConvertor() const {
  for (const auto& convertor : mConvertors) {
    // The cast also accepts a class derived from the custom convertor.
    if (auto* custom = dynamic_cast<PGtkCustomMimeConvertor*>(convertor.get())) return custom;
  }
  return nullptr;
}
