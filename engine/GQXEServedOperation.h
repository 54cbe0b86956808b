#pragma once

#include <exception>
#include <string>
#include <vector>

#include "GQXCSoapH.h"
#include "base/error/GException.h"
#include "base/string/GString.h"
#include "soap/frame/GQXCOwnedPtr.h"

class FileUpdateData;
class GQXCMethodRequest;
template <class T>
class GTable;

// What the engine's served operations share: they run on a connection thread, touch nothing of
// the engine's state, queue their work for the main thread and never let an exception out.

// Queues the request on the engine's activation queue; without a queue it is dropped.
void GQXEEnqueue(GQXCMethodRequest* request);
void GQXEEnqueue(GQXCOwnedPtr request);
// The work behind a trace line, queued as one.
void GQXEEnqueueTraced(const char* trace, GQXCMethodRequest* work);
// The folder a dump may be written to: an absolute path of an existing folder.
bool GQXEDumpFolder(const std::string& path, GString& outFolder);
// Empties the table, then appends the engine's form of each wire record, in order.
void ConvertFileUpdates(const std::vector<GQXCSoap::GQXCgSoapFileUpdates>& source, GTable<FileUpdateData>& target);
// The wire's tri-state as the dumps take it: 0 off, 2 on, 1 leave as is.
int GQXETriState(int wire);
// The operation's answer; a GException or other exception of the body becomes a receiver fault.
std::string GQXEFaultText(const char* operation, const GException* exception, const std::exception* other);

template <class Body>
int GQXEServed(soap* context, const char* operation, Body body) {
  try {
    return body();
  } catch (const GException& exception) {
    return soap_receiver_fault(context, GQXEFaultText(operation, &exception, nullptr).c_str(), nullptr);
  } catch (const std::exception& exception) {
    return soap_receiver_fault(context, GQXEFaultText(operation, nullptr, &exception).c_str(), nullptr);
  }
}
