#pragma once

#include <cstdint>

class GPathName;
class GString;

// The product's PDF documents in the folder "Help" beside the program.

// The file name of a pattern with "%1" replaced by the current language code.
GString GQXMUHelpFileName(const char* pattern);
// The folder that holds the program, then "Help", then the name.
GPathName GQXMUHelpFilePath(const GString& fileName);
// Opens the document with the desktop's application for it. A missing file shows an alert with
// the title of missingTitleID and the text "The manual file '%1' is missing"; a file that cannot
// be opened shows the "Error" alert and writes the reason to the debug stream. True when the
// document was handed to its application.
bool GQXMUOpenHelpDocument(const GString& fileName, int32_t missingTitleID);
