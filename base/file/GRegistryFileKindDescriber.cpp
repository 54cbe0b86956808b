/*
 * Finds a file kind's name in two registry steps: for "txt" the default value of ".txt" gives a
 * type key, whose own default value is the name. The caller's name is assigned only after both
 * reads succeed.
 */
#include "base/file/GRegistryFileKindDescriber.h"

#include "base/registry/GRegistryKey.h"
#include "base/registry/GRegistryStore.h"
#include "base/string/GString.h"

namespace {
constexpr int kValueBytes = 100;

bool ReadDefaultText(const GString& keyName, GString& text) {
  GRegistryKey key(GRegistryStore::kClassesRoot, keyName, GRegistryKey::kKeyRead);
  int type = 0;
  return key.GetString(GString(""), text, kValueBytes, type) && type == GRegistryKey::kTypeString;
}
}  // namespace

bool GRegistryFileKindDescriber::Describe(const GString& extension, GString& name) {
  GString typeKey(".");
  typeKey += extension;
  GString typeName;
  if (!ReadDefaultText(typeKey, typeName)) return false;
  GString description;
  if (!ReadDefaultText(typeName, description)) return false;
  name = description;
  return true;
}
