/*
 * Shows an alert when the preferences tool reports that a new server language was pushed. The
 * constructor settles which tool to watch and starts observing; Update filters the events and puts
 * the language's name into the alert's title.
 */
#include "monitor/shell/LanguageChangedPrefsObserver.h"

#include "base/container/GTable.h"
#include "base/locale/GLocalization.h"
#include "base/string/GString.h"
#include "monitor/shell/GQXMUViewStrings.h"
#include "monitor/tools/GQXMTPrefsMgrTool.h"
#include "monitor/widgets/GauAlerts.h"
#include "monitor/widgets/GauWidgetHelpers.h"

LanguageChangedPrefsObserver::LanguageChangedPrefsObserver(GQXMTPrefsMgrTool* tool) : mTool(tool) {
  GQXMURegisterViewStrings();
  if (mTool == nullptr) mTool = GetPrefsMgrTool();
  AddTool(mTool);
  StartObservingIfNeeded();
}

void LanguageChangedPrefsObserver::Update(GSubject* subject, int event) {
  // The null test matters because a null subject would otherwise equal a null mTool.
  if (subject != mTool || mTool == nullptr || event != GQXMTPrefsMgrTool::eServerLanguagePushed) return;
  GTable<GString> names;
  mTool->GetLanguageNames(names);
  const int index = mTool->GetServerLanguageIndex();
  GString title = GGetString(41003900);
  // An index outside the name table, such as -1, falls back to the server's own language value, so
  // the title still says which language it is.
  title.Format(index >= 0 && index < names.Count() ? names[index] : mTool->GetServerLanguage());
  GauShowAlert(GStringToWString(title), GauLocalizedString(41003901), 0, GauLocalizedString(11), std::u16string(),
               std::u16string(), std::u16string());
}
