#pragma once

#include <new>
#include <tuple>
#include <utility>

#include "soap/frame/GQXCOwnedPtr.h"
#include "soap/frame/GQXCRequestArgument.h"

// Calls a free function with copies of its arguments, made when the request is built. Records
// reach the function by reference to the copies, scalars by value, as the function declares.
template <class Result, class... Parameters>
class GQXCFunctionRequest : public GQXCMethodRequest {
 public:
  using Function = Result (*)(Parameters...);

  template <class... Given>
  explicit GQXCFunctionRequest(Function function, const Given&... arguments)
      : mFunction(function), mArguments(arguments...) {}

  void Run() override { Call(std::index_sequence_for<Parameters...>()); }

 private:
  template <std::size_t... Index>
  void Call(std::index_sequence<Index...>) {
    mFunction(std::get<Index>(mArguments).value...);
  }

  Function mFunction;
  std::tuple<GQXCStoredArgument<Parameters>...> mArguments;
};

// Builds a function request; a holder without request when the allocation fails.
template <class Result, class... Parameters, class... Given>
GQXCOwnedPtr MakeFunctionRequest(Result (*function)(Parameters...), const Given&... arguments) {
  static_assert(sizeof...(Parameters) == sizeof...(Given), "one argument per parameter");
  return GQXCOwnedPtr(new (std::nothrow) GQXCFunctionRequest<Result, Parameters...>(function, arguments...));
}
