/*
 * Starts the library process manager; GQXLPMMain's result becomes the process's exit code.
 */
#include "libprocessmgr/GQXLPMMain.h"

int main(int argc, char** argv) { return GQXLPMMain(argc, argv); }
