/*
 * Turns transfer failures into kit numbers in two steps: NetKitSocketError translates an errno to
 * its Winsock number, and NetKitCurlError picks a result from the libcurl code, that socket
 * number, the last server reply and the caller's family of numbers. Causes that mean the same for
 * every component get a fixed number; the rest come from the family, so two components can report
 * the same libcurl code differently. Neither function keeps state.
 */
#include "platform/netkit/NetKitErrorMap.h"

#include <curl/curl.h>

#include <cerrno>

#include "platform/netkit/NetKit.h"

int NetKitSocketError(int err) {
  // Winsock numbers are 10000 plus the BSD errno; Linux numbers its errno values differently.
  switch (err) {
    case EINTR: return 10004;
    case EBADF: return 10009;
    case EACCES: return 10013;
    case EFAULT: return 10014;
    case EINVAL: return 10022;
    case EMFILE: return 10024;
    case EAGAIN: return 10035;
    case EINPROGRESS: return 10036;
    case EALREADY: return 10037;
    case ENOTSOCK: return 10038;
    case EDESTADDRREQ: return 10039;
    case EMSGSIZE: return 10040;
    case EPROTOTYPE: return 10041;
    case ENOPROTOOPT: return 10042;
    case EPROTONOSUPPORT: return 10043;
    case ESOCKTNOSUPPORT: return 10044;
    case EOPNOTSUPP: return 10045;
    case EPFNOSUPPORT: return 10046;
    case EAFNOSUPPORT: return 10047;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return 10051;
    case ENETRESET: return 10052;
    case ECONNABORTED: return 10053;
    case ECONNRESET: return 10054;
    case EPIPE: return 10054;  // the peer closed the connection under a write
    case ENOBUFS: return 10055;
    case ENOMEM: return 10055;
    case EISCONN: return 10056;
    case ENOTCONN: return 10057;
    case ESHUTDOWN: return 10058;
    case ETOOMANYREFS: return 10059;
    case ETIMEDOUT: return 10060;
    case ECONNREFUSED: return 10061;
    case ELOOP: return 10062;
    case ENAMETOOLONG: return 10063;
    case EHOSTDOWN: return 10064;
    case EHOSTUNREACH: return 10065;
    case ENOTEMPTY: return 10066;
    case EUSERS: return 10068;
    case EDQUOT: return 10069;
    case ESTALE: return 10070;
    case EREMOTE: return 10071;
    // Zero doubles as the mark for no known socket error, which NetKitCurlError tests before using
    // the number. An osErrno of 0 ends here too.
    default: return 0;
  }
}

namespace {

bool IsRefusal(const char* lastReply) {
  // A reply such as "550 No such file" counts as a refusal, while "226 Done" does not. An empty
  // reply fails both comparisons at its terminating zero.
  return lastReply != nullptr && (lastReply[0] == '4' || lastReply[0] == '5');
}

}  // namespace

int NetKitCurlError(int curlCode, long osErrno, const char* lastReply,
                    const NetKitErrorFamily& family) {
  const int socketError = NetKitSocketError(static_cast<int>(osErrno));
  switch (static_cast<CURLcode>(curlCode)) {
    case CURLE_OK:
      return kNetKitOk;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return family.badScheme;
    case CURLE_URL_MALFORMAT:
      return family.badAddress;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
      return kNetKitErrHostNotFound;
    case CURLE_COULDNT_CONNECT:
      // On Linux, errno 113 (EHOSTUNREACH) gives 10065 here; without a known errno the failure is
      // reported as refused, 10061.
      return socketError != 0 ? socketError : kNetKitErrConnectionRefused;
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
      return kNetKitErrDataAccept;
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_PORT_FAILED:
      return kNetKitErrDataConnection;
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
      return kNetKitErrConnectionDropped;
    case CURLE_WRITE_ERROR:
      return family.localWrite;
    case CURLE_READ_ERROR:
    case CURLE_FILE_COULDNT_READ_FILE:
      return family.localRead;
    case CURLE_OUT_OF_MEMORY:
      return kNetKitErrNoMemory;
    // A timeout and an abort through a callback share one number, so callers cannot tell them
    // apart by it.
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_ABORTED_BY_CALLBACK:
      return kNetKitErrInterrupted;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
      // libcurl also reports a refused MAIL, RCPT or DATA this way, with no socket error.
      if (socketError != 0) {
        // The socket error wins even when the last reply starts with 4 or 5, since that reply may
        // belong to an earlier command.
        return socketError;
      }
      // Without a socket error the reply decides: for FTP, "452 Disk full" gives 141, while "150
      // Opening" or no reply gives 1120.
      return IsRefusal(lastReply) ? family.protocol : kNetKitErrConnectionDropped;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_FTP_WEIRD_PASS_REPLY:
    case CURLE_FTP_COULDNT_SET_TYPE:
    case CURLE_FTP_COULDNT_RETR_FILE:
    case CURLE_QUOTE_ERROR:
    case CURLE_HTTP_RETURNED_ERROR:
    case CURLE_UPLOAD_FAILED:
    case CURLE_RANGE_ERROR:
    case CURLE_BAD_DOWNLOAD_RESUME:
    case CURLE_TOO_MANY_REDIRECTS:
    case CURLE_LOGIN_DENIED:
    case CURLE_REMOTE_DISK_FULL:
    case CURLE_REMOTE_FILE_EXISTS:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_FTP_PRET_FAILED:
    case CURLE_AUTH_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
      return family.protocol;
    default:
      // TLS negotiation, certificates and everything libcurl adds later.
      return family.communication;
  }
}
