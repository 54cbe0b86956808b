#pragma once

#include <cstdint>

#include "platform/pdflib/CQLibrary.h"

class GBuffer;
class GEncoding;
class GPathName;
class GString;

// Texts between the system's types and the PDF library's blocks. The library names the encoding of
// every text by an id: CQL_ENC_ASCII, CQL_ENC_SYSTEM, CQL_ENC_UTF8 or CQL_ENC_UTF16 (char16_t
// units); any other encoding is CQL_ENC_OTHER, which the library refuses. Texts that fail to
// convert become empty, so that no conversion ever fails a library call on its own.

// The library's id of an encoding; CQL_ENC_OTHER for one it does not know.
int32_t LibraryEncodingId(GEncoding* encoding);
// The encoding of an id; null for an id the library does not know.
GEncoding* LibraryEncoding(int32_t encodingId);
// Bytes of a zero-terminated library text without its terminator: strlen for the 8-bit ids, twice
// the count of 16-bit units for CQL_ENC_UTF16; 0 for a null text or an unknown id.
int32_t LibraryStringByteLength(const void* text, int32_t encodingId);

// An input block over the text converted to the encoding; storage keeps the bytes (zero-terminated)
// and must outlive the block.
void MakeLibraryStringIn(const GString& text, int32_t encodingId, GBuffer& storage, CQL_StringIn& block);
// A path block over the path's native form in UTF-16; storage must outlive the block.
void MakeLibraryPath(const GPathName& path, GBuffer& storage, CQL_PathIn& block);
// An empty output block, as the first call of the two-call pattern wants it.
void MakeEmptyLibraryString(CQL_StringOut& block);

// After the first call has set block.length to the text's byte length: points the block at a
// zeroed buffer in storage, large enough for that text and a terminator of either width, and sets
// the capacity the library may fill (storage's length is that capacity). False, the block left
// without buffer, for a length the library cannot have meant.
bool ReserveLibraryString(GBuffer& storage, CQL_StringOut& block);
// The text the library wrote into a reserved block, read no further than the reserved capacity
// even when the library reports a longer text; empty when it does not convert.
GString ConvertLibraryString(const GBuffer& storage, const CQL_StringOut& block, int32_t encodingId);
GString ConvertLibraryString(const void* bytes, int32_t byteLength, int32_t encodingId);
GPathName PathFromLibraryString(const GBuffer& storage, const CQL_StringOut& block, int32_t encodingId);
