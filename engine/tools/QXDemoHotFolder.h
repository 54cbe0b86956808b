#pragma once

// A ready-made hot folder for trying the server out (and for the tests that run the whole server):
// its folders are made below one base folder and the definition is sent to a running engine.
#include <string>

class GQXCDataExtended;

// "<base>/in", and "<base>/<outcome>/out", "reports" and "original" for each outcome (success,
// error, failure, fix, warning, nonpdf, noncritical), made when missing. The definition is active,
// checks against the shipped profile "Maximum PDF 1.4", writes PDF and XML reports with the
// shipped layout, converts no colours, and files every outcome in folders of its own.
GQXCDataExtended QXDemoHotFolder(const std::string& name, const std::string& base, const std::string& resources);
// The name of the outcome whose folders hold that folder type (0 to 20).
const char* QXDemoOutcomeName(int folderType);

// Sends the definition to the engine listening on that port; false with a text when it failed.
bool QXAddHotFolderThroughEngine(int enginePort, const GQXCDataExtended& definition, std::string& error);
