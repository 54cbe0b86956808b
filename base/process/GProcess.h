#pragma once

class GPathName;
class GString;

// The running program's file and the module file that holds the base library.
void GGetApplicationPath(GPathName& path);
void GGetModulePath(GPathName& path);

// True when the file (following links) is a regular file that this user may execute.
bool GIsApplication(const GPathName& path);

// Starts the program with the argument text split by the command-line rules (GSplitCommandLine),
// without a shell, with descriptors 0 to 2 only and the caller's environment and folder; with the
// wait flag it returns when the program has ended. A program started without waiting gets its own
// session and is reaped when it ends, so it never lingers as a zombie. Raises 40053 when the file
// is not a program and PWin32SystemException when the start fails.
void GLaunchProcess(const GPathName& program, bool wait, const GString& arguments);
// Starts the program with the document as its one argument, without waiting.
void GOpenWith(const GPathName& document, const GPathName& program);
// Opens the document or folder with the desktop's application for it ("xdg-open"); raises 40072
// when the document does not exist or there is no opener.
void GOpenDocument(const GPathName& document);
// The program that opens documents (the desktop's opener); 40072 as GOpenDocument.
void GFindExecutable(const GPathName& document, GPathName& program);
// Shows a file's folder, or a folder itself, in the file manager; 40010 for a path that is
// neither an existing file nor an existing folder.
void GRevealInExplorer(const GPathName& path);
