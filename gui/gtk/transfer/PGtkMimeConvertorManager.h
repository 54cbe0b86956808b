#pragma once

#include <memory>
#include <vector>

class PGtkCustomMimeConvertor;
class PGtkMimeConvertor;

// The process-wide list of MIME convertors, made on first use with the text, the file and the
// custom convertor in this order; that order decides which convertor answers first wherever data
// is offered or read.
class PGtkMimeConvertorManager {
 public:
  static PGtkMimeConvertorManager* Instance();

  PGtkMimeConvertorManager(const PGtkMimeConvertorManager&) = delete;
  PGtkMimeConvertorManager& operator=(const PGtkMimeConvertorManager&) = delete;
  ~PGtkMimeConvertorManager();

  // Appends a convertor and owns it; null is ignored.
  void AddConvertor(PGtkMimeConvertor* convertor);
  const std::vector<std::unique_ptr<PGtkMimeConvertor>>& GetConvertors() const { return mConvertors; }
  // The first custom convertor, which MIME types are registered with; null when there is none.
  PGtkCustomMimeConvertor* GetCustomConvertor() const;

 private:
  PGtkMimeConvertorManager();

  std::vector<std::unique_ptr<PGtkMimeConvertor>> mConvertors;
};
