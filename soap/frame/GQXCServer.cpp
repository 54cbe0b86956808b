/*
 * Holds the out-of-line destructor of the server interface, whose Start and Stop are pure.
 */
#include "soap/frame/GQXCServer.h"

GQXCServer::~GQXCServer() = default;
