/*
 * Makes the start and stop reports optional: a locator overriding neither ignores them.
 */
#include "soap/frame/GQXCServiceLocator.h"

GQXCServiceLocator::~GQXCServiceLocator() = default;

void GQXCServiceLocator::ServiceStarted(const GBuffer&, const GBuffer&, int) {}

void GQXCServiceLocator::ServiceStopped(const GBuffer&, const GBuffer&) {}
