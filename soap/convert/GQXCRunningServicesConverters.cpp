/*
 * Hands the wire table of running services to the frame's own conversion and adds nothing itself.
 */
#include "soap/convert/GQXCRunningServicesConverters.h"

#include "soap/frame/GQXCRunningServices.h"

void SoapToRunningServices(const std::vector<GQXCSoap::GQXCgSoapRunningServicesDictEntry>& source,
                           GQXCRunningServicesMap& target) {
  GQXCRunningServices::SoapToRunningServices(source, target);
}
