#pragma once

#include <cstddef>
#include <cstdint>

// Index errors of models, tree nodes, selectors and views all throw std::out_of_range with
// "invalid vector<T> subscript": callers catch that one type, and the text is the one the views'
// messages and their tests know. Every check runs before the object changes.
[[noreturn]] void NimUIThrowIndexError();

// Throws unless 0 <= index < size.
void NimUICheckIndex(int64_t index, size_t size);
