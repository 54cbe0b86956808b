#pragma once

class GQXCDumpStream;
class GString;

// The pieces of support information that every server process shares.

// The version text: "Application: ", "BuildDate: ", "BuildType: ", "BuildNumber: " and
// "Version: " lines, without a final line end.
GString GQXCGetVersionText();

// Switches the debug stream's file sink for a dump: 2 on (writing to path, most detailed level),
// 0 off (and no output at all when no other sink is left), 1 unchanged.
void GQXCSetDebugFileLogging(int triState, const GString& path);

// The "Support Info" block that ends each status dump: a framed title, then the version text.
void GQXCWriteSupportInfoHeader(GQXCDumpStream& out);

// Rewrites "SupportInfo.log" in the folder with the process's full support report under a
// framed, dated title. False when the file could not be written.
bool GQXCWriteSupportInfoLog(const GString& folder);
