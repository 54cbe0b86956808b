#include "watchdog/PQXWWin32Main.h"

int main(int argc, char** argv) { return WatchdogMain(argc, argv); }
