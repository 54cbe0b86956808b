#pragma once

#include <functional>
#include <string>
#include <vector>

struct soap;

// Writes and reads single values through the generated serializers, outside any envelope, so
// that a test can compare the XML of one record or enumeration with the expected text. The
// namespace declarations that gSOAP puts on a first element are left out of what Write returns,
// and Read declares them on the fragment's root element before parsing.
class SoapFragment {
 public:
  SoapFragment();
  ~SoapFragment();
  SoapFragment(const SoapFragment&) = delete;
  SoapFragment& operator=(const SoapFragment&) = delete;

  // Runs the writer (a soap_out_... call) and returns the XML it wrote.
  std::string Write(const std::function<int(soap*)>& writer);

  // Parses the XML with the reader (a soap_in_... or soap_get_... call); returns the gSOAP
  // error code, SOAP_OK when the reader succeeded.
  int Read(const std::string& xml, const std::function<bool(soap*)>& reader);

  soap* Context() { return mContext; }

 private:
  soap* mContext;
};

// The element names of the root element's direct children, in document order.
std::vector<std::string> ChildNames(const std::string& xml);
