#pragma once

#include <cstdint>

class GabAboutDialog;
class GabSplashScreen;

// The counted start and stop of the about-box module. The first start starts the base library
// and the widget layer, installs the about dialog and the splash screen and registers the
// module's English texts; the last stop removes both objects and stops the widget layer and the
// base library.
void GabStartup();
void GabShutdown();
int32_t GabGetStartCount();

// The process-wide hooks; each owns its object and deletes it when another (or none) is set.
GabAboutDialog* GetAboutDialog();
void SetAboutDialog(GabAboutDialog* dialog);
GabSplashScreen* GetSplashScreen();
void SetSplashScreen(GabSplashScreen* screen);
