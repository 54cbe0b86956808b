#pragma once

#include <cstdint>
#include <string>

class GPathName;
class GString;
namespace NimSys {
class NoxFileSpec;
class NoxPath;
}  // namespace NimSys

// Conversions between the base library's strings and paths and the framework's wide strings and
// file specifications. Each makes a new value and keeps no reference.

// The text of the string id in the current language; empty when there is none.
std::u16string GauLocalizedString(int32_t stringID);
std::u16string GStringToWString(const GString& text);
// A Unicode GString.
GString WStringToGString(const std::u16string& text);

// The native path of a file spec (NoxFileSpec); an empty path when it has none.
GPathName GauPathFromFileSpec(NimSys::NoxFileSpec& spec);
void GauFileSpecToPath(NimSys::NoxFileSpec& spec, GPathName& path);
// The path object resolved to a file spec and converted as above; an empty path when it
// names nothing.
GPathName GauPathFromNoxPath(const NimSys::NoxPath& path);
