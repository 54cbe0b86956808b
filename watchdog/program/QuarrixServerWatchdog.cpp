/*
 * Hands the program's arguments to WatchdogMain, whose result becomes the exit status.
 */
#include "watchdog/PQXWPosixMain.h"

int main(int argc, char** argv) { return WatchdogMain(argc, argv); }
