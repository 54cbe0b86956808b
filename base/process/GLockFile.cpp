/*
 * Binds the lock-file factory to the POSIX implementation; the caller deletes the returned object.
 */
#include "base/process/GLockFile.h"

#include "base/process/PPosixLockFileImp.h"

GLockFile* GLockFile::Create(const GPathName& path) { return new PPosixLockFileImp(path); }
