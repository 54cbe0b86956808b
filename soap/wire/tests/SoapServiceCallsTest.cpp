// One real call per service namespace: a generated proxy calls a generated service object on
// loopback, and the bytes on the wire are compared with the elements each operation defines
// (request members, "param-N" results, named results, records answered as themselves).
#include "soap/wire/testing/SoapLoopback.h"

#include "soap/schema/GQXCSoapNamespaces.h"

#include "GQXCSoapCleanerProxy.h"
#include "GQXCSoapCleanerService.h"
#include "GQXCSoapEngineProxy.h"
#include "GQXCSoapEngineService.h"
#include "GQXCSoapFolderInputMonitorProxy.h"
#include "GQXCSoapFolderInputMonitorService.h"
#include "GQXCSoapJobManagerProxy.h"
#include "GQXCSoapJobManagerService.h"
#include "GQXCSoapLibProcessMgrProxy.h"
#include "GQXCSoapLibProcessMgrService.h"
#include "GQXCSoapLibProcessSchedulerProxy.h"
#include "GQXCSoapLibProcessSchedulerService.h"
#include "GQXCSoapLibProcessorProxy.h"
#include "GQXCSoapLibProcessorService.h"
#include "GQXCSoapLoggerProxy.h"
#include "GQXCSoapLoggerService.h"
#include "GQXCSoapMonitorProxy.h"
#include "GQXCSoapMonitorService.h"
#include "GQXCSoapWatchdogProxy.h"
#include "GQXCSoapWatchdogService.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace GQXCSoap;

namespace {

// Every server namespace answers Ping the same way.
template <class Base>
class Pinging : public Base {
 public:
  // The answer travels through the reference; the return value only tells gSOAP that the operation
  // succeeded and that a response, not a fault, is to be written.
  int Ping(GQXCgSoapControlEnum& pong) override {
    pong = eGQXCgSoapControl_Pong;
    return SOAP_OK;
  }
};

// What one call leaves behind, seen from the client: the proxy's return code and the raw bytes in
// both directions. The sent bytes are a bare document, while the received ones start with the HTTP
// header.
struct Exchange {
  int error;
  std::string sent;
  std::string received;
};

// Serves the service object on loopback, lets the proxy make its call through a wire tap and
// stops the server again, so that the service's records are complete when this returns.
template <class Proxy, class Service, class Invoke>
Exchange Call(Service& service, Invoke invoke) {
  // The constructor binds, listens and starts the serving thread, so the port is ready before the
  // proxy makes its call. Each call gets a new server on a free port, while the service object and
  // its records carry over from one call to the next.
  SoapLoopbackServer<Service> server(service);
  Proxy proxy;
  // This installs the hook that leaves out the HTTP request header. Without it the tap would
  // record that header too, and no request would equal a plain envelope.
  GQXCSoapWireTransport::PrepareClient(&proxy, GQXCSoapWireTransport::Timeouts());
  SoapWireTap tap;
  tap.Attach(&proxy);
  // The string is kept in a variable because the proxy gets only a pointer into it, which has to
  // stay valid for the whole call.
  const std::string endpoint = server.Endpoint();
  const int error = invoke(proxy, endpoint.c_str());
  // The join has to come before the caller looks at the service: the overridden methods write
  // their records on the server's thread without a lock.
  server.Stop();
  return {error, tap.sent, tap.received};
}

// Compares whole documents, not fragments, so an additional, missing or reordered element fails
// the test. The request is compared with everything that was sent; for the response, the status
// line must stand at the very start and only the part after the HTTP header is compared. The
// checks do not abort, so a failed call still shows its bytes.
void ExpectExchange(const Exchange& exchange, const std::string& request, const std::string& response) {
  EXPECT_EQ(SOAP_OK, exchange.error);
  EXPECT_EQ(SoapEnvelope(request), exchange.sent);
  EXPECT_EQ(0u, exchange.received.find("HTTP/1.1 200 OK\r\n")) << exchange.received;
  EXPECT_EQ(SoapEnvelope(response), HttpBody(exchange.received));
}

// The proxy and the generated service base are named by the caller; Call then deduces the pinging
// subclass from the object. The prefix goes into the expected XML of both directions, so a pair
// that speaks another namespace fails here.
template <class Proxy, class Service>
void ExpectPong(const std::string& prefix) {
  Pinging<Service> service;
  // Starts with a value other than the expected one, so a call that never fills in the answer
  // cannot pass the last check.
  GQXCgSoapControlEnum pong = eGQXCgSoapControl_NoAnswer;
  const Exchange exchange =
      Call<Proxy>(service, [&](Proxy& proxy, const char* endpoint) { return proxy.Ping(endpoint, nullptr, pong); });
  // An enumeration value travels by name, with a hyphen where the C++ name has an underscore:
  // eGQXCgSoapControl_Pong becomes "eGQXCgSoapControl-Pong".
  ExpectExchange(
      exchange, "<" + prefix + ":Ping></" + prefix + ":Ping>",
      "<" + prefix + ":PingResponse><outPong>eGQXCgSoapControl-Pong</outPong></" + prefix + ":PingResponse>");
  EXPECT_EQ(eGQXCgSoapControl_Pong, pong) << prefix;
}

// Builds a noon date in the form of struct tm, where years count from 1900 and months from 0:
// Date(2008, 1, 2) gives year 108, month 0 and day 2. Nothing normalises the result, so the
// weekday and the day of the year stay 0, which is what DateXml writes.
tm Date(int year, int month, int day) {
  tm date{};
  date.tm_year = year - 1900;
  date.tm_mon = month - 1;
  date.tm_mday = day;
  date.tm_hour = 12;
  date.tm_isdst = -1;
  return date;
}

// The XML counterpart of Date and bound to it: the same arguments must give the same numbers, and
// the members must follow in the order of the record. For 2009, 3, 4 it writes day 4, month 2 and
// year 109. A change to the hour or the daylight flag has to be made in both functions.
std::string DateXml(const std::string& tag, int year, int month, int day) {
  return "<" + tag + "><tm-sec>0</tm-sec><tm-min>0</tm-min><tm-hour>12</tm-hour><tm-mday>" + std::to_string(day) +
         "</tm-mday><tm-mon>" + std::to_string(month - 1) + "</tm-mon><tm-year>" + std::to_string(year - 1900) +
         "</tm-year><tm-wday>0</tm-wday><tm-yday>0</tm-yday>"
         "<tm-isdst>-1</tm-isdst></" +
         tag + ">";
}

}  // namespace

// Nine servers with one exchange each, every one on a server of its own. The string is the XML
// prefix from the namespace table, so it has to match that table's spelling exactly, as in
// "GQXLog".
TEST(SoapServiceCallsTest, EveryServerNamespaceAnswersPing) {
  ExpectPong<CleanerProxy, CleanerService>("GQXCL");
  ExpectPong<EngineProxy, EngineService>("GQXE");
  ExpectPong<FolderInputMonitorProxy, FolderInputMonitorService>("GQXFIM");
  ExpectPong<JobManagerProxy, JobManagerService>("GQXJM");
  ExpectPong<LibProcessorProxy, LibProcessorService>("GQXLP");
  ExpectPong<LibProcessMgrProxy, LibProcessMgrService>("GQXLPM");
  ExpectPong<LibProcessSchedulerProxy, LibProcessSchedulerService>("GQXLPS");
  ExpectPong<LoggerProxy, LoggerService>("GQXLog");
  ExpectPong<WatchdogProxy, WatchdogService>("GQXW");
}

// The three dates have the same type, so the compiler would not notice if two of them changed
// places. Each therefore has its own year, month and day.
TEST(SoapServiceCallsTest, CleanerReceivesTheThreeDates) {
  class Cleaner : public CleanerService {
   public:
    int ChangeLastCheckDate(const tm& check, const tm& notification, const tm& first, int& result) override {
      // Keeping the years alone is enough to tell the arguments apart: 2008, 2009 and 2010 arrive
      // as 108, 109 and 110.
      mYears = {check.tm_year, notification.tm_year, first.tm_year};
      result = 0;
      return SOAP_OK;
    }
    std::vector<int> mYears;
  } cleaner;
  // The service answers 0, so the start value -1 shows whether the proxy really read the result
  // from the response. The other tests that check their result use the same start value.
  int result = -1;
  const Exchange exchange = Call<CleanerProxy>(cleaner, [&](CleanerProxy& proxy, const char* endpoint) {
    return proxy.ChangeLastCheckDate(endpoint, nullptr, Date(2008, 1, 2), Date(2009, 3, 4), Date(2010, 5, 6), result);
  });
  ExpectExchange(exchange,
                 "<GQXCL:ChangeLastCheckDate>" + DateXml("inLastCheck", 2008, 1, 2) +
                     DateXml("inLastNotification", 2009, 3, 4) + DateXml("inFirstAttempt", 2010, 5, 6) +
                     "</GQXCL:ChangeLastCheckDate>",
                 "<GQXCL:ChangeLastCheckDateResponse><param-16>0</param-16></GQXCL:ChangeLastCheckDateResponse>");
  EXPECT_EQ(0, result);
  EXPECT_EQ((std::vector<int>{108, 109, 110}), cleaner.mYears);
}

// Makes two calls on one service object. Each operation has its own record in the service, so the
// second call does not disturb what the first one left.
TEST(SoapServiceCallsTest, EngineReceivesHotFolderIdsAndDerivedDefinitions) {
  class Engine : public EngineService {
   public:
    int RemoveHotFolders(std::vector<std::string> ids, int& result) override {
      mRemoved = ids;
      result = 0;
      return SOAP_OK;
    }
    int AddHotFolders(std::vector<GQXCgSoapDataExtended> folders, int& result) override {
      // Name and path are joined with a bar so that one string shows both, and an unset path
      // remains visible: the first folder becomes "A|", the second "B|/out".
      for (const GQXCgSoapDataExtended& folder : folders)
        mAdded.push_back(folder.mName + "|" + folder.mSuccessOutputFolderPath);
      result = 0;
      return SOAP_OK;
    }
    std::vector<std::string> mRemoved;
    std::vector<std::string> mAdded;
  } engine;
  int result = -1;
  const Exchange removal = Call<EngineProxy>(engine, [&](EngineProxy& proxy, const char* endpoint) {
    // The empty second id is deliberate: it must not vanish from the list. It travels as an empty
    // element and comes back as an empty string, so the service still sees two entries.
    return proxy.RemoveHotFolders(endpoint, nullptr, {"hf1", ""}, result);
  });
  ExpectExchange(removal,
                 "<GQXE:RemoveHotFolders><inHotFolderIDs>hf1</inHotFolderIDs><inHotFolderIDs/></GQXE:RemoveHotFolders>",
                 "<GQXE:RemoveHotFoldersResponse><param-24>0</param-24></GQXE:RemoveHotFoldersResponse>");
  EXPECT_EQ((std::vector<std::string>{"hf1", ""}), engine.mRemoved);

  std::vector<GQXCgSoapDataExtended> folders(2);
  folders[0].mName = "A";
  folders[1].mName = "B";
  folders[1].mSuccessOutputFolderPath = "/out";
  const Exchange addition = Call<EngineProxy>(engine, [&](EngineProxy& proxy, const char* endpoint) {
    return proxy.AddHotFolders(endpoint, nullptr, folders, result);
  });
  // Only fragments are checked here, not the full text of the two records. Their content is
  // covered by what the service noted at the end.
  EXPECT_EQ(SOAP_OK, addition.error);
  // The type attribute names the record type of the item, and the member that follows must be the
  // first one written. This pins the start of the list's first element.
  EXPECT_NE(std::string::npos,
            addition.sent.find("<GQXE:AddHotFolders><inHotfolders xsi:type=\"GQXCgSoapDataExtended\">"
                               "<mVouchedPDFSettings>"));
  // The end tag directly followed by a new start tag proves that the items are repeated siblings
  // without a wrapper, and that the second one carries the type attribute as well.
  EXPECT_NE(std::string::npos, addition.sent.find("</inHotfolders><inHotfolders xsi:type=\"GQXCgSoapDataExtended\">"));
  EXPECT_EQ((std::vector<std::string>{"A|", "B|/out"}), engine.mAdded);
}

TEST(SoapServiceCallsTest, FolderInputMonitorReceivesJobFolders) {
  class FolderInputMonitor : public FolderInputMonitorService {
   public:
    int UpdateJobFolders(std::vector<GQXCgSoapJobFolderData> data, bool force, int& result) override {
      // The folders are copied, since the test reads them after the server has stopped and the
      // argument is gone.
      mFolders = data;
      mForce = force;
      result = 0;
      return SOAP_OK;
    }
    std::vector<GQXCgSoapJobFolderData> mFolders;
    bool mForce = false;
  } monitor;
  // The two flags that are not set here, for system calls and for empty subfolders, still appear
  // in the expected request as false: members are written even when they hold their default.
  GQXCgSoapJobFolderData folder;
  folder.mUID = "hf";
  folder.mPath = "/in";
  folder.mActive = true;
  folder.mSubFolderHandling = eGQXCNamingConventions_SubFolderHandling_KeepFolderStructure;
  folder.mCanProcess = true;
  int result = -1;
  const Exchange exchange =
      Call<FolderInputMonitorProxy>(monitor, [&](FolderInputMonitorProxy& proxy, const char* endpoint) {
        // The braces make a list of one record. The request shows it as a single inData element,
        // followed by the flag as an element beside it, not inside it.
        return proxy.UpdateJobFolders(endpoint, nullptr, {folder}, true, result);
      });
  ExpectExchange(exchange,
                 "<GQXFIM:UpdateJobFolders><inData><mUID>hf</mUID><mPath>/in</mPath><mActive>true</mActive>"
                 "<mSubFolderHandling>eGQXCNamingConventions-SubFolderHandling-KeepFolderStructure</mSubFolderHandling>"
                 "<mCanProcess>true</mCanProcess><mPreferOSCalls>false</mPreferOSCalls>"
                 "<mRemoveEmptySubFolders>false</mRemoveEmptySubFolders></inData>"
                 "<inForceChange>true</inForceChange></GQXFIM:UpdateJobFolders>",
                 "<GQXFIM:UpdateJobFoldersResponse><param-35>0</param-35></GQXFIM:UpdateJobFoldersResponse>");
  // This one has to abort the test: the next line reads the first folder and would run past the
  // end of an empty list.
  ASSERT_EQ(1u, monitor.mFolders.size());
  EXPECT_EQ("/in", monitor.mFolders[0].mPath);
  EXPECT_TRUE(monitor.mForce);
}

TEST(SoapServiceCallsTest, JobManagerRegistersAProgressView) {
  class JobManager : public JobManagerService {
   public:
    int RegisterJobProgressView(unsigned int fraction, unsigned int time, const std::string& instance,
                                int& result) override {
      // Both numbers are unsigned, so a swap would compile. With 10 and 1 the string reads
      // "10|1|m1" only if each arrived in its own place.
      mCall = std::to_string(fraction) + "|" + std::to_string(time) + "|" + instance;
      result = 0;
      return SOAP_OK;
    }
    std::string mCall;
  } jobManager;
  int result = -1;
  const Exchange exchange = Call<JobManagerProxy>(jobManager, [&](JobManagerProxy& proxy, const char* endpoint) {
    return proxy.RegisterJobProgressView(endpoint, nullptr, 10, 1, "m1", result);
  });
  ExpectExchange(
      exchange,
      "<GQXJM:RegisterJobProgressView><inUpdateFraction>10</inUpdateFraction><inUpdateTime>1</inUpdateTime>"
      "<inInstanceID>m1</inInstanceID></GQXJM:RegisterJobProgressView>",
      "<GQXJM:RegisterJobProgressViewResponse><param-40>0</param-40></GQXJM:RegisterJobProgressViewResponse>");
  EXPECT_EQ("10|1|m1", jobManager.mCall);
}

// Covers an operation that takes no arguments and answers under a named element, outStatus, and
// one that takes an id and answers with a numbered param element.
TEST(SoapServiceCallsTest, LibProcessorAnswersItsStatusAndTakesAborts) {
  class LibProcessor : public LibProcessorService {
   public:
    int ProcStatusRequest(GQXLCEnums_Status& status) override {
      status = eGQXLCEnums_Status_Processing;
      return SOAP_OK;
    }
    int AbortJob(unsigned int id, int& result) override {
      mAborted = id;
      result = 0;
      return SOAP_OK;
    }
    unsigned int mAborted = 0;
  } processor;
  // Any status other than Processing would do as a start value; it only has to differ from the
  // answer.
  GQXLCEnums_Status status = eGQXLCEnums_Status_BeginOfList;
  const Exchange exchange = Call<LibProcessorProxy>(processor, [&](LibProcessorProxy& proxy, const char* endpoint) {
    return proxy.ProcStatusRequest(endpoint, nullptr, status);
  });
  // An operation without arguments still sends its element, written as a start and an end tag. The
  // short form with a slash, as used for empty strings, would not match.
  ExpectExchange(exchange, "<GQXLP:ProcStatusRequest></GQXLP:ProcStatusRequest>",
                 "<GQXLP:ProcStatusRequestResponse><outStatus>eGQXLCEnums-Status-Processing</outStatus>"
                 "</GQXLP:ProcStatusRequestResponse>");
  EXPECT_EQ(eGQXLCEnums_Status_Processing, status);

  int result = -1;
  const Exchange abort = Call<LibProcessorProxy>(processor, [&](LibProcessorProxy& proxy, const char* endpoint) {
    // 4294967295 is the largest 32-bit unsigned number. If the id passed through a signed type on
    // its way, the request would read -1 instead.
    return proxy.AbortJob(endpoint, nullptr, 4294967295U, result);
  });
  ExpectExchange(abort, "<GQXLP:AbortJob><inID>4294967295</inID></GQXLP:AbortJob>",
                 "<GQXLP:AbortJobResponse><param-47>0</param-47></GQXLP:AbortJobResponse>");
  EXPECT_EQ(4294967295U, processor.mAborted);
}

// The first operation answers with a list inside a response element, the second with a record that
// takes the place of the response element.
TEST(SoapServiceCallsTest, LibProcessMgrAnswersProcessorsAndAJobStatusRecord) {
  class LibProcessMgr : public LibProcessMgrService {
   public:
    int GetFreeProcessorIDs(std::vector<std::string>& processors) override {
      processors = {"p1", "p2"};
      return SOAP_OK;
    }
    int GetJobStatus(unsigned int id, GQXCgSoapJobStatus& status) override {
      // The id from the request is put into the answer, so the 7 that comes back proves both
      // directions with a single value.
      status.mJobID = id;
      status.mJobName = "job.pdf";
      status.mStatus = eGQXCJobStatus_Status_ProcessingPage;
      // 0.25 has an exact binary form, so its text is short and the value read back can be
      // compared for equality.
      status.mProgress = 0.25;
      status.mStatusInfo.mProcessorID = "p1";
      return SOAP_OK;
    }
  } manager;
  std::vector<std::string> processors;
  const Exchange free = Call<LibProcessMgrProxy>(manager, [&](LibProcessMgrProxy& proxy, const char* endpoint) {
    return proxy.GetFreeProcessorIDs(endpoint, nullptr, processors);
  });
  // Each list item becomes an outProcessors element of its own, directly in the response and in
  // the order of the vector.
  ExpectExchange(
      free, "<GQXLPM:GetFreeProcessorIDs></GQXLPM:GetFreeProcessorIDs>",
      "<GQXLPM:GetFreeProcessorIDsResponse><outProcessors>p1</outProcessors><outProcessors>p2</outProcessors>"
      "</GQXLPM:GetFreeProcessorIDsResponse>");
  EXPECT_EQ((std::vector<std::string>{"p1", "p2"}), processors);

  // The job status answers as the record element itself, directly in the body.
  GQXCgSoapJobStatus status;
  const Exchange job = Call<LibProcessMgrProxy>(manager, [&](LibProcessMgrProxy& proxy, const char* endpoint) {
    return proxy.GetJobStatus(endpoint, nullptr, 7, status);
  });
  EXPECT_EQ(SOAP_OK, job.error);
  EXPECT_EQ(SoapEnvelope("<GQXLPM:GetJobStatus><inID>7</inID></GQXLPM:GetJobStatus>"), job.sent);
  const std::string body = HttpBody(job.received);
  // The fragment begins with the end of the Body start tag. That way it matches only if the record
  // follows immediately, without a GetJobStatusResponse element around it. Members the service did
  // not set, such as the page counts, are expected as 0.
  const std::string bodyStart =
      "encoding/\"><GQXCgSoapJobStatus><mJobID>7</mJobID><mJobName>job.pdf</mJobName>"
      "<mStatus>eGQXCJobStatus-Status-ProcessingPage</mStatus><mPage>0</mPage>"
      "<mTotalPages>0</mTotalPages><mProgress>0.25</mProgress><mStep>0</mStep>"
      "<mTotalSteps>0</mTotalSteps><mStatusInfo><mProcessIsSuccess>";
  EXPECT_NE(std::string::npos, body.find(bodyStart)) << body;
  // The matching end of the record: it must close directly before the Body does. The status info
  // members between the two fragments are left unchecked.
  EXPECT_NE(std::string::npos, body.find("<mProcessorID>p1</mProcessorID><mOriginalFileRemoved>false"
                                         "</mOriginalFileRemoved></mStatusInfo></GQXCgSoapJobStatus></SOAP-ENV:Body>"))
      << body;
  EXPECT_EQ(7u, status.mJobID);
  EXPECT_EQ(0.25, status.mProgress);
  EXPECT_EQ("p1", status.mStatusInfo.mProcessorID);
}

// A peer relays enumeration values it does not know, its own defaults included (a job status
// starts at -1): every reader must get the same signed number back, or the whole call is lost.
TEST(SoapServiceCallsTest, NegativeEnumerationValuesTravelWithTheirSign) {
  // Takes negative values in each way the calls offer: inside a record the client sends, as a
  // plain argument, and inside a record the service answers with. The numbers are kept as int, so
  // the checks do not depend on enumeration names.
  class LibProcessMgr : public LibProcessMgrService {
   public:
    int SetJobStatus(const GQXCgSoapJobStatus& status, const std::string&, int& result) override {
      mReceived = status;
      result = 0;
      return SOAP_OK;
    }
    int SetProcessorStatus(GQXLCEnums_Status status, const std::string&, int& result) override {
      mProcessorStatus = static_cast<int>(status);
      result = 0;
      return SOAP_OK;
    }
    int RequestSettingUpdate(const GQXCgSoapSetting& setting, int& result) override {
      mSetting = static_cast<int>(setting.mSetting);
      result = 0;
      return SOAP_OK;
    }
    int GetJobStatus(unsigned int, GQXCgSoapJobStatus& record) override {
      record = mAnswer;
      return SOAP_OK;
    }
    GQXCgSoapJobStatus mReceived;
    GQXCgSoapJobStatus mAnswer;
    int mProcessorStatus = 0;
    int mSetting = 0;
  };
  // The four enumerations of a job status take the value and its neighbours below.
  auto statusWith = [](int value) {
    // Each field gets its own number, so values that changed places are noticed. For -5 the fields
    // become -5, -6, -7 and -8. The casts are needed because none of these numbers comes from a
    // named constant.
    GQXCgSoapJobStatus status;
    status.mStatus = static_cast<GQXCJobStatus_Status>(value);
    status.mStatusInfo.mProcessIsSuccess = static_cast<GQXCTriState>(value - 1);
    status.mStatusInfo.mProgressStep = static_cast<GQXCJobStatusInfo_ProgressStep>(value - 2);
    status.mStatusInfo.mPreflightStatus = static_cast<GQXCJobStatusInfo_DocumentState>(value - 3);
    return status;
  };
  // The order of the fields must stay the same as in statusWith and in the expected list, since
  // the vectors are compared position by position.
  auto numbers = [](const GQXCgSoapJobStatus& status) {
    return std::vector<int>{static_cast<int>(status.mStatus), static_cast<int>(status.mStatusInfo.mProcessIsSuccess),
                            static_cast<int>(status.mStatusInfo.mProgressStep),
                            static_cast<int>(status.mStatusInfo.mPreflightStatus)};
  };
  // The last value is chosen for the subtraction: -2147483644 minus 3 is -2147483647, which still
  // fits a 32-bit int. A start value lower by two or more would overflow.
  for (const int value : {-1, -5, -2147483644}) {
    // Adds the current value to each failure message, which would otherwise not tell which round
    // failed.
    SCOPED_TRACE(value);
    const std::vector<int> expected = {value, value - 1, value - 2, value - 3};
    // A new service for every round, so a number left from the previous round cannot satisfy a
    // check. The answer is filled in before the first server thread starts.
    LibProcessMgr manager;
    manager.mAnswer = statusWith(value);
    int result = -1;
    const Exchange sent = Call<LibProcessMgrProxy>(manager, [&](LibProcessMgrProxy& proxy, const char* endpoint) {
      return proxy.SetJobStatus(endpoint, nullptr, statusWith(value), "p1", result);
    });
    EXPECT_EQ(SOAP_OK, sent.error);
    // A value without a name is written as a decimal number, sign included, where a known one
    // would appear as its name.
    EXPECT_NE(std::string::npos, sent.sent.find("<mStatus>" + std::to_string(value) + "</mStatus>"));
    EXPECT_EQ(expected, numbers(manager.mReceived));

    GQXCgSoapJobStatus answered;
    const Exchange asked = Call<LibProcessMgrProxy>(manager, [&](LibProcessMgrProxy& proxy, const char* endpoint) {
      return proxy.GetJobStatus(endpoint, nullptr, 1, answered);
    });
    EXPECT_EQ(SOAP_OK, asked.error);
    // Looks for the lowest of the four numbers, the one nearest to the limit of the type. In the
    // first round this is -4.
    EXPECT_NE(std::string::npos,
              asked.received.find("<mPreflightStatus>" + std::to_string(value - 3) + "</mPreflightStatus>"));
    // Checks the client's reading of the record, whereas the earlier comparison checked the
    // service's reading.
    EXPECT_EQ(expected, numbers(answered));

    const Exchange processor = Call<LibProcessMgrProxy>(manager, [&](LibProcessMgrProxy& proxy, const char* endpoint) {
      // Here the enumeration is an argument of its own and not a member of a record.
      return proxy.SetProcessorStatus(endpoint, nullptr, static_cast<GQXLCEnums_Status>(value), "p1", result);
    });
    EXPECT_EQ(SOAP_OK, processor.error);
    EXPECT_EQ(value, manager.mProcessorStatus);

    GQXCgSoapSetting setting;
    // A record with a single enumeration member that this test sets; the service keeps just that
    // number.
    setting.mSetting = static_cast<GQXCSetting_Setting>(value);
    const Exchange request = Call<LibProcessMgrProxy>(manager, [&](LibProcessMgrProxy& proxy, const char* endpoint) {
      return proxy.RequestSettingUpdate(endpoint, nullptr, setting, result);
    });
    EXPECT_EQ(SOAP_OK, request.error);
    EXPECT_EQ(value, manager.mSetting);
  }
}

// The count is signed on the wire and in the service: -1 must arrive as -1 and not as a large
// positive number or as a refused request.
TEST(SoapServiceCallsTest, LibProcessSchedulerTakesAnySlotCount) {
  class LibProcessScheduler : public LibProcessSchedulerService {
   public:
    int SetFreeSlotCount(int slots, int& result) override {
      mSlots = slots;
      result = 0;
      return SOAP_OK;
    }
    int mSlots = 0;
  } scheduler;
  int result = -1;
  const Exchange exchange =
      Call<LibProcessSchedulerProxy>(scheduler, [&](LibProcessSchedulerProxy& proxy, const char* endpoint) {
        return proxy.SetFreeSlotCount(endpoint, nullptr, -1, result);
      });
  ExpectExchange(exchange, "<GQXLPS:SetFreeSlotCount><inNbFreeSlots>-1</inNbFreeSlots></GQXLPS:SetFreeSlotCount>",
                 "<GQXLPS:SetFreeSlotCountResponse><param-64>0</param-64></GQXLPS:SetFreeSlotCountResponse>");
  EXPECT_EQ(-1, scheduler.mSlots);
}

TEST(SoapServiceCallsTest, LoggerAnswersASubscriptionRecordAndTakes64BitIds) {
  class Logger : public LoggerService {
   public:
    // The answer is a record, so it stands in the body under its own name, without a
    // SubscribeResponse element around it.
    int Subscribe(const std::string& instance, GQXLoggSoapSubscribe& answer) override {
      mSubscriber = instance;
      answer.mSuccess = eGQXCSubscribe_OK;
      answer.mTotalNumberOfLogs = 42;
      return SOAP_OK;
    }
    int RemoveLog(std::vector<LONG64> ids, int& result) override {
      mRemoved = ids;
      result = 0;
      return SOAP_OK;
    }
    std::string mSubscriber;
    std::vector<LONG64> mRemoved;
  } logger;
  // Filled by the proxy from the response. The check on 42 below therefore covers the client's
  // parsing, while the text comparison covers what the service wrote.
  GQXLoggSoapSubscribe answer;
  const Exchange exchange = Call<LoggerProxy>(logger, [&](LoggerProxy& proxy, const char* endpoint) {
    return proxy.Subscribe(endpoint, nullptr, "m1", answer);
  });
  ExpectExchange(exchange, "<GQXLog:Subscribe><inInstanceID>m1</inInstanceID></GQXLog:Subscribe>",
                 "<GQXLoggSoapSubscribe><mSuccess>eGQXCSubscribe-OK</mSuccess>"
                 "<mTotalNumberOfLogs>42</mTotalNumberOfLogs></GQXLoggSoapSubscribe>");
  EXPECT_EQ("m1", logger.mSubscriber);
  EXPECT_EQ(42, answer.mTotalNumberOfLogs);

  int result = -1;
  const Exchange removal = Call<LoggerProxy>(logger, [&](LoggerProxy& proxy, const char* endpoint) {
    // 4294967296 is 2 to the power of 32, the first number that needs more than 32 bits; cut to 32
    // bits it would become 0. The -1 checks that the sign survives in the wide type too.
    return proxy.RemoveLog(endpoint, nullptr, {4294967296LL, -1}, result);
  });
  ExpectExchange(removal,
                 "<GQXLog:RemoveLog><inToRemove>4294967296</inToRemove><inToRemove>-1</inToRemove></GQXLog:RemoveLog>",
                 "<GQXLog:RemoveLogResponse><param-72>0</param-72></GQXLog:RemoveLogResponse>");
  EXPECT_EQ((std::vector<LONG64>{4294967296LL, -1}), logger.mRemoved);
}

// The first call mixes two enumerations with a list of numbers, the second sends key and value
// pairs whose value is a whole record.
TEST(SoapServiceCallsTest, MonitorReceivesTheWatchdogStatusAndHotFolders) {
  class Monitor : public MonitorService {
   public:
    int UpdateWatchdogStatus(GQXCWatchdogEnums_WatchdogStatus status, GQXCWatchdogEnums_TypeProcesses type,
                             std::vector<int> ids, int& result) override {
      mStatus = status;
      mType = type;
      mIds = ids;
      result = 0;
      return SOAP_OK;
    }
    int UpdateHotFolders(std::vector<GQXCgSoapDataExtendedDictEntry> entries, int& result) override {
      // Key and name are joined into one string, so a value that ended up under another key would
      // show.
      for (const GQXCgSoapDataExtendedDictEntry& entry : entries)
        mFolders.push_back(entry.mKey + "|" + entry.mValue.mName);
      result = 0;
      return SOAP_OK;
    }
    // The start values differ from those the test sends. Without that, a service that was never
    // called could pass the comparisons.
    GQXCWatchdogEnums_WatchdogStatus mStatus = eGQXCWatchdogEnums_WatchdogStatus_Starting;
    GQXCWatchdogEnums_TypeProcesses mType = eGQXCWatchdogEnums_TypeProcesses_ProcessesInError;
    std::vector<int> mIds;
    std::vector<std::string> mFolders;
  } monitor;
  int result = -1;
  const Exchange exchange = Call<MonitorProxy>(monitor, [&](MonitorProxy& proxy, const char* endpoint) {
    // The two ids differ only in the last digit, so the comparison also covers their order. Each
    // one becomes an element of its own after the two enumerations.
    return proxy.UpdateWatchdogStatus(endpoint, nullptr, eGQXCWatchdogEnums_WatchdogStatus_Running,
                                      eGQXCWatchdogEnums_TypeProcesses_ProcessesWaitingFor, {40700001, 40700002},
                                      result);
  });
  ExpectExchange(
      exchange,
      "<GQXMU:UpdateWatchdogStatus><inWatchDogStatus>eGQXCWatchdogEnums-WatchdogStatus-Running</inWatchDogStatus>"
      "<inTypeProcesses>eGQXCWatchdogEnums-TypeProcesses-ProcessesWaitingFor</inTypeProcesses>"
      "<inProcessNameStringIDs>40700001</inProcessNameStringIDs>"
      "<inProcessNameStringIDs>40700002</inProcessNameStringIDs></GQXMU:UpdateWatchdogStatus>",
      "<GQXMU:UpdateWatchdogStatusResponse><param-100>0</param-100></GQXMU:UpdateWatchdogStatusResponse>");
  EXPECT_EQ(eGQXCWatchdogEnums_WatchdogStatus_Running, monitor.mStatus);
  EXPECT_EQ(eGQXCWatchdogEnums_TypeProcesses_ProcessesWaitingFor, monitor.mType);
  EXPECT_EQ((std::vector<int>{40700001, 40700002}), monitor.mIds);

  std::vector<GQXCgSoapDataExtendedDictEntry> entries(1);
  entries[0].mKey = "hf";
  entries[0].mValue.mName = "Hot folder";
  const Exchange update = Call<MonitorProxy>(monitor, [&](MonitorProxy& proxy, const char* endpoint) {
    return proxy.UpdateHotFolders(endpoint, nullptr, entries, result);
  });
  EXPECT_EQ(SOAP_OK, update.error);
  // The key comes first and is plain text, while the value carries the type attribute, as the hot
  // folder records of the engine do.
  EXPECT_NE(std::string::npos,
            update.sent.find("<inHotFoldersToUpdate><mKey>hf</mKey><mValue xsi:type=\"GQXCgSoapDataExtended\">"));
  EXPECT_EQ((std::vector<std::string>{"hf|Hot folder"}), monitor.mFolders);
}

// Three kinds of answer from one service object: a record for a request with arguments, a record
// for a request without any, and a plain numbered result.
TEST(SoapServiceCallsTest, WatchdogAnswersLocatorRecordsAndVoidResults) {
  class Watchdog : public WatchdogService {
   public:
    int GetConnectLocation(const std::string& service, const std::string& instance,
                           GQXWgSoapGetConnectLocation& location) override {
      // The test passes an empty instance, so the expected string is "Engine|": the argument
      // arrives as an empty string, and the service is still called.
      mAsked = service + "|" + instance;
      location.mIPAddress = "127.0.0.1";
      // 50000 lies above 32767, so a port squeezed into a signed 16-bit number would come back
      // wrong.
      location.mPortNumber = 50000;
      return SOAP_OK;
    }
    int GetVersionInfo(GQXgSoapVersionInfo& version) override {
      version.mMajor = 8;
      version.mMinor = 6;
      return SOAP_OK;
    }
    int Quit(bool remove, int& result) override {
      // Three states in one number: 0 means the operation never ran, 1 that it ran with false and
      // 2 that it ran with true. A plain bool could not tell the first two apart.
      mQuit = remove ? 2 : 1;
      result = 0;
      return SOAP_OK;
    }
    std::string mAsked;
    int mQuit = 0;
  } watchdog;
  GQXWgSoapGetConnectLocation location;
  const Exchange exchange = Call<WatchdogProxy>(watchdog, [&](WatchdogProxy& proxy, const char* endpoint) {
    return proxy.GetConnectLocation(endpoint, nullptr, "Engine", "", location);
  });
  ExpectExchange(
      exchange,
      "<GQXW:GetConnectLocation><inServiceName>Engine</inServiceName><inInstanceID/></GQXW:GetConnectLocation>",
      "<GQXWgSoapGetConnectLocation><mIPAddress>127.0.0.1</mIPAddress><mPortNumber>50000</mPortNumber>"
      "</GQXWgSoapGetConnectLocation>");
  EXPECT_EQ("Engine|", watchdog.mAsked);
  EXPECT_EQ("127.0.0.1", location.mIPAddress);
  EXPECT_EQ(50000, location.mPortNumber);

  GQXgSoapVersionInfo version;
  const Exchange versionExchange = Call<WatchdogProxy>(watchdog, [&](WatchdogProxy& proxy, const char* endpoint) {
    return proxy.GetVersionInfo(endpoint, nullptr, version);
  });
  // The record has only two members, so the full text can be compared; the major number must come
  // before the minor one.
  ExpectExchange(versionExchange, "<GQXW:GetVersionInfo></GQXW:GetVersionInfo>",
                 "<GQXgSoapVersionInfo><mMajor>8</mMajor><mMinor>6</mMinor></GQXgSoapVersionInfo>");
  EXPECT_EQ(8, version.mMajor);
  EXPECT_EQ(6, version.mMinor);

  int result = -1;
  const Exchange quit = Call<WatchdogProxy>(watchdog, [&](WatchdogProxy& proxy, const char* endpoint) {
    return proxy.Quit(endpoint, nullptr, true, result);
  });
  ExpectExchange(quit, "<GQXW:Quit><inRemoveFromLoginItems>true</inRemoveFromLoginItems></GQXW:Quit>",
                 "<GQXW:QuitResponse><param-103>0</param-103></GQXW:QuitResponse>");
  EXPECT_EQ(2, watchdog.mQuit);
  EXPECT_EQ(0, result);
}

// Pins the namespace table entry by entry. The envelope builder reads the same table, so a wrong
// address in it would go unnoticed in the other tests, where both sides would change together.
TEST(SoapServiceCallsTest, EveryContextRunsWithTheOneNamespaceTable) {
  // The order counts, since entries are compared by position: first the four standard SOAP and
  // schema namespaces, then the ten of the services.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"SOAP-ENV", "http://schemas.xmlsoap.org/soap/envelope/"},
      {"SOAP-ENC", "http://schemas.xmlsoap.org/soap/encoding/"},
      {"xsi", "http://www.w3.org/2001/XMLSchema-instance"},
      {"xsd", "http://www.w3.org/2001/XMLSchema"},
      {"GQXCL", "http://quarrix.com/soap/GQXCL"},
      {"GQXE", "http://quarrix.com/soap/GQXE"},
      {"GQXFIM", "http://quarrix.com/soap/GQXFIM"},
      {"GQXJM", "http://quarrix.com/soap/GQXJM"},
      {"GQXLP", "http://quarrix.com/soap/GQXLP"},
      {"GQXLPM", "http://quarrix.com/soap/GQXLPM"},
      {"GQXLPS", "http://quarrix.com/soap/GQXLPS"},
      {"GQXLog", "http://quarrix.com/soap/GQXLog"},
      {"GQXMU", "http://quarrix.com/soap/GQXMU"},
      {"GQXW", "http://quarrix.com/soap/GQXW"},
  };
  const Namespace* table = GQXCSoapNamespaces();
  for (size_t i = 0; i < expected.size(); ++i) {
    // Stops at a table that ends too early. The lines below would otherwise compare strings with a
    // null pointer.
    ASSERT_NE(nullptr, table[i].id);
    EXPECT_EQ(expected[i].first, table[i].id);
    EXPECT_EQ(expected[i].second, table[i].ns);
    // Only the first four entries, the standard ones, have a pattern in the third column, with
    // which gSOAP accepts other spellings of a namespace on input. The service namespaces must
    // have none.
    EXPECT_EQ(i < 4, table[i].in != nullptr) << table[i].id;
  }
  // The entry after the last expected one has to be the end mark, so an additional namespace fails
  // here.
  EXPECT_EQ(nullptr, table[expected.size()].id);

  // The table each generated class installs by itself carries the same entries.
  auto sameTable = [&](const soap& context) {
    // Runs one step past the last entry, to index 14, so that the end mark is compared as well and
    // a longer table is noticed.
    for (size_t i = 0; i <= expected.size(); ++i) {
      const Namespace& own = context.namespaces[i];
      // If only one of the tables ends here, they differ. Returning at once also keeps the loop
      // from reading past the end of a shorter table: one with 13 entries stops at index 13.
      if ((own.id == nullptr) != (table[i].id == nullptr)) return false;
      // At the shared end mark both ids are null, so the strings must not be touched there.
      if (own.id && (std::strcmp(own.id, table[i].id) || std::strcmp(own.ns, table[i].ns))) return false;
    }
    return true;
  };
  // The objects are fresh and did not go through the prepare calls, which would install the shared
  // table and make the comparison meaningless. Each temporary lives until its line is done, long
  // enough for the check.
  EXPECT_TRUE(sameTable(CleanerProxy()) && sameTable(CleanerService()));
  EXPECT_TRUE(sameTable(EngineProxy()) && sameTable(EngineService()));
  EXPECT_TRUE(sameTable(FolderInputMonitorProxy()) && sameTable(FolderInputMonitorService()));
  EXPECT_TRUE(sameTable(JobManagerProxy()) && sameTable(JobManagerService()));
  EXPECT_TRUE(sameTable(LibProcessorProxy()) && sameTable(LibProcessorService()));
  EXPECT_TRUE(sameTable(LibProcessMgrProxy()) && sameTable(LibProcessMgrService()));
  EXPECT_TRUE(sameTable(LibProcessSchedulerProxy()) && sameTable(LibProcessSchedulerService()));
  EXPECT_TRUE(sameTable(LoggerProxy()) && sameTable(LoggerService()));
  EXPECT_TRUE(sameTable(MonitorProxy()) && sameTable(MonitorService()));
  EXPECT_TRUE(sameTable(WatchdogProxy()) && sameTable(WatchdogService()));
}
