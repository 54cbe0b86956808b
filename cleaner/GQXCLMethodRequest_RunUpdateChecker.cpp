/*
 * Hands the queued request on to the shared update check function.
 */
#include "cleaner/GQXCLMethodRequest_RunUpdateChecker.h"

#include "cleaner/GQXCLUpdateNotification.h"

void GQXCLMethodRequest_RunUpdateChecker::Run() { GQXCLRunUpdateChecker(); }
