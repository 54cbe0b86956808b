#pragma once

#include <new>
#include <tuple>
#include <utility>

#include "soap/frame/GQXCOwnedPtr.h"
#include "soap/frame/GQXCRequestArgument.h"

// Calls a member operation of a long-lived object with copies of its arguments, made when the
// request is built. The object is not owned: it must outlive the activation queue.
template <class Object, class Result, class... Parameters>
class GQXCBoundRequest : public GQXCMethodRequest {
 public:
  using Member = Result (Object::*)(Parameters...);

  template <class... Given>
  GQXCBoundRequest(Object* object, Member member, const Given&... arguments)
      : mObject(object), mMember(member), mArguments(arguments...) {}

  void Run() override { Call(std::index_sequence_for<Parameters...>()); }

 private:
  template <std::size_t... Index>
  void Call(std::index_sequence<Index...>) {
    (mObject->*mMember)(std::get<Index>(mArguments).value...);
  }

  Object* mObject;
  Member mMember;
  std::tuple<GQXCStoredArgument<Parameters>...> mArguments;
};

// Builds a member call without arguments; a holder without request when the allocation fails.
template <class Object, class Class, class Result>
GQXCOwnedPtr MakeMemberCallRequest(Object* object, Result (Class::*member)()) {
  return GQXCOwnedPtr(new (std::nothrow) GQXCBoundRequest<Class, Result>(object, member));
}

// Builds a member call with one to three stored arguments.
template <class Object, class Class, class Result, class... Parameters, class... Given>
GQXCOwnedPtr MakeMemberCallRequestWithArgument(Object* object, Result (Class::*member)(Parameters...),
                                               const Given&... arguments) {
  static_assert(sizeof...(Parameters) == sizeof...(Given), "one argument per parameter");
  static_assert(sizeof...(Parameters) >= 1, "MakeMemberCallRequest calls without arguments");
  return GQXCOwnedPtr(new (std::nothrow) GQXCBoundRequest<Class, Result, Parameters...>(object, member, arguments...));
}
