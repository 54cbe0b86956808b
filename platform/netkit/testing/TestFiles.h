#pragma once

#include <string>

// Files and texts for tests that talk to the loopback servers.

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
// Deterministic bytes that include CR, LF, NUL and '.' so that any text conversion shows.
std::string BinaryBytes(size_t count);
// Skips every character outside the base64 alphabet, padding included.
std::string Base64Decode(const std::string& text);
std::string Base64Encode(const std::string& bytes);
