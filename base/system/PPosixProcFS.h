#pragma once

#include <string>

// Reads the target of a link under /proc that names an executable (/proc/self/exe,
// /proc/<pid>/exe). A program file replaced or removed while it runs reads as its old path, not
// with the " (deleted)" mark the kernel adds. False when the link cannot be read (the process
// belongs to another user, is a kernel thread or has ended).
bool PPosixReadExecutableLink(const char* link, std::string& path);
