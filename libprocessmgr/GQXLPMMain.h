#pragma once

// The entry point: 0 after the usage text, after a run to Quit and when the base library cannot
// start; 1 when the loop could not run.
int GQXLPMMain(int argc, char** argv);
