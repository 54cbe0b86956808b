#pragma once

// The library processor's entry point: 0 after the usage text or when the base library cannot
// start, 1 after a run and for a missing instance id.
int GQXLPMain(int argc, char** argv);
