/*
 * Holds the out-of-line destructor of the observer interface, whose other methods are pure.
 */
#include "soap/frame/GQXCRunningServicesObserver.h"

GQXCRunningServicesObserver::~GQXCRunningServicesObserver() = default;
