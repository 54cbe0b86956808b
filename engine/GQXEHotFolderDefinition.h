#pragma once

#include <cstdint>

#include "base/string/GString.h"

class GPrefsFile;
class GQXEHotFolderData;

// The definition file of a hot folder: a preference text file in the Unicode encoding whose
// groups and keys the engine of every earlier version reads.
class GQXEHotFolderDefinition {
 public:
  // Writes every value of the definition and flushes the file.
  static void Write(const GQXEHotFolderData& data, GPrefsFile& definitionFile);
  // Sets the definition from the file; a value that cannot be read leaves the ones after it as
  // they were.
  static void Read(GPrefsFile& definitionFile, GQXEHotFolderData& data);

  // Texts of the enumerations in the definition file. A value or text outside the table is
  // logged (40700018) and gives the table's fallback.
  static GString ConvertVouchedPDFSettingsEnumToBuffer(int32_t value);
  static int32_t ConvertVouchedPDFSettingsBufferToEnum(const GString& text);
  static GString ConvertColorManagementObjectTypeEnumToBuffer(int32_t value);
  static int32_t ConvertColorManagementObjectTypeBufferToEnum(const GString& text);
  static GString ConvertColorManagementRenderingIntentEnumToBuffer(int32_t value);
  static int32_t ConvertColorManagementRenderingIntentBufferToEnum(const GString& text);
  static GString ConvertEngineTypeFromEnumToBuffer(int32_t value);
  static int32_t ConvertEngineTypeFromBufferToEnum(const GString& text);
  static GString ConvertWarningFixFoldersBehaviorEnumToBuffer(int32_t value);
  static int32_t ConvertWarningFixFoldersBehaviorBufferToEnum(const GString& text);
  static GString ConvertErrorFoldersBehaviorEnumToBuffer(int32_t value);
  static int32_t ConvertErrorFoldersBehaviorBufferToEnum(const GString& text);
};
