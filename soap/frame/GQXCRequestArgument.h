#pragma once

#include <type_traits>

template <class T>
class GTable;

// The copy of one argument that a request keeps from its construction until it runs, so that
// the producer's values may die as soon as the factory returns. Tables are not copyable by
// construction in the base library; they are copied element by element.
template <class T>
struct GQXCRequestArgument {
  explicit GQXCRequestArgument(const T& source) : value(source) {}
  T value;
};

template <class T>
struct GQXCRequestArgument<GTable<T>> {
  explicit GQXCRequestArgument(const GTable<T>& source) { value.CopyFrom(source); }
  GTable<T> value;
};

// What a request stores for a parameter of the called function: the plain value type.
template <class Parameter>
using GQXCStoredArgument = GQXCRequestArgument<std::remove_cv_t<std::remove_reference_t<Parameter>>>;
