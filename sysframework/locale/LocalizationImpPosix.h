#pragma once

#include <deque>
#include <map>
#include <string>

#include "sysframework/locale/LocalizationImp.h"
#include "sysframework/locale/LocalizationTables.h"

namespace NimSys {
namespace Localization {
// The localisation service: per-language tables read on first use from the current resource
// folder and dropped whenever the folder stack changes. A language whose table is empty falls
// back to English; a language with a table answers a missing key with the key itself.
class LocalizationImpPosix : public LocalizationImp {
 public:
  // Starts with the program's own "Contents/Resources" folder (empty when it has none).
  LocalizationImpPosix();
  // Starts with the given folder instead.
  explicit LocalizationImpPosix(const NoxFileSpec& defaultFolder);
  ~LocalizationImpPosix() override;

  std::u16string getLocalizedString(const std::string& key, const std::string& table,
                                    const std::string& language) override;
  NoxFileSpec getLocalizedFileSpec(const std::string& name, const std::string& language) override;
  // A folder that does not exist is pushed as an empty spec: every lookup then answers its key.
  void pushResourceFolder(const NoxFileSpec& folder) override;
  void popResourceFolder() override;
  // An empty spec when the stack is empty.
  NoxFileSpec currentResourceFolder() override;

 private:
  bool HasValidFolder();

  std::map<std::string, StringTable> mStringTables;
  std::map<std::string, FileSpecTable> mFileTables;
  std::deque<NoxFileSpec> mFolders;
};
}  // namespace Localization
}  // namespace NimSys
