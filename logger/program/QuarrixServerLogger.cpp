/*
 * Passes the command line to GQXLogMain::main and returns its result as the exit status.
 */
#include "logger/GQXLogMain.h"

int main(int argc, char** argv) { return GQXLogMain::main(argc, argv); }
