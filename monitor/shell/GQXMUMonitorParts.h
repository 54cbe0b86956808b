#pragma once

// Installs the monitor's tool factories (the preferences tool and the hot folder manager tool)
// and puts the monitor's own parts behind the shell's hooks: the about and splash layer with the
// update-check dialog, the language-change observer, the preferences manager, the about manager,
// the help menu with its update idler, the quick start, the settings lock of windows, the hot
// folder view's editor windows and import wizard, and the editor pages' way to the preferences. The
// program calls it before its application starts; tests leave the hooks empty or install their
// own, so the shell can be tested on its own.
void GQXMUInstallMonitorParts();
