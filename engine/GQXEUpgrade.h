#pragma once

class GPathName;

// Carries what earlier server versions left on the machine into the current stores: their
// preferences and hot folder definitions, the PDF library's old collections and the monitor's
// folder lists; then repairs the colour engine entries of the engine's own preference file.
// Runs on the main thread with the engine's preferences and hot folders started; an error of
// the old preference files reaches the caller.
void UpgradeFromOlderServers();

// Moves an engine name left in "Other_Target_Override" or "Image_Target_Override" of group
// "ColorManagement" to its engine type key and resets the override to "false". A missing file
// is left alone.
void RepairEngineTypes(const GPathName& preferenceFile);
