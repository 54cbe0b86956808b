/*
 * Socket and gSOAP helpers that let a test record, send or forge the exact bytes of a SOAP
 * exchange. The tap swaps a context's send and receive callbacks for recording ones that pass the
 * data on, and the envelope builder yields the text such a recording is compared with. A raw
 * exchange plays a client without gSOAP, while the fake peer plays a server without it on its own
 * thread. That thread owns the peer's request buffer until a join, so the request is read only
 * afterwards.
 */
#include "soap/wire/testing/SoapLoopback.h"

#include "soap/schema/GQXCSoapNamespaces.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int ConnectLoopback(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  // A server that neither reads nor closes must not hang the test.
  const timeval bound{10, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

std::string ReadUntilClosed(int fd) {
  std::string data;
  char buffer[4096];
  for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) data.append(buffer, static_cast<size_t>(n));
  return data;
}

}  // namespace

// The callbacks are plain function pointers, so the lambdas capture nothing and find the tap
// through the context's user pointer. Attach a tap only once: a second call would save the
// recording lambdas as the originals, and they would call themselves.
void SoapWireTap::Attach(soap* context) {
  mSend = context->fsend;
  mReceive = context->frecv;
  context->user = this;
  context->fsend = [](soap* s, const char* data, size_t length) {
    auto* tap = static_cast<SoapWireTap*>(s->user);
    tap->sent.append(data, length);
    return tap->mSend(s, data, length);
  };
  context->frecv = [](soap* s, char* data, size_t length) {
    auto* tap = static_cast<SoapWireTap*>(s->user);
    const size_t n = tap->mReceive(s, data, length);
    tap->received.append(data, n);
    return n;
  };
}

std::string SoapEnvelope(const std::string& body) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SOAP-ENV:Envelope";
  for (const Namespace* ns = GQXCSoapNamespaces(); ns->id; ++ns)
    xml += std::string(" xmlns:") + ns->id + "=\"" + ns->ns + "\"";
  return xml + "><SOAP-ENV:Body SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">" + body +
         "</SOAP-ENV:Body></SOAP-ENV:Envelope>\r\n";
}

std::string HttpBody(const std::string& message) {
  // The search takes the first blank line and skips its four bytes: "A: b\r\n\r\n<x/>" gives
  // "<x/>".
  const size_t end = message.find("\r\n\r\n");
  return end == std::string::npos ? std::string() : message.substr(end + 4);
}

std::string RawExchange(int port, const std::string& request) {
  const int fd = ConnectLoopback(port);
  if (fd < 0) return std::string();
  send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  std::string reply = ReadUntilClosed(fd);
  close(fd);
  return reply;
}

SoapFakePeer::SoapFakePeer(std::string reply) : mReply(std::move(reply)) {
  mListener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The port is still 0 here, so the system picks one and getsockname writes it back into the
  // address. If a step fails, the port stays -1 and no thread starts.
  if (bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(mListener, 1) == 0 &&
      getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    mPort = ntohs(address.sin_port);
    mThread = std::thread([this] { Run(); });
  }
}

SoapFakePeer::~SoapFakePeer() {
  // The shutdown wakes a thread still blocked in accept; without it the join could wait forever.
  // The descriptor is closed last because the thread uses it until then.
  shutdown(mListener, SHUT_RDWR);
  if (mThread.joinable()) mThread.join();
  close(mListener);
}

std::string SoapFakePeer::Request() {
  if (mThread.joinable()) mThread.join();
  return mRequest;
}

void SoapFakePeer::Run() {
  const int fd = accept(mListener, nullptr, nullptr);
  if (fd < 0) return;
  char buffer[4096];
  // A bare request carries no length, so the closing tag marks its end. Searching the whole buffer
  // also finds a tag split over two reads.
  while (mRequest.find("</SOAP-ENV:Envelope>") == std::string::npos) {
    const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    mRequest.append(buffer, static_cast<size_t>(n));
  }
  if (!mReply.empty()) {
    send(fd, mReply.data(), mReply.size(), MSG_NOSIGNAL);
  } else {
    while (recv(fd, buffer, sizeof buffer, 0) > 0) {
      // A silent peer keeps the connection until the client gives up.
    }
  }
  close(fd);
}
