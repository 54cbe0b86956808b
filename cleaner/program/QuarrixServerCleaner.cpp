/*
 * Passes the process arguments to the cleaner and returns its exit code.
 */
#include "cleaner/GQXCLMain.h"

int main(int argc, char** argv) { return GQXCLMain::main(argc, argv); }
