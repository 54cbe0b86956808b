/*
 * Answers HTTP requests through a test's callback and keeps a copy of what was asked.
 * LoopbackServer calls Serve on its own thread, one connection at a time; Serve reads the head,
 * then the body, stores the request under mMutex, asks mResponder and sends the reply. Requests
 * copies the list under the same mutex, so a test may call it while the server runs. The two
 * parsers at the end share no state with the server.
 */
#include "platform/netkit/testing/HttpTestServer.h"

#include <strings.h>

#include <chrono>
#include <cstdlib>
#include <thread>

HttpTestServer::HttpTestServer(Responder responder) : mResponder(std::move(responder)) {
  // Created last, because its thread may enter Serve at once. mServer is also the last member
  // declared, so it is destroyed first and joins the thread while the other members still exist.
  mServer = std::make_unique<LoopbackServer>(
      [this](LoopbackConnection& connection) { Serve(connection); });
}

std::string HttpTestServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(Port()) + path;
}

std::vector<HttpRequest> HttpTestServer::Requests() const {
  std::lock_guard<std::mutex> lock(mMutex);
  return mRequests;
}

std::string HttpRequest::Header(const std::string& name) const {
  for (const auto& header : headers) {
    if (strcasecmp(header.first.c_str(), name.c_str()) == 0) return header.second;
  }
  // A missing header and one with an empty value look the same to the caller; Serve treats both as
  // not sent.
  return std::string();
}

void HttpTestServer::Serve(LoopbackConnection& connection) {
  HttpRequest request;
  std::string line;
  if (!connection.ReadLine(line)) return;
  // For "GET /a?b=1 HTTP/1.1" the blanks are at 3 and 10, so the target is the 6 characters from 4
  // on.
  const size_t first = line.find(' ');
  const size_t second = line.find(' ', first + 1);
  request.method = line.substr(0, first);
  request.target = line.substr(first + 1, second - first - 1);
  while (connection.ReadLine(line) && !line.empty()) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    // A value of blanks only gives npos, which must not reach substr as a start because that would
    // throw.
    const size_t value = line.find_first_not_of(' ', colon + 1);
    request.headers.emplace_back(line.substr(0, colon),
                                 value == std::string::npos ? "" : line.substr(value));
  }
  if (!request.Header("Content-Length").empty()) {
    connection.ReadExact(std::strtoul(request.Header("Content-Length").c_str(), nullptr, 10),
                         request.body);
  } else if (strcasecmp(request.Header("Transfer-Encoding").c_str(), "chunked") == 0) {
    // A chunk is a line with its size in hex, then the data and CR LF. "1a" means 26: 28 bytes are
    // read, so that the next ReadLine starts at the next size, and 26 are kept. Size 0 ends the
    // body, as does a line without a hex number.
    for (int chunks = 0; chunks < 100000 && connection.ReadLine(line); ++chunks) {
      const size_t size = std::strtoul(line.c_str(), nullptr, 16);
      std::string piece;
      if (size == 0 || !connection.ReadExact(size + 2, piece)) break;
      request.body += piece.substr(0, size);
    }
  }
  {
    // Stored before the reply, so a client that has its answer finds its request in Requests. The
    // lock ends before mResponder runs, so the responder may call Requests itself.
    std::lock_guard<std::mutex> lock(mMutex);
    mRequests.push_back(request);
  }
  const HttpResponse response = mResponder(request);
  std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason + "\r\n";
  for (const auto& header : response.headers) head += header.first + ": " + header.second + "\r\n";
  if (!response.stall && !response.withoutLength) {
    head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
  }
  head += "Connection: close\r\n\r\n";
  if (!connection.Send(head)) return;
  if (response.stall) {
    connection.WaitForClose(10000);
    return;
  }
  // With an empty body the piece is 0 too, but then the loop below does not run. A body of 10 with
  // pieceSize 4 goes out as 4, 4 and 2 bytes.
  const size_t piece = response.pieceSize > 0 ? response.pieceSize : response.body.size();
  for (size_t at = 0; at < response.body.size(); at += piece) {
    if (!connection.Send(response.body.substr(at, piece))) return;
    if (response.pauseMs > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(response.pauseMs));
    }
  }
}

// Walks from delimiter to delimiter and returns the parts gathered so far when it meets the
// closing one or an incomplete part.
std::vector<MultipartPart> ParseMultipart(const HttpRequest& request) {
  std::vector<MultipartPart> parts;
  const std::string type = request.Header("Content-Type");
  const size_t at = type.find("boundary=");
  if (at == std::string::npos) return parts;
  std::string boundary = type.substr(at + 9);
  if (!boundary.empty() && boundary.front() == '"') boundary = boundary.substr(1, boundary.size() - 2);
  const std::string delimiter = "--" + boundary;
  size_t position = request.body.find(delimiter);
  while (position != std::string::npos) {
    position += delimiter.size();
    if (request.body.compare(position, 2, "--") == 0) break;
    position += 2;  // CR LF after the delimiter
    const size_t headEnd = request.body.find("\r\n\r\n", position);
    // The CR LF before a delimiter belongs to the delimiter, so it is searched for along with it
    // and stays out of the content.
    const size_t next = request.body.find("\r\n" + delimiter, headEnd);
    if (headEnd == std::string::npos || next == std::string::npos) break;
    parts.push_back({request.body.substr(position, headEnd - position),
                     request.body.substr(headEnd + 4, next - headEnd - 4)});
    // Skips that CR LF, as the loop expects position to be at the start of a delimiter.
    position = next + 2;
  }
  return parts;
}

std::vector<std::pair<std::string, std::string>> ParseUrlEncoded(const std::string& text) {
  auto decode = [](const std::string& in) {
    std::string out;
    for (size_t i = 0; i < in.size(); ++i) {
      if (in[i] == '+') {
        // An escape cut off at the end, as in "%4", is kept as it stands.
        out += ' ';
      } else if (in[i] == '%' && i + 2 < in.size()) {
        out += static_cast<char>(std::strtoul(in.substr(i + 1, 2).c_str(), nullptr, 16));
        i += 2;
      } else {
        out += in[i];
      }
    }
    return out;
  };
  std::vector<std::pair<std::string, std::string>> pairs;
  size_t start = 0;
  // Text ending in '&' gives a last pair of two empty strings, since start may equal the size;
  // empty text gives no pairs.
  while (start <= text.size() && !text.empty()) {
    size_t end = text.find('&', start);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(start, end - start);
    // Splitting comes before decoding, so escaped separators stay data: "a%26b=1%3D2" is the one
    // pair "a&b" and "1=2".
    const size_t equals = item.find('=');
    pairs.emplace_back(decode(item.substr(0, equals)),
                       equals == std::string::npos ? "" : decode(item.substr(equals + 1)));
    start = end + 1;
  }
  return pairs;
}
