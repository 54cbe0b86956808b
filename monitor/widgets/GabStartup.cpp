/*
 * Sets the about-box module up on the first start and takes it down on the last stop, in reverse
 * order: the two installed objects are deleted before the widget layer and the base library stop.
 */
#include "monitor/widgets/GabStartup.h"

#include "base/locale/GLocalization.h"
#include "base/startup/GLibraryStartup.h"
#include "monitor/widgets/GabAboutDialog.h"
#include "monitor/widgets/GabSplashScreen.h"
#include "monitor/widgets/GabStringTableInit.h"
#include "monitor/widgets/GauStartup.h"

namespace {
int32_t sStartCount = 0;
GabAboutDialog* sAboutDialog = nullptr;
GabSplashScreen* sSplashScreen = nullptr;
}  // namespace

void GabStartup() {
  if (sStartCount++ > 0) return;
  GLibraryStartup();
  GauStartup();
  SetAboutDialog(new GabAboutDialog());
  SetSplashScreen(new GabSplashScreen());
  GLocalization::RegisterStringTable(GLocalization::kNeutral, "WinAnsiEncoding", GabNeutralStringTableInit,
                                     GabNeutralStringTableInitCount, false);
  GLocalization::RegisterStringTable(GLocalization::kDefault, "WinAnsiEncoding", GabStringTableInit,
                                     GabStringTableInitCount, false);
}

void GabShutdown() {
  // A stop without a start is ignored, so the count never falls below 0 here; from 2 it drops to 1
  // and the module stays up.
  if (sStartCount == 0 || --sStartCount > 0) return;
  SetAboutDialog(nullptr);
  SetSplashScreen(nullptr);
  GauShutdown();
  GLibraryShutdown();
}

int32_t GabGetStartCount() { return sStartCount; }

GabAboutDialog* GetAboutDialog() { return sAboutDialog; }

void SetAboutDialog(GabAboutDialog* dialog) {
  // Setting the same object again must not delete it, or the hook would keep a dangling pointer.
  if (dialog == sAboutDialog) return;
  delete sAboutDialog;
  sAboutDialog = dialog;
}

GabSplashScreen* GetSplashScreen() { return sSplashScreen; }

void SetSplashScreen(GabSplashScreen* screen) {
  if (screen == sSplashScreen) return;
  delete sSplashScreen;
  sSplashScreen = screen;
}
