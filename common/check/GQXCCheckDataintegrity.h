#pragma once

#include <cstdint>

class GPathName;
class GQXCDataBasic;
class GQXCDataExtended;
class GQXCDataString;
class GQXCPreferences;
template <class T>
class GTable;

// Checks one hot folder definition against the file system and the global preferences before the
// monitor accepts it, and reports every problem as a localisable message in an error list or a
// warning list, in a fixed order that the editing tools show as it is. It only reads: neither the
// definition nor the file system changes.
class GQXCCheckDataintegrity {
 public:
  // Appends to the lists (nothing is removed or merged). Without preferences the checks that need
  // them are skipped. A folder in knownFolders counts as existing: the caller is about to create
  // it. inputFolderExists tells whether the absolute input folder exists (0 for any other input
  // folder). An ICC profile that exists but cannot be read raises the stream's GException; the
  // entries appended before it stay.
  static void CheckAll(const GQXCDataExtended& data, const GQXCPreferences* preferences,
                       const GTable<GPathName>& knownFolders, GTable<GQXCDataString>& errors,
                       GTable<GQXCDataString>& warnings, uint8_t& inputFolderExists);

  // The document-vouching option against the PDF profile; false when it appended an error or the
  // option holds an unknown value (which is logged as 40700018).
  static bool CheckColorManagement(const GQXCDataBasic& data, GTable<GQXCDataString>& errors);
};
