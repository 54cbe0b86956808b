#pragma once

#include "base/path/GPathName.h"
#include "base/string/GBuffer.h"

class GProgressReport;
class GString;
template <class T>
class GTable;

// A form field or upload field: name and value as bytes.
struct GNetFormField {
  GBuffer name;
  GBuffer value;
};
inline bool operator==(const GNetFormField& a, const GNetFormField& b) { return a.name == b.name && a.value == b.value; }

// A file of an upload and the name of its form field.
struct GNetUploadFile {
  GBuffer fieldName;
  GPathName file;
};
inline bool operator==(const GNetUploadFile& a, const GNetUploadFile& b) {
  return a.fieldName == b.fieldName && a.file == b.file;
}

// Posts HTML forms and uploads files over HTTP. The operations throw GNException with a network
// error code; Abort may come from another thread while one runs.
class GWebPosterBase {
 public:
  GWebPosterBase() = default;
  GWebPosterBase(const GWebPosterBase&) = delete;
  GWebPosterBase& operator=(const GWebPosterBase&) = delete;
  virtual ~GWebPosterBase();

  virtual void SetURL(const GString& url) = 0;
  virtual void SetTimeout(int seconds) = 0;
  virtual int GetTimeout() const = 0;
  // The list setters copy the table (nothing happens when given the list itself).
  virtual void SetUploadFiles(const GTable<GNetUploadFile>& files) = 0;
  virtual void SetUploadFields(const GTable<GNetFormField>& fields) = 0;
  virtual void ClearUploadLists() = 0;
  // Uploads the files and fields; response data are appended to the response (not emptied).
  virtual void Upload(GBuffer* response, GProgressReport* progress) = 0;
  virtual void SetFormFields(const GTable<GNetFormField>& fields) = 0;
  // Posts the form; the response is written to the file, which must be an absolute path.
  virtual void PostFormToFile(const GPathName& file, GProgressReport* progress) = 0;
  // Posts the form; the response replaces the contents of the byte string.
  virtual void PostForm(GBuffer& response, GProgressReport* progress) = 0;
  virtual void Abort() = 0;
};
