/*
 * Asks the library process manager, over SOAP, to validate a hot folder's configuration.
 * RequestValidation first makes sure that the service is running, then builds the configuration
 * from the hot folder's data and its effective settings, converts it to the wire form and sends
 * it. WriteFailedEvent turns the error code of the call into the return value and, on failure,
 * into a log message.
 */
#include "engine/GQXEValidateConfig.h"

#include "GQXCSoapH.h"
#include "base/debug/GQXCDebugStream.h"
#include "base/holder/GAutoPtr.h"
#include "base/string/GBuffer.h"
#include "base/string/GString.h"
#include "common/job/GQXCValidateConfig.h"
#include "common/log/GQXCLogSupport.h"
#include "common/message/GQXCDataString.h"
#include "common/settings/GQXCPreferences.h"
#include "engine/GQXEGlobals.h"
#include "engine/GQXEHotFolderData.h"
#include "engine/GQXESoapCalls.h"
#include "soap/convert/GQXCProcessorConverters.h"
#include "soap/frame/GQXCGlobals.h"
#include "soap/frame/GQXCProxyManager.h"
#include "soap/frame/GQXCRunningServices.h"
#include "soap/frame/GQXCServiceNames.h"
#include "soap/frame/GQXCSoapText.h"
#include "soap/frame/GQXLPMProxy.h"

namespace {

constexpr int32_t kMsgFailed = 40331000;
constexpr int32_t kMsgSendingForValidation = 40331100;

}  // namespace

// The fault text is read from the call's own state, so this has to run before that soap object is
// used again. For error 0 the call is not touched.
bool WriteFailedEvent(soap* call, int32_t stringID, int error) {
  if (error == 0) return true;
  const GString fault = GQXESoapCalls::FaultOnOneLine(call);
  GQXCDebugStream::Get() << "Failed: " << fault << std::endl;
  GQXCDataString message(kMsgFailed);
  // The order of the two additions matters: the call's text fills the first place of the message
  // and the fault the second.
  message.AddStringID(stringID);
  message.AddString(fault);
  GQXCLogSupport::Log(message);
  return false;
}

bool RequestValidation(GQXEHotFolderData& hotFolder) {
  GQXCRunningServices* services = GetRunningServices();
  GQXCProxyManager* proxies = GetProxyManager();
  if (services == nullptr || proxies == nullptr ||
      !services->Contains(GBuffer(GQXCServiceNames::kLibProcessManager), GBuffer()))
    return false;
  GQXCValidateConfig config;
  config.mJobID = hotFolder.GetLeaf();
  GQXCDataBasic& data = config.mJobInfo.GetProcessData();
  // The qualified name runs the basic class's Assign whether or not a derived class has its own.
  // It comes first so that the effective fonts and colours set next replace the folder's raw ones.
  data.GQXCDataBasic::Assign(hotFolder);
  data.SetFontFolderPaths(hotFolder.GetEffectiveFontFolders());
  data.SetColorManagementSettings(hotFolder.GetEffectiveColorManagementSettings());
  const GQXCPreferences* preferences = GetPreferences();
  // The preferences' language only fills a gap; one set on the hot folder stays.
  if (preferences != nullptr && data.GetLanguage().IsEmpty()) data.SetLanguage(preferences->GetLanguage());

  GQXCSoap::GQXCgSoapValidateConfig wire;
  ValidateConfigToSoap(config, wire);
  // Held until the function returns, since the failure report still reads the fault from the proxy
  // after the call.
  GAutoPtr<GQXLPMProxy> proxy = proxies->GetLibProcessManagerProxy();
  GQXCDebugStream::Get() << "SendValidateConfig " << hotFolder.GetLeaf() << std::endl;
  int answer = 0;
  const int error = proxy->SendValidateConfig(wire, answer);
  return WriteFailedEvent(proxy.Get(), kMsgSendingForValidation, error);
}
