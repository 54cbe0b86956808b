#pragma once

// The holder of one argument of a localisable message. Readers check IsValid (and the holder's
// class) before they touch a value, because a message filled from the wire or from a damaged file
// may carry a holder that does not fit its kind.
class GQXCDataStringArg {
 public:
  GQXCDataStringArg() = default;
  GQXCDataStringArg(const GQXCDataStringArg&) = delete;
  GQXCDataStringArg& operator=(const GQXCDataStringArg&) = delete;
  virtual bool IsValid() const { return false; }
  virtual ~GQXCDataStringArg() = default;
};
