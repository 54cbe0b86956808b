/*
 * Enters the engine through GQXEMain and returns its exit code.
 */
#include "engine/GQXEMain.h"

int main(int argc, char** argv) { return GQXEMain::main(argc, argv); }
