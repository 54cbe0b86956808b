#pragma once

class GPathName;
class GProgressReport;
class GString;
class GWebPosterBase;
struct GNetFormField;
template <class T>
class GTable;

// The holder through which the programs post forms: it owns a web poster of the current
// component factory. The network services must be started first.
class GWebPostSender {
 public:
  // GNException 10111144 when the network services are not started, 10111147 when the kit is not
  // bound; GMemoryException when the poster cannot be had.
  GWebPostSender();
  virtual ~GWebPostSender();
  GWebPostSender(const GWebPostSender&) = delete;
  GWebPostSender& operator=(const GWebPostSender&) = delete;

  void SetURL(const GString& url);
  void SetFormFields(const GTable<GNetFormField>& fields);
  void PostFormToFile(const GPathName& file, GProgressReport* progress);
  // The poster itself, for its other operations (Abort from another thread among them).
  GWebPosterBase& GetPoster() { return *mPoster; }

 private:
  GWebPosterBase* mPoster;
};
