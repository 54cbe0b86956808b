#include "monitor/config/GQXMUEditorStrings.h"

#include "base/locale/GLocalization.h"
#include "base/string/GString.h"
#include "monitor/config/GQXMUEditorStringTableInit.h"
#include "monitor/widgets/GauWidgetHelpers.h"

void GQXMUEditorStringsInit() {
  // Registered once per base library life: a library that stopped in between has forgotten them.
  // The status line's text is the editor's own, so finding it means the table is there.
  GString probe;
  if (GLocalization::FindLanguageString(GString(GLocalization::kDefault), 41001050, probe)) return;
  GLocalization::RegisterStringTable(GLocalization::kDefault, "WinAnsiEncoding", GQXMUEditorStringTableInit,
                                     GQXMUEditorStringTableInitCount, false);
}

std::u16string GQXMUEditorText(int32_t stringID) { return GauLocalizedString(stringID); }

GString GQXMUEditorFormatG(int32_t stringID, const GString& a1) {
  GString text = GGetString(stringID);
  text.Format(a1);
  return text;
}

std::u16string GQXMUEditorFormat(int32_t stringID, const std::u16string& a1) {
  return GStringToWString(GQXMUEditorFormatG(stringID, WStringToGString(a1)));
}

std::u16string GQXMUEditorFormat(int32_t stringID, const std::u16string& a1, const std::u16string& a2) {
  GString text = GGetString(stringID);
  text.Format(WStringToGString(a1), WStringToGString(a2));
  return GStringToWString(text);
}
