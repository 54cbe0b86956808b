#pragma once

#include "monitor/shell/GQXMUToolObserver.h"

class GQXMTPrefsMgrTool;

// Tells the user when another user changed the server's default language: the viewing language
// follows it at the next start. The start-up makes one and deletes it at shut-down.
class LanguageChangedPrefsObserver : public GQXMUToolObserver {
 public:
  // A null tool is taken from the monitor's tools.
  explicit LanguageChangedPrefsObserver(GQXMTPrefsMgrTool* tool = nullptr);

  using GObserver::Update;
  void Update(GSubject* subject, int event) override;

 private:
  GQXMTPrefsMgrTool* mTool;
};
