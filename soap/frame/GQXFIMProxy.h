#pragma once

#include "GQXCSoapFolderInputMonitorProxy.h"
#include "soap/frame/GQXCProxy.h"

// Calls the folder input monitor (GQXFIM).
class GQXFIMProxy : public GQXCProxy<GQXCSoap::FolderInputMonitorProxy> {};
