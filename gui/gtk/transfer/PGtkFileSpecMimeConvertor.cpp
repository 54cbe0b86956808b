/*
 * Converts between the framework's file entry and lines of "file:" URIs. In both directions
 * LocalPathFromUri reduces a URI to a local path, and whatever it rejects is dropped without
 * failing the rest of the list.
 */
#include "gui/gtk/transfer/PGtkFileSpecMimeConvertor.h"

#include <glib.h>

#include "gui/dragdrop/NimUIFileSpecMimeData.h"
#include "gui/dragdrop/NimUIMimeData.h"
#include "gui/dragdrop/NimUIMimeDataMap.h"

namespace {
GdkAtom UriListTarget() { return gdk_atom_intern_static_string("text/uri-list"); }

// The path of a "file:" URI that names a file on this machine: without a host, or with
// "localhost" or this machine's name. A file on another host would be a different file here.
bool LocalPathFromUri(const char* uri, std::string* path) {
  gchar* host = nullptr;
  gchar* local = g_filename_from_uri(uri, &host, nullptr);
  const bool here = local != nullptr && (host == nullptr || g_ascii_strcasecmp(host, "localhost") == 0 ||
                                         g_ascii_strcasecmp(host, g_get_host_name()) == 0);
  if (here) *path = local;
  g_free(host);
  g_free(local);
  return here;
}
}  // namespace

std::vector<GdkAtom> PGtkFileSpecMimeConvertor::GetTargets(const std::string& mimeType) const {
  if (!HandlesMimeType(mimeType)) return {};
  return {UriListTarget()};
}

std::string PGtkFileSpecMimeConvertor::GetMimeType(GdkAtom target) const {
  return target == UriListTarget() ? NimUIFileSpecMimeData::kMimeType : std::string();
}

bool PGtkFileSpecMimeConvertor::HandlesMimeType(const std::string& mimeType) const {
  return mimeType == NimUIFileSpecMimeData::kMimeType;
}

bool PGtkFileSpecMimeConvertor::Encode(GdkAtom target, NimUIMimeDataMap* map, std::vector<uint8_t>* payload) const {
  NimUIMimeData* entry = map != nullptr ? map->Get(NimUIFileSpecMimeData::kMimeType) : nullptr;
  if (entry == nullptr || target != UriListTarget()) return false;
  // The entry may be a lazily read proxy rather than a file entry, so its bytes are parsed by a
  // fresh object instead of casting the entry.
  NimUIFileSpecMimeData files;
  files.SetData(entry->GetData());
  payload->clear();
  for (const NimSys::NoxFileSpecURL& url : files.GetFileSpecs()) {
    NimSys::NoxFileSpecURL copy(url);
    std::string path;
    if (!LocalPathFromUri(copy.getUrl(), &path)) continue;
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    if (uri == nullptr) continue;
    const std::string line = std::string(uri) + "\r\n";
    g_free(uri);
    payload->insert(payload->end(), line.begin(), line.end());
  }
  // False when no file survived; the payload has been cleared by then.
  return !payload->empty();
}

bool PGtkFileSpecMimeConvertor::Decode(GdkAtom target, const std::vector<uint8_t>& payload,
                                       std::vector<uint8_t>* bytes) const {
  if (target != UriListTarget() || payload.empty()) return false;
  const std::string text(payload.begin(), payload.end());
  NimUIFileSpecMimeData files;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a line feed still counts; start then becomes size + 1, which also ends
    // the loop.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\0')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::string path;
    if (!LocalPathFromUri(line.c_str(), &path)) continue;
    NimSys::NoxFileSpec spec(path.c_str());
    if (spec.isValid()) files.AddFileSpec(spec);
  }
  *bytes = files.GetData();
  return true;
}
