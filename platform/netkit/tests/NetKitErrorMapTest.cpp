/*
 * Checks, row by row, how libcurl results and errno values are turned into the kit's error
 * numbers. EXPECT_EQ lets the loop go on after a wrong row, so one run shows every mismatch in a
 * table.
 */
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <cerrno>

#include "platform/netkit/NetKit.h"
#include "platform/netkit/NetKitErrorMap.h"

namespace {

// The numbers that depend on the protocol. In the rows below a denied login expects the first of
// them, a failed TLS check the second, a malformed URL the invalid server and a read error the
// local file.
const NetKitErrorFamily kSmtp = {kNetKitErrSmtpProtocol,  kNetKitErrSmtpCommunication,
                                 kNetKitErrInvalidServer, kNetKitErrInvalidServer,
                                 kNetKitErrLocalFileOpen, kNetKitErrLocalFileOpen};

}  // namespace

// The rows also fix which input wins. A known errno decides first: a send error with ECONNRESET
// expects 10054 even though the last reply was a 550. Without an errno, a 5xx reply makes it a
// protocol error, while "250 ok" or no reply means a dropped connection.
TEST(NetKitErrorMapTest, CurlResultsBecomeKitNumbers) {
  struct Case {
    CURLcode code;
    long osErrno;
    const char* lastReply;
    int expected;
  } cases[] = {
      {CURLE_OK, 0, nullptr, kNetKitOk},
      {CURLE_COULDNT_RESOLVE_HOST, 0, nullptr, kNetKitErrHostNotFound},
      {CURLE_COULDNT_CONNECT, ECONNREFUSED, nullptr, 10061},
      {CURLE_COULDNT_CONNECT, ENETUNREACH, nullptr, 10051},
      {CURLE_COULDNT_CONNECT, EHOSTUNREACH, nullptr, 10065},
      {CURLE_COULDNT_CONNECT, 0, nullptr, kNetKitErrConnectionRefused},
      {CURLE_OPERATION_TIMEDOUT, 0, nullptr, kNetKitErrInterrupted},
      {CURLE_ABORTED_BY_CALLBACK, 0, nullptr, kNetKitErrInterrupted},
      // A refused RCPT or DATA comes as a send or receive error without a socket error.
      {CURLE_SEND_ERROR, 0, "550 5.1.1 no such user", kNetKitErrSmtpProtocol},
      {CURLE_RECV_ERROR, 0, "554 rejected", kNetKitErrSmtpProtocol},
      {CURLE_RECV_ERROR, 0, "250 ok", kNetKitErrConnectionDropped},
      {CURLE_RECV_ERROR, 0, nullptr, kNetKitErrConnectionDropped},
      {CURLE_SEND_ERROR, ECONNRESET, "550 refused", 10054},
      {CURLE_GOT_NOTHING, 0, nullptr, kNetKitErrConnectionDropped},
      {CURLE_LOGIN_DENIED, 0, "535 bad credentials", kNetKitErrSmtpProtocol},
      {CURLE_PEER_FAILED_VERIFICATION, 0, nullptr, kNetKitErrSmtpCommunication},
      {CURLE_USE_SSL_FAILED, 0, nullptr, kNetKitErrSmtpCommunication},
      {CURLE_URL_MALFORMAT, 0, nullptr, kNetKitErrInvalidServer},
      {CURLE_READ_ERROR, 0, nullptr, kNetKitErrLocalFileOpen},
      {CURLE_OUT_OF_MEMORY, 0, nullptr, kNetKitErrNoMemory},
      {CURLE_FTP_ACCEPT_TIMEOUT, 0, nullptr, kNetKitErrDataAccept},
      {CURLE_FTP_WEIRD_PASV_REPLY, 0, nullptr, kNetKitErrDataConnection},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, NetKitCurlError(c.code, c.osErrno, c.lastReply, kSmtp))
        << curl_easy_strerror(c.code) << " errno " << c.osErrno;
  }
}

// The numbers need a table, not an offset: on Linux ECONNREFUSED is 111 but has to become 10061.
// Values that are no socket error, such as ENOENT, and 0 itself give 0.
TEST(NetKitErrorMapTest, SocketErrorsUseWinsockNumbers) {
  // Winsock numbers the wrappers' tables name: 10036 to 10071 map to their messages in order.
  struct Case {
    int err;
    int expected;
  } cases[] = {{EINTR, 10004},        {EACCES, 10013},       {EWOULDBLOCK, 10035},
               {EINPROGRESS, 10036},  {EADDRINUSE, 10048},   {ENETDOWN, 10050},
               {ECONNABORTED, 10053}, {ETIMEDOUT, 10060},    {ECONNREFUSED, 10061},
               {EHOSTDOWN, 10064},    {EREMOTE, 10071},      {0, 0},
               {ENOENT, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, NetKitSocketError(c.err)) << c.err;
  }
}
