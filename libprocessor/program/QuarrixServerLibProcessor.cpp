/*
 * Program entry: hands the command line to GQXLPMain and returns its result as exit code.
 */
#include "libprocessor/GQXLPMain.h"

int main(int argc, char** argv) { return GQXLPMain(argc, argv); }
