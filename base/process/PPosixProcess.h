#pragma once

class GPathName;
class GString;
template <class T>
class GTable;

// The system calls behind GProcess.h.
enum class PPosixFileType { kMissing, kFile, kFolder, kOther };

// What lies at the path, following links.
PPosixFileType PPosixGetFileType(const GPathName& path);
// The first executable file of that name in the folders of $PATH.
bool PPosixFindProgramInPath(const GString& name, GPathName& program);
// posix_spawn of the program with the argument vector (the first item is argv[0]); raises
// PWin32SystemException when it cannot start.
void PPosixSpawn(const GPathName& program, const GTable<GString>& argv, bool wait);
// As PPosixSpawn without waiting, but the caller owns the child: it must reap it (waitid on a
// pidfd, waitpid), and until then the process id cannot be handed on to another process.
int PPosixSpawnChild(const GPathName& program, const GTable<GString>& argv);
