#pragma once

#include <string>

#include "sysframework/file/NoxFileSpec.h"

namespace NimSys {
namespace Localization {
// Finds texts and files by language in the current resource folder, the last of a stack.
class LocalizationImp {
 public:
  virtual ~LocalizationImp() = default;
  // An empty table means "Localizable", an empty language the preferred one. A key without a
  // text answers itself.
  virtual std::u16string getLocalizedString(const std::string& key, const std::string& table,
                                            const std::string& language) = 0;
  // An empty spec when there is no such file.
  virtual NoxFileSpec getLocalizedFileSpec(const std::string& name, const std::string& language) = 0;
  virtual void pushResourceFolder(const NoxFileSpec& folder) = 0;
  virtual void popResourceFolder() = 0;
  virtual NoxFileSpec currentResourceFolder() = 0;

  // The application's own resource folder, made current while it starts.
  void SetFolder(const NoxFileSpec& folder) { pushResourceFolder(folder); }
};
}  // namespace Localization
}  // namespace NimSys
