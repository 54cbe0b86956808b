/*
 * Chooses table capacities by scanning an ascending list for the first fit; requests of 7 or less,
 * zero and negatives included, give 7, so no capacity is zero.
 */
#include "base/container/GHashTable.h"

namespace {
const int kSizes[] = {7,    13,   23,   41,   67,    89,    127,   173,   263,   307,   389,
                      467,  587,  751,  937,  1091,  1367,  1709,  2131,  2663,  3329,  4177,
                      5471, 8219, 10949, 13691, 16433, 19181, 21911, 27407, 32887, 38371, 43853};
}  // namespace

int GHashTableNextSize(int n) {
  for (int size : kSizes) {
    if (size >= n) return size;
  }
  int size = kSizes[sizeof kSizes / sizeof kSizes[0] - 1];
  while (size < n) size *= 2;
  return size;
}
