#pragma once

#include <string>
#include <vector>

#include "platform/netkit/NetKitObject.h"
#include "platform/netkit/NetKitOutputFile.h"

// The web form, web upload and plain HTTP components: one request to a URL, its fields encoded
// as the kind and the encoding property say, the response handed out in transfer events and, when
// a local file is set, written to that file.
class NetKitWeb : public NetKitObject {
 public:
  NetKitWeb(int kind, NetKitEventCallback callback, void* context);

 protected:
  int OnSetText(int property, const std::string& value) override;
  int OnSetInt(int property, long long value) override;
  int OnDo(int method, const std::vector<std::string>& args) override;
  bool IsAbortMethod(int method) const override;
  const NetKitErrorFamily& Errors() const override;
  const char* TraceName() const override { return "HTTP"; }
  void MaskCommand(std::string& line) override;
  void OnProgress(curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                  curl_off_t ulNow) override;

 private:
  struct Item {
    bool file;
    std::string name;
    std::string value;  // the text of a field, the path of a file
  };

  void Reset();
  int AddItem(const std::vector<std::string>& args, bool file);
  int Submit();
  std::string UrlEncodedFields(CURL* easy) const;
  static size_t WriteCallback(char* data, size_t size, size_t count, void* user);
  static size_t HeaderCallback(char* data, size_t size, size_t count, void* user);

  std::string mURL;
  std::string mLocalFile;
  std::string mProxyServer;
  std::string mProxyUser;
  std::string mProxyPassword;
  long mProxyPort = 8080;
  int mProxyAuthScheme = 0;
  int mEncoding;
  int mTimeout = 60;
  std::vector<Item> mItems;

  NetKitOutputFile mOutput;
  long long mReceived = 0;
  int mPercent = -1;
};
