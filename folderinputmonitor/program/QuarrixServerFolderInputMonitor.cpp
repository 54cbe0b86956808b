/*
 * Process entry point, which returns the monitor's exit code unchanged.
 */
#include "folderinputmonitor/GQXIMFolderMain.h"

int main(int argc, char** argv) { return GQXIMFolderMain::main(argc, argv); }
