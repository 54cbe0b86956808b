#pragma once

// The network kit: FTP, SMTP, web form, web upload and plain HTTP components behind one small C
// interface. The base library's network wrappers drive components by number: they set numbered
// properties, call numbered methods and receive numbered events, and they turn the kit's error
// numbers into their own messages. No C++ exception ever leaves a kit function.
//
// Threading: a component is used by one thread at a time, except NetKitAbort (and the kinds'
// abort methods), which any thread may call while an operation runs. Events are delivered on the
// thread that called NetKitDo, before NetKitDo returns.

#ifdef __cplusplus
extern "C" {
#endif

typedef struct NetKitObject NetKitObject;

// Event n of a component: every parameter is a byte sequence params[i] of lengths[i] bytes.
// Numbers are passed as decimal texts (zero-terminated); data parameters are not terminated.
// The result is ignored; return 0.
typedef int (*NetKitEventCallback)(void* context, int event, int paramCount,
                                   const char* const* params, const int* lengths);

// One line of protocol trace (commands, replies, connection notes). Passwords and
// authentication exchanges are masked before a line is handed out.
typedef void (*NetKitTraceCallback)(void* context, const char* line);

// Component kinds.
enum {
  kNetKitHttp = 1,       // a web form whose default encoding is the query of a GET
  kNetKitWebUpload = 2,  // multipart/form-data upload of files and fields
  kNetKitWebForm = 3,    // form post
  kNetKitFtp = 4,
  kNetKitSmtp = 5
};

// FTP properties, methods and events.
enum {
  kNetKitFtpLocalFile = 13,     // text: local file of the next upload or download
  kNetKitFtpPassive = 16,       // 0/1, default 1: passive (EPSV, then PASV) or active data
  kNetKitFtpPassword = 17,      // text
  kNetKitFtpRemoteFile = 18,    // text: remote file, relative to the remote folder
  kNetKitFtpRemoteHost = 19,    // text: host name or address
  kNetKitFtpRemotePath = 20,    // text: while logged on, changes into the folder (fails if missing)
  kNetKitFtpRemotePort = 21,    // integer, default 21
  kNetKitFtpTimeout = 23,       // integer seconds, default 60; 0 or less means 60
  kNetKitFtpTransferMode = 24,  // integer: 1 ASCII, 2 binary (default)
  kNetKitFtpUser = 25,          // text; empty logs on as anonymous

  kNetKitFtpDownload = 6,
  kNetKitFtpLogoff = 10,
  kNetKitFtpLogon = 11,
  kNetKitFtpMakeDirectory = 12,  // one argument: the folder name, relative to the remote folder
  kNetKitFtpUpload = 16,

  kNetKitFtpEventTransfer = 7  // bytes so far
};

// SMTP properties, methods and events.
enum {
  kNetKitSmtpMessageFile = 2,    // text: file whose bytes are the message body
  kNetKitSmtpFrom = 14,          // text: the sender, "name" <address> or <address> or address
  kNetKitSmtpMailPort = 19,      // integer, default 25; 465 means TLS from the first byte
  kNetKitSmtpMailServer = 20,    // text
  kNetKitSmtpOtherHeaders = 25,  // text: extra header lines (see README)
  kNetKitSmtpPassword = 26,      // text
  kNetKitSmtpSendTo = 30,        // text: recipients separated by ';'
  kNetKitSmtpSubject = 32,       // text
  kNetKitSmtpUser = 34,          // text; empty sends no authentication

  kNetKitSmtpDisconnect = 3,
  kNetKitSmtpReset = 9,  // all properties back to their defaults
  kNetKitSmtpSend = 10,

  kNetKitSmtpEventTransfer = 7  // bytes so far
};

// Web form, web upload and HTTP properties, methods and events.
enum {
  kNetKitWebProxyAuthScheme = 3,  // integer: 0 basic (default), 1 digest, 2 any
  kNetKitWebFormEncoding = 9,     // integer: 0 query of a GET, 1 multipart/form-data,
                                  // 2 application/x-www-form-urlencoded (web form default)
  kNetKitWebLocalFile = 21,       // text: the response body is written to this file
  kNetKitWebProxyPassword = 26,   // text
  kNetKitWebProxyPort = 27,       // integer, default 8080
  kNetKitWebProxyServer = 28,     // text; empty means no proxy at all
  kNetKitWebProxyUser = 29,       // text
  kNetKitWebTimeout = 32,         // integer seconds, default 60; 0 or less means 60
  kNetKitWebURL = 35,             // text: http or https address

  kNetKitWebFormAddVar = 3,  // two arguments: name, value
  kNetKitWebFormAbort = 5,
  kNetKitWebFormReset = 6,  // properties and fields back to their defaults
  kNetKitWebFormSubmit = 7,

  kNetKitWebUploadAddFile = 3,  // two arguments: field name, path of a readable file
  kNetKitWebUploadAddVar = 4,   // two arguments: name, value
  kNetKitWebUploadAbort = 6,
  kNetKitWebUploadReset = 7,
  kNetKitWebUploadUpload = 8,

  kNetKitWebEventHeader = 6,          // response header: name, value
  kNetKitWebEventTransfer = 11,       // response data: bytes so far, data, its length
  kNetKitWebEventUploadProgress = 12  // upload: percentage sent (web upload only)
};

// Error numbers. 0 is success. Socket failures are reported with the Winsock numbers of the
// equivalent errno (10004 to 10071, e.g. 10061 connection refused, 10054 connection reset).
enum {
  kNetKitOk = 0,
  kNetKitErrInvalidServer = 102,      // empty or malformed host name
  kNetKitErrFtpProtocol = 141,        // the FTP server refused; see NetKitGetLastError
  kNetKitErrFtpCommunication = 142,   // secure channel or control connection failure
  kNetKitErrBusy = 143,               // another operation runs on this component
  kNetKitErrLocalFileWrite = 144,     // the downloaded data could not be written
  kNetKitErrLocalFileRead = 145,      // the upload's local file cannot be read
  kNetKitErrNoRemoteFile = 146,       // upload without a remote file name
  kNetKitErrDataConnection = 147,     // the FTP data connection could not be set up
  kNetKitErrHttpProtocol = 151,       // HTTP status 400 or above, bad reply, too many redirects
  kNetKitErrHttpAddress = 152,        // the URL is malformed or empty
  kNetKitErrUrlScheme = 153,          // the URL's scheme is not http or https
  kNetKitErrSmtpProtocol = 161,       // the SMTP server refused; see NetKitGetLastError
  kNetKitErrSmtpCommunication = 162,  // secure channel or connection failure
  kNetKitErrNoMailServer = 163,
  kNetKitErrNoSender = 164,           // sender missing or not a plain address
  kNetKitErrNoRecipient = 165,        // no recipient, or one that is not a plain address
  kNetKitErrSmtpBusy = 166,
  kNetKitErrInterrupted = 301,        // aborted, or timed out
  kNetKitErrLocalFileOpen = 302,      // a local file cannot be opened or created
  kNetKitErrDataAccept = 311,         // active FTP: the server never opened the data connection
  kNetKitErrNotConnected = 1117,      // FTP operation before log on
  kNetKitErrConnectionDropped = 1120, // the server closed the connection
  kNetKitErrCallbackFailed = 10004,   // an event callback threw; the operation was ended
  kNetKitErrInvalidArgument = 10022,  // bad value, wrong property type, null component
  kNetKitErrNotSupported = 10045,     // unknown property or method number for the kind
  kNetKitErrNoMemory = 10055,
  kNetKitErrConnectionRefused = 10061,
  kNetKitErrHostNotFound = 11001
};

// Binding. The kit starts unbound: NetKitCreate returns null until NetKitBind succeeded. Binding
// fails when the environment variable QX_NETKIT_UNAVAILABLE is set to a non-empty value other
// than "0" (a stand-in for a missing kit). The transfer library starts with the first object a
// bound kit makes (it sets up TLS, megabytes a program that never transfers anything need not
// hold); when it cannot start, NetKitCreate returns null. Binds are counted; the last
// NetKitUnbind releases the transfer library. Returns 1 when bound.
int NetKitBind(void);
void NetKitUnbind(void);
int NetKitIsBound(void);

// Null when unbound, when the kind is unknown, when the transfer library cannot start or when
// memory runs out.
NetKitObject* NetKitCreate(int kind, NetKitEventCallback callback, void* context);
// Ends any connection the component keeps (an FTP session logs off) and frees it.
void NetKitDestroy(NetKitObject* object);

// Text properties take length bytes of value, or up to its terminating zero when length < 0.
int NetKitSetText(NetKitObject* object, int property, const char* value, int length);
int NetKitSetInt(NetKitObject* object, int property, long long value);

// Runs a method to its end on the calling thread. lengths may be null: then every argument is
// zero-terminated.
int NetKitDo(NetKitObject* object, int method, int argc, const char* const* argv,
             const int* lengths);

// Ends the running operation of the component, which then fails with kNetKitErrInterrupted. An
// abort that arrives while nothing runs ends the next operation, unless a reset or a log on comes
// first. Safe from any thread.
void NetKitAbort(NetKitObject* object);

// The last server reply of the component (FTP and SMTP: the reply lines; HTTP: the status
// line), or null when there is none. Valid until the next call on the component.
const char* NetKitGetLastError(NetKitObject* object);

// Installs the process-wide trace sink, or removes it with null.
void NetKitSetTrace(NetKitTraceCallback callback, void* context);

#ifdef __cplusplus
}
#endif
