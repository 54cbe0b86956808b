#pragma once

// One member of a wire record linked to the setter and getter of its data-class counterpart, so
// that a run of like members converts as a table in wire order.
template <class Wire, class WireValue, class Data, class Value>
struct GQXCMemberLink {
  WireValue Wire::*wire;
  void (Data::*set)(Value);
  Value (Data::*get)() const;
};
