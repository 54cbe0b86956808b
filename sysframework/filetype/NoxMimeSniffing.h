#pragma once

// The steps of NoxFileSpecFunctions::sniffMimeType, each answering a static MIME text or null.
namespace NimSys {
class NoxFileSpec;

const char* sniffByExtension(NoxFileSpec& spec);
// The first bytes of the file against the known signatures.
const char* sniffByContent(NoxFileSpec& spec);
// "text/xml" or a refinement by the first tag's DOCTYPE or default namespace.
const char* sniffXml(NoxFileSpec& spec);
}  // namespace NimSys
