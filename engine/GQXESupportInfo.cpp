/*
 * Assembles one text from the base class's common report and the replies of five peers, asked in a
 * fixed order through proxies from the proxy manager. AppendPeer handles a missing proxy and a
 * failed call alike, so one silent peer costs a single line and the remaining ones are still
 * asked.
 */
#include "engine/GQXESupportInfo.h"

#include <string>

#include "base/holder/GAutoPtr.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "soap/frame/GQXCLProxy.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXFIMProxy.h"
#include "soap/frame/GQXLPMProxy.h"
#include "soap/frame/GQXLPProxy.h"
#include "soap/frame/GQXLogProxy.h"

namespace {

template <class Proxy>
void AppendPeer(GString& text, Proxy* proxy, const char* name) {
  std::string info;
  // Starting at -1 sends a null proxy down the same branch as a failed call; gSOAP reports success
  // as 0.
  int status = -1;
  if (proxy != nullptr) {
    // A peer that accepts and never answers must not hold the caller (and its lock) for long.
    proxy->connect_timeout = GQXESupportInfo::kPeerTimeout;
    // gSOAP counts positive timeouts in seconds and keeps the three limits separately, so 3 bounds
    // each phase and not the call as a whole.
    proxy->send_timeout = GQXESupportInfo::kPeerTimeout;
    proxy->recv_timeout = GQXESupportInfo::kPeerTimeout;
    status = proxy->GetSupportInfo(info);
  }
  if (status != 0) {
    text += GString((std::string("### Couldn't get support info from ") + name + "!").c_str());
    GSupportInfo::AppendLineBreak(text);
    return;
  }
  text += GString((std::string("### Info from ") + name + ": ####").c_str());
  GSupportInfo::AppendLineBreak(text);
  text += GQXCSoapText::ToString(info);
}

}  // namespace

void GQXESupportInfo::GetReport(GString& text, bool) {
  GSupportInfo::GetReport(text, false);
  AppendLineBreak(text);
  GQXCProxyManager* manager = GetProxyManager();
  if (manager == nullptr) {
    // The names and their order match the calls below, so the report keeps its shape without a
    // manager.
    for (const char* name : {"Cleaner", "Folder Input Monitor", "Library Process Manager", "Library Processor", "Logger"}) {
      text += GString((std::string("### Couldn't get support info from ") + name + "!").c_str());
      AppendLineBreak(text);
    }
  } else {
    AppendPeer(text, manager->GetCleanerProxy().Get(), "Cleaner");
    AppendPeer(text, manager->GetFolderInputMonitorProxy().Get(), "Folder Input Monitor");
    AppendPeer(text, manager->GetLibProcessManagerProxy().Get(), "Library Process Manager");
    AppendPeer(text, manager->GetLibProcessorProxy(GBuffer("VC")).Get(), "Library Processor");
    AppendPeer(text, manager->GetLoggerProxy().Get(), "Logger");
  }
  AppendLineBreak(text);
}
