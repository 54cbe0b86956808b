#pragma once

#include "base/file/GFileKindDescriber.h"

// The describer of the platform: the registry's document types. The key "." plus the extension
// under HKEY_CLASSES_ROOT names a type in its default value; that type's key gives the name in
// its default value. Both are texts of at most 100 bytes.
class GRegistryFileKindDescriber : public GFileKindDescriber {
 public:
  bool Describe(const GString& extension, GString& name) override;
};
