/*
 * Defines the request base's destructor and builds its name from the priority.
 */
#include "soap/frame/GQXCMethodRequest.h"

#include "base/string/GString.h"

GQXCMethodRequest::~GQXCMethodRequest() = default;

GString GQXCMethodRequest::GetName() const {
  GString name("GQXCMethodRequest with priority ");
  name += GString(mPriority);
  return name;
}
