#pragma once

#include <stdexcept>
#include <string>

#include "gui/pane/NimUIPaneImp.h"

// The imp a control got from the back end, seen through the control's own interface. A back end
// whose creator answers the wrong kind is a programming error of that back end.
template <class Interface>
Interface* NimUIImpCast(NimUIPaneImp* imp, const char* control) {
  auto* cast = dynamic_cast<Interface*>(imp);
  if (cast == nullptr) throw std::logic_error(std::string(control) + ": the back end's imp is of another kind");
  return cast;
}
