#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "NetKitTestSupport.h"
#include "platform/netkit/testing/HttpTestServer.h"
#include "platform/netkit/testing/LoopbackServer.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

class NetKitWebTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(1, NetKitBind()); }
  void TearDown() override { NetKitUnbind(); }

  KitObject Make(int kind, EventLog& events) {
    return KitObject(NetKitCreate(kind, &EventLog::Callback, &events));
  }

  // A form with fields and a URL, as a poster sets one up after its reset.
  void PrepareForm(const KitObject& form, const std::string& url, const Fields& fields) {
    ASSERT_EQ(kNetKitOk, Do(form, kNetKitWebFormReset));
    for (const auto& field : fields) {
      ASSERT_EQ(kNetKitOk, Do(form, kNetKitWebFormAddVar, {field.first, field.second}));
    }
    ASSERT_EQ(kNetKitOk, NetKitSetInt(form.get(), kNetKitWebTimeout, 10));
    ASSERT_EQ(kNetKitOk, SetText(form, kNetKitWebURL, url));
  }

  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(mDir.Path())) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  TempFolder mDir;
};

std::string Concatenated(const std::vector<EventLog::Event>& transfers) {
  std::string data;
  for (const auto& event : transfers) {
    EXPECT_EQ(std::to_string(event.params.at(1).size()), event.params.at(2));
    data += event.params.at(1);
  }
  return data;
}

const Fields kFields = {{"product", "Quarrix Server"}, {"language", "enUS"},
                        {"odd", "a&b=c %+/\xc3\xbc"}};

}  // namespace

TEST_F(NetKitWebTest, FormPostDeliversFieldsAndTheReplyLandsInTheFile) {
  const std::string reply = BinaryBytes(100000);
  HttpTestServer server([&](const HttpRequest&) {
    HttpResponse response;
    response.headers = {{"X-Test", "yes"}};
    response.body = reply;
    return response;
  });
  EventLog events;
  KitObject form = Make(kNetKitWebForm, events);
  PrepareForm(form, server.Url("/scripts/livecheck.php"), kFields);
  ASSERT_EQ(kNetKitOk, NetKitSetInt(form.get(), kNetKitWebFormEncoding, 2));
  ASSERT_EQ(kNetKitOk, SetText(form, kNetKitWebLocalFile, mDir.File("CheckForUpdate.txt")));

  ASSERT_EQ(kNetKitOk, Do(form, kNetKitWebFormSubmit));

  const auto requests = server.Requests();
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("POST", requests[0].method);
  EXPECT_EQ("/scripts/livecheck.php", requests[0].target);
  EXPECT_EQ("application/x-www-form-urlencoded", requests[0].Header("Content-Type"));
  EXPECT_EQ(kFields, ParseUrlEncoded(requests[0].body));
  EXPECT_EQ(reply, ReadFileBytes(mDir.File("CheckForUpdate.txt")));
  EXPECT_EQ(std::vector<std::string>{"CheckForUpdate.txt"}, FolderEntries());

  bool sawLength = false;
  bool sawCustom = false;
  for (const auto& header : events.Of(kNetKitWebEventHeader)) {
    sawLength |= header.params == std::vector<std::string>{"Content-Length", "100000"};
    sawCustom |= header.params == std::vector<std::string>{"X-Test", "yes"};
  }
  EXPECT_TRUE(sawLength);
  EXPECT_TRUE(sawCustom);
  const auto transfers = events.Of(kNetKitWebEventTransfer);
  ASSERT_FALSE(transfers.empty());
  EXPECT_EQ("100000", transfers.back().params.at(0));
  EXPECT_EQ(reply, Concatenated(transfers));
  EXPECT_STREQ("HTTP/1.1 200 OK", NetKitGetLastError(form.get()));

  // A reset forgets the file: the next answer only comes in events.
  WriteFileBytes(mDir.File("CheckForUpdate.txt"), "kept");
  const size_t before = events.Of(kNetKitWebEventTransfer).size();
  PrepareForm(form, server.Url("/again"), {});
  ASSERT_EQ(kNetKitOk, Do(form, kNetKitWebFormSubmit));
  EXPECT_EQ("kept", ReadFileBytes(mDir.File("CheckForUpdate.txt")));
  EXPECT_GT(events.Of(kNetKitWebEventTransfer).size(), before);
}

TEST_F(NetKitWebTest, EncodingsPlaceTheFields) {
  HttpTestServer server([](const HttpRequest&) { return HttpResponse(); });
  EventLog events;
  const Fields fields = {{"a", "1"}, {"b", "x y"}};

  KitObject form = Make(kNetKitWebForm, events);
  PrepareForm(form, server.Url("/form?v=1"), fields);
  ASSERT_EQ(kNetKitOk, NetKitSetInt(form.get(), kNetKitWebFormEncoding, 0));
  ASSERT_EQ(kNetKitOk, Do(form, kNetKitWebFormSubmit));
  PrepareForm(form, server.Url("/form"), fields);
  ASSERT_EQ(kNetKitOk, NetKitSetInt(form.get(), kNetKitWebFormEncoding, 1));
  ASSERT_EQ(kNetKitOk, Do(form, kNetKitWebFormSubmit));
  // The plain HTTP kind asks with a GET by default.
  KitObject http = Make(kNetKitHttp, events);
  PrepareForm(http, server.Url("/page"), {});
  ASSERT_EQ(kNetKitOk, Do(http, kNetKitWebFormSubmit));

  const auto requests = server.Requests();
  ASSERT_EQ(3u, requests.size());
  EXPECT_EQ("GET", requests[0].method);
  EXPECT_EQ("/form?v=1&a=1&b=x%20y", requests[0].target);
  EXPECT_TRUE(requests[0].body.empty());

  EXPECT_EQ("POST", requests[1].method);
  EXPECT_EQ(0u, requests[1].Header("Content-Type").find("multipart/form-data"));
  const auto parts = ParseMultipart(requests[1]);
  ASSERT_EQ(2u, parts.size());
  EXPECT_NE(std::string::npos, parts[0].headers.find("name=\"a\""));
  EXPECT_EQ("1", parts[0].content);
  EXPECT_NE(std::string::npos, parts[1].headers.find("name=\"b\""));
  EXPECT_EQ("x y", parts[1].content);

  EXPECT_EQ("GET", requests[2].method);
  EXPECT_EQ("/page", requests[2].target);
}

TEST_F(NetKitWebTest, ErrorStatusLeavesAnOlderFileAlone) {
  HttpTestServer server([](const HttpRequest&) {
    HttpResponse response;
    response.status = 404;
    response.reason = "Not Found";
    response.body = "an error page";
    return response;
  });
  WriteFileBytes(mDir.File("reply.txt"), "previous answer");
  EventLog events;
  KitObject form = Make(kNetKitWebForm, events);
  PrepareForm(form, server.Url("/missing"), kFields);
  ASSERT_EQ(kNetKitOk, SetText(form, kNetKitWebLocalFile, mDir.File("reply.txt")));

  EXPECT_EQ(kNetKitErrHttpProtocol, Do(form, kNetKitWebFormSubmit));
  EXPECT_STREQ("HTTP/1.1 404 Not Found", NetKitGetLastError(form.get()));
  EXPECT_EQ("previous answer", ReadFileBytes(mDir.File("reply.txt")));
  EXPECT_EQ(std::vector<std::string>{"reply.txt"}, FolderEntries());
  EXPECT_TRUE(events.Of(kNetKitWebEventTransfer).empty());
}

TEST_F(NetKitWebTest, AbortFromAnotherThreadEndsASlowTransfer) {
  HttpTestServer server([](const HttpRequest&) {
    HttpResponse response;
    response.body = std::string(10000, 'x');
    response.pieceSize = 10;
    response.pauseMs = 20;  // twenty seconds for the whole body
    return response;
  });
  WriteFileBytes(mDir.File("reply.txt"), "previous answer");
  EventLog events;
  KitObject form = Make(kNetKitWebForm, events);
  PrepareForm(form, server.Url("/slow"), kFields);
  ASSERT_EQ(kNetKitOk, SetText(form, kNetKitWebLocalFile, mDir.File("reply.txt")));

  std::thread aborter([&] {
    for (int i = 0; i < 500 && events.Of(kNetKitWebEventTransfer).empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The abort method is the one call allowed while another runs.
    EXPECT_EQ(kNetKitOk, Do(form, kNetKitWebFormAbort));
  });
  const auto start = std::chrono::steady_clock::now();
  const int result = Do(form, kNetKitWebFormSubmit);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  aborter.join();

  EXPECT_EQ(kNetKitErrInterrupted, result);
  EXPECT_LT(elapsed, std::chrono::seconds(10));
  EXPECT_FALSE(events.Of(kNetKitWebEventTransfer).empty());
  EXPECT_EQ("previous answer", ReadFileBytes(mDir.File("reply.txt")));
  EXPECT_EQ(std::vector<std::string>{"reply.txt"}, FolderEntries());
}

TEST_F(NetKitWebTest, AbortWhileIdleEndsTheNextTransferUnlessReset) {
  HttpTestServer server([](const HttpRequest&) { return HttpResponse(); });
  EventLog events;
  KitObject upload = Make(kNetKitWebUpload, events);
  ASSERT_EQ(kNetKitOk, SetText(upload, kNetKitWebURL, server.Url("/up")));
  ASSERT_EQ(kNetKitOk, Do(upload, kNetKitWebUploadAbort));
  EXPECT_EQ(kNetKitErrInterrupted, Do(upload, kNetKitWebUploadUpload));
  EXPECT_TRUE(server.Requests().empty());
  // The abort was used up by the transfer it ended.
  EXPECT_EQ(kNetKitOk, Do(upload, kNetKitWebUploadUpload));

  ASSERT_EQ(kNetKitOk, Do(upload, kNetKitWebUploadAbort));
  ASSERT_EQ(kNetKitOk, Do(upload, kNetKitWebUploadReset));
  ASSERT_EQ(kNetKitOk, SetText(upload, kNetKitWebURL, server.Url("/up")));
  EXPECT_EQ(kNetKitOk, Do(upload, kNetKitWebUploadUpload));
  EXPECT_EQ(2u, server.Requests().size());
}

TEST_F(NetKitWebTest, StalledServerTimesOut) {
  HttpTestServer server([](const HttpRequest&) {
    HttpResponse response;
    response.stall = true;
    return response;
  });
  EventLog events;
  KitObject form = Make(kNetKitWebForm, events);
  PrepareForm(form, server.Url("/stall"), kFields);
  ASSERT_EQ(kNetKitOk, NetKitSetInt(form.get(), kNetKitWebTimeout, 1));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(kNetKitErrInterrupted, Do(form, kNetKitWebFormSubmit));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(NetKitWebTest, UploadSendsFilesAndFieldsInOrder) {
  HttpTestServer server([](const HttpRequest&) {
    HttpResponse response;
    response.body = "uploaded";
    return response;
  });
  const std::string pdf = BinaryBytes(300000);
  WriteFileBytes(mDir.File("report one.pdf"), pdf);
  WriteFileBytes(mDir.File("b.txt"), "second file\n");
  EventLog events;
  KitObject upload = Make(kNetKitWebUpload, events);
  ASSERT_EQ(kNetKitOk, Do(upload, kNetKitWebUploadReset));
  ASSERT_EQ(kNetKitOk, Do(upload, kNetKitWebUploadAddFile, {"file1", mDir.File("report one.pdf")}));
  ASSERT_EQ(kNetKitOk, Do(upload, kNetKitWebUploadAddFile, {"file2", mDir.File("b.txt")}));
  ASSERT_EQ(kNetKitOk, Do(upload, kNetKitWebUploadAddVar, {"id", "42"}));
  EXPECT_EQ(kNetKitErrLocalFileOpen, Do(upload, kNetKitWebUploadAddFile, {"f", mDir.File("none")}));
  EXPECT_EQ(kNetKitErrLocalFileOpen, Do(upload, kNetKitWebUploadAddFile, {"f", mDir.Path()}));
  ASSERT_EQ(kNetKitOk, SetText(upload, kNetKitWebURL, server.Url("/upload")));

  ASSERT_EQ(kNetKitOk, Do(upload, kNetKitWebUploadUpload));

  const auto requests = server.Requests();
  ASSERT_EQ(1u, requests.size());
  const auto parts = ParseMultipart(requests[0]);
  ASSERT_EQ(3u, parts.size());
  EXPECT_NE(std::string::npos, parts[0].headers.find("name=\"file1\"; filename=\"report one.pdf\""))
      << parts[0].headers;
  EXPECT_EQ(pdf, parts[0].content);
  EXPECT_NE(std::string::npos, parts[1].headers.find("filename=\"b.txt\""));
  EXPECT_EQ("second file\n", parts[1].content);
  EXPECT_NE(std::string::npos, parts[2].headers.find("name=\"id\""));
  EXPECT_EQ("42", parts[2].content);

  const auto progress = events.Of(kNetKitWebEventUploadProgress);
  ASSERT_FALSE(progress.empty());
  int last = -1;
  for (const auto& event : progress) {
    const int percent = std::stoi(event.params.at(0));
    EXPECT_GT(percent, last);
    last = percent;
  }
  EXPECT_EQ(100, last);
  EXPECT_EQ("uploaded", Concatenated(events.Of(kNetKitWebEventTransfer)));
}

TEST_F(NetKitWebTest, AddressesOutsideHttpAreRefused) {
  EventLog events;
  KitObject form = Make(kNetKitWebForm, events);
  const std::string closed = "http://127.0.0.1:" + std::to_string(LoopbackServer::UnusedPort()) + "/";
  struct Case {
    std::string url;
    int expected;
  } cases[] = {
      {"", kNetKitErrHttpAddress},
      {"http://127.0.0.1/\r\nX: y", kNetKitErrHttpAddress},
      {"file:///etc/passwd", kNetKitErrUrlScheme},
      {"ftp://127.0.0.1/file", kNetKitErrUrlScheme},
      {closed, kNetKitErrConnectionRefused},
  };
  for (const Case& c : cases) {
    PrepareForm(form, c.url, kFields);
    EXPECT_EQ(c.expected, Do(form, kNetKitWebFormSubmit)) << c.url;
  }
}

TEST_F(NetKitWebTest, CredentialsInTheAddressStayOutOfTheTrace) {
  HttpTestServer server([](const HttpRequest&) { return HttpResponse(); });
  TraceLog trace;
  EventLog events;
  KitObject form = Make(kNetKitWebForm, events);
  PrepareForm(form, "http://user:Url-Secret@127.0.0.1:" + std::to_string(server.Port()) + "/x",
              kFields);
  ASSERT_EQ(kNetKitOk, Do(form, kNetKitWebFormSubmit));
  ASSERT_EQ("Basic " + Base64Encode("user:Url-Secret"), server.Requests().at(0).Header("Authorization"));
  const std::string text = trace.Text();
  EXPECT_NE(std::string::npos, text.find("HTTP > Authorization: ****")) << text;
  EXPECT_EQ(std::string::npos, text.find("Url-Secret")) << text;
  EXPECT_EQ(std::string::npos, text.find(Base64Encode("user:Url-Secret"))) << text;
}

namespace {

struct Reentry {
  NetKitObject* form = nullptr;
  int nestedResult = -1;
  bool throwOnData = false;
  static int Callback(void* context, int event, int, const char* const*, const int*) {
    auto* self = static_cast<Reentry*>(context);
    if (event != kNetKitWebEventTransfer) return 0;
    if (self->nestedResult == -1) {
      self->nestedResult = NetKitDo(self->form, kNetKitWebFormReset, 0, nullptr, nullptr);
    }
    if (self->throwOnData) throw std::runtime_error("callback failure");
    return 0;
  }
};

}  // namespace

TEST_F(NetKitWebTest, CallbacksCannotReenterOrThrowThroughTheKit) {
  HttpTestServer server([](const HttpRequest&) {
    HttpResponse response;
    response.body = "answer";
    return response;
  });
  for (bool throwOnData : {false, true}) {
    Reentry reentry;
    reentry.throwOnData = throwOnData;
    KitObject form(NetKitCreate(kNetKitWebForm, &Reentry::Callback, &reentry));
    reentry.form = form.get();
    PrepareForm(form, server.Url("/x"), kFields);
    const int result = Do(form, kNetKitWebFormSubmit);
    EXPECT_EQ(kNetKitErrBusy, reentry.nestedResult);
    EXPECT_EQ(throwOnData ? kNetKitErrCallbackFailed : kNetKitOk, result);
    // The component stays usable.
    reentry.throwOnData = false;
    EXPECT_EQ(kNetKitOk, Do(form, kNetKitWebFormSubmit));
  }
}
