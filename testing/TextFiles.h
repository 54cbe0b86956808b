#pragma once

#include <cstddef>
#include <string>

// Whole files as bytes, and a count of a text's occurrences, for tests that check what a
// program wrote.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);
size_t CountOf(const std::string& text, const std::string& part);
