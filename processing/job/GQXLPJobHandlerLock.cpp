/*
 * Enters the process's global lock on construction and leaves it on destruction.
 */
#include "processing/job/GQXLPJobHandlerLock.h"

#include "processing/job/GQXLPJobHandler.h"

GQXLPJobHandlerLock::GQXLPJobHandlerLock() { GQXLPJobHandler::LockLPJobHandlers(); }

GQXLPJobHandlerLock::~GQXLPJobHandlerLock() { GQXLPJobHandler::UnlockLPJobHandlers(); }
