#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/netkit/testing/LoopbackServer.h"

struct HttpRequest {
  std::string method;
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // The first header of that name (case-insensitive), or empty.
  std::string Header(const std::string& name) const;
};

struct HttpResponse {
  int status = 200;
  std::string reason = "OK";
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // Sends the body in pieces of this size with this pause between them (0: all at once).
  size_t pieceSize = 0;
  int pauseMs = 0;
  // Leaves out "Content-Length": the body ends where the connection closes.
  bool withoutLength = false;
  // Sends the head and then nothing until the client goes away (at most 10 s).
  bool stall = false;
};

// A minimal HTTP/1.1 server: one request per connection, answered by the test's responder.
class HttpTestServer {
 public:
  using Responder = std::function<HttpResponse(const HttpRequest&)>;

  explicit HttpTestServer(Responder responder);
  int Port() const { return mServer->Port(); }
  std::string Url(const std::string& path) const;
  std::vector<HttpRequest> Requests() const;

 private:
  void Serve(LoopbackConnection& connection);

  Responder mResponder;
  mutable std::mutex mMutex;
  std::vector<HttpRequest> mRequests;
  std::unique_ptr<LoopbackServer> mServer;
};

// The parts of a multipart/form-data body: each with its headers block and its content.
struct MultipartPart {
  std::string headers;
  std::string content;
};
std::vector<MultipartPart> ParseMultipart(const HttpRequest& request);
// Splits "a=1&b=x%20y" into decoded pairs ('+' is a blank).
std::vector<std::pair<std::string, std::string>> ParseUrlEncoded(const std::string& text);
