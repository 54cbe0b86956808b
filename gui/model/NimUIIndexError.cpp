/*
 * Turns a bad index into one exception type; a size of 3 accepts 0 to 2, and a size of 0 accepts
 * nothing.
 */
#include "gui/model/NimUIIndexError.h"

#include <stdexcept>

void NimUIThrowIndexError() { throw std::out_of_range("invalid vector<T> subscript"); }

void NimUICheckIndex(int64_t index, size_t size) {
  if (index < 0 || static_cast<uint64_t>(index) >= size) NimUIThrowIndexError();
}
