/*
 * Keeps the MIME type text that a derived class passes in.
 */
#include "gui/dragdrop/NimUIMimeData.h"

#include <utility>

NimUIMimeData::NimUIMimeData(std::string mimeType) : mMimeType(std::move(mimeType)) {}

NimUIMimeData::~NimUIMimeData() = default;
