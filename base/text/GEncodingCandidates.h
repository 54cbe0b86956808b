#pragma once

#include "base/container/GTable.h"

class GBuffer;
class GEncoding;
class GString;

// Text whose encoding is not recorded (PDF metadata, old settings): each candidate encoding is
// tried in turn and the first that represents the text exactly wins. An empty candidate list
// means ASCII, WinAnsi, MacRoman, the system code page, PDFDoc, code page 932, then Unicode.

// Bytes with a UTF-16 byte-order mark are Unicode (the first language tag removed). Without a
// mark, bytes that contain a zero byte are only tried as Unicode when no list is given. Out is
// cleared when no candidate fits.
bool GDecodeWithEncodings(const GBuffer& bytes, GString& out, const GTable<GEncoding*>& candidates);
// Out is empty when no candidate represents the text exactly.
bool GEncodeWithEncodings(const GString& s, GBuffer& out, const GTable<GEncoding*>& candidates);
