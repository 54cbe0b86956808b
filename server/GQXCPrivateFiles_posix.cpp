/*
 * Sets the process-wide umask, so a requested 0666 becomes 0600.
 */
#include "server/GQXCPrivateFiles.h"

#include <sys/stat.h>

void GQXCKeepServerFilesPrivate() { ::umask(077); }
