/*
 * Runs gSOAP serializers against in-memory streams instead of a connection. One gSOAP context
 * lives as long as its SoapFragment; Write and Read each attach a local stream to it and detach it
 * before returning, so one object can write a value and read it back. ChildNames scans plain text
 * and needs no context.
 */
#include "SoapFragment.h"

#include "soap/schema/GQXCSoapNamespaces.h"

#include <stdsoap2.h>

#include <regex>
#include <sstream>

namespace {

std::string NamespaceDeclarations() {
  std::string declarations;
  for (const Namespace* ns = GQXCSoapNamespaces(); ns->id; ++ns)
    declarations += std::string(" xmlns:") + ns->id + "=\"" + ns->ns + "\"";
  return declarations;
}

}  // namespace

SoapFragment::SoapFragment() : mContext(soap_new()) { soap_set_namespaces(mContext, GQXCSoapNamespaces()); }

SoapFragment::~SoapFragment() {
  // Objects and data that readers allocated in the context are released here, before the context
  // itself.
  soap_destroy(mContext);
  soap_end(mContext);
  soap_free(mContext);
}

std::string SoapFragment::Write(const std::function<int(soap*)>& writer) {
  std::ostringstream out;
  mContext->os = &out;
  soap_begin_send(mContext);
  writer(mContext);
  soap_end_send(mContext);
  mContext->os = nullptr;
  std::string xml = out.str();
  xml = std::regex_replace(xml, std::regex("<\\?xml[^>]*>\n?"), "");
  xml = std::regex_replace(xml, std::regex(" xmlns:[A-Za-z-]+=\"[^\"]*\""), "");
  return xml;
}

int SoapFragment::Read(const std::string& xml, const std::function<bool(soap*)>& reader) {
  std::string declared = xml;
  // In "<x>12</x>" the match is index 2, so the declarations go straight after the name.
  const size_t nameEnd = declared.find_first_of(" />", 1);
  declared.insert(nameEnd, NamespaceDeclarations());
  std::istringstream in(declared);
  mContext->is = &in;
  soap_begin_recv(mContext);
  const bool ok = reader(mContext);
  if (ok) soap_end_recv(mContext);
  const int error = ok ? SOAP_OK : (mContext->error ? mContext->error : SOAP_FAULT);
  mContext->is = nullptr;
  // A failed read must not leave its code for the next call on this context.
  mContext->error = SOAP_OK;
  return error;
}

std::vector<std::string> ChildNames(const std::string& xml) {
  std::vector<std::string> names;
  int depth = 0;
  for (size_t pos = xml.find('<'); pos != std::string::npos; pos = xml.find('<', pos + 1)) {
    const size_t end = xml.find('>', pos);
    if (xml[pos + 1] == '/') {
      --depth;
      continue;
    }
    // In "<x><a/><b>1</b></x>" x raises the depth to 1, a is recorded without raising it, and b is
    // recorded and raises it to 2 until its end tag.
    if (depth == 1) names.push_back(xml.substr(pos + 1, xml.find_first_of(" />", pos + 1) - pos - 1));
    if (xml[end - 1] != '/') ++depth;
  }
  return names;
}
