/*
 * Exercises form posts and uploads against a local HTTP server and checks both the requests that
 * arrive and what is left in files, buffers and poster state. A test gives its HttpTestServer a
 * handler that builds the reply, points a poster at server.Url() and makes a blocking call. It
 * then reads the recorded requests back through server.Requests(). Expected failures are caught by
 * CodeOf and compared as numbers.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "NetTestSupport.h"
#include "base/container/GTable.h"
#include "base/error/GException.h"
#include "base/error/GNException.h"
#include "base/net/GWebPostSender.h"
#include "base/net/GWebPoster.h"
#include "platform/netkit/testing/HttpTestServer.h"
#include "platform/netkit/testing/LoopbackServer.h"

namespace {
using Pairs = std::vector<std::pair<std::string, std::string>>;

// The third value holds characters that mean something in a form body (& = % + and the space) and
// a two-byte UTF-8 letter. A missed escape would split the pair or change it, and the comparison
// with the parsed body would fail.
const Pairs kFields = {{"product", "Quarrix Server"}, {"version", "1.0"}, {"odd", "a&b=c %+/\xc3\xbc"}};

// GTable does not copy implicitly, so the fields are made in a holder of their own.
struct FieldTable {
  explicit FieldTable(const Pairs& pairs) {
    for (const auto& pair : pairs) table.Append(GNetFormField{Buf(pair.first), Buf(pair.second)});
  }
  // Lets a temporary FieldTable be passed straight to a setter. The temporary dies at the end of
  // that statement, before the post runs, so the reference is good only during the setter call.
  operator const GTable<GNetFormField>&() const { return table; }
  GTable<GNetFormField> table;
};

HttpResponse Reply(const std::string& body) {
  HttpResponse response;
  response.body = body;
  return response;
}

class WebPosterTest : public NetServicesTest {};
}  // namespace

TEST_F(WebPosterTest, FormPostDeliversTheFieldsAndTheReplyLandsInTheFile) {
  HttpTestServer server([](const HttpRequest&) { return Reply("version=2.0\nurl=http://example.test/\n"); });
  // The old text has 48 characters and the reply 37, so overwriting without truncating would leave
  // a visible tail.
  WriteFileBytes(mDir.File("answer.txt"), "an older and longer answer that must go entirely");
  // Read-only for everyone, so the post has to cope with an existing file that it may not write
  // to.
  chmod(mDir.File("answer.txt").c_str(), 0444);

  GWebPostSender sender;
  sender.SetURL(GString(server.Url("/check").c_str()));
  sender.SetFormFields(FieldTable(kFields));
  sender.PostFormToFile(Path("answer.txt"), nullptr);

  const auto requests = server.Requests();
  ASSERT_EQ(1u, requests.size());
  EXPECT_EQ("POST", requests[0].method);
  EXPECT_EQ("/check", requests[0].target);
  // Position 0 rather than equality, so that a parameter such as a charset may follow the type.
  EXPECT_EQ(0u, requests[0].Header("Content-Type").find("application/x-www-form-urlencoded"));
  EXPECT_EQ(kFields, ParseUrlEncoded(requests[0].body));
  EXPECT_EQ("version=2.0\nurl=http://example.test/\n", ReadFileBytes(mDir.File("answer.txt")));
  struct stat info;
  ASSERT_EQ(0, stat(mDir.File("answer.txt").c_str(), &info));
  // The owner may write again, so the 0444 mode of the old file has not been carried over to the
  // answer.
  EXPECT_NE(0u, info.st_mode & S_IWUSR);
}

TEST_F(WebPosterTest, AbortFromAnotherThreadEndsASlowPost) {
  HttpTestServer server([](const HttpRequest&) {
    HttpResponse response = Reply(std::string(10000, 'x'));
    response.pieceSize = 10;
    response.pauseMs = 20;  // twenty seconds for the whole body
    return response;
  });
  WriteFileBytes(mDir.File("answer.txt"), "previous answer");
  GWebPostSender sender;
  // Taken before the post starts, because the aborting thread needs the poster while this thread
  // is blocked in PostFormToFile.
  GWebPoster& poster = dynamic_cast<GWebPoster&>(sender.GetPoster());
  sender.SetURL(GString(server.Url("/slow").c_str()));
  RecordingProgress progress;
  std::thread aborter([&] {
    // Waits for the first progress value so that the abort meets a post under way. The wait is
    // bounded at 500 times 10 ms, so after about five seconds the abort comes anyway and the
    // thread can be joined.
    for (int i = 0; i < 500 && progress.Values().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    poster.Abort();
  });
  const auto start = std::chrono::steady_clock::now();
  const int code = CodeOf([&] { sender.PostFormToFile(Path("answer.txt"), &progress); });
  const auto elapsed = std::chrono::steady_clock::now() - start;
  aborter.join();

  EXPECT_EQ(10111016, code);
  EXPECT_EQ("The operation was canceled by the client", MessageOf(code));
  // Half of the twenty seconds the full body takes, so a post that ignored the abort could not
  // pass.
  EXPECT_LT(elapsed, std::chrono::seconds(10));
  EXPECT_EQ(GWebPoster::kAborted, poster.GetState());
  // A canceled post leaves the earlier file untouched; the part already received does not show up
  // in it.
  EXPECT_EQ("previous answer", ReadFileBytes(mDir.File("answer.txt")));
  // The targets are released: the progress stands at its end.
  EXPECT_EQ(100, progress.GetValue());
}

TEST_F(WebPosterTest, StalledServerTimesOut) {
  HttpTestServer server([](const HttpRequest&) {
    HttpResponse response;
    response.stall = true;
    return response;
  });
  GWebPoster poster;
  poster.SetURL(GString(server.Url("/stall").c_str()));
  poster.SetTimeout(1);
  GBuffer response;
  EXPECT_EQ(10111010, CodeOf([&] { poster.PostForm(response, nullptr); }));
  // The state tells what was last started, not how it ended: a timeout leaves it at kPosting, and
  // only Abort gives kAborted.
  EXPECT_EQ(GWebPoster::kPosting, poster.GetState());
}

TEST_F(WebPosterTest, AbortWhileIdleOnlyMarksThePoster) {
  HttpTestServer server([](const HttpRequest&) { return Reply("fine"); });
  GWebPoster poster;
  // An abort with nothing running does not carry over: the next PostForm succeeds and sets the
  // state back to kPosting.
  poster.Abort();
  EXPECT_EQ(GWebPoster::kAborted, poster.GetState());
  poster.SetURL(GString(server.Url("/").c_str()));
  GBuffer response;
  poster.PostForm(response, nullptr);
  EXPECT_EQ("fine", Bytes(response));
  EXPECT_EQ(GWebPoster::kPosting, poster.GetState());
}

TEST_F(WebPosterTest, PostFormReplacesTheResponseAndUploadAppends) {
  HttpTestServer server([](const HttpRequest& request) { return Reply("reply to " + request.target); });
  GWebPoster poster;
  poster.SetURL(GString(server.Url("/form").c_str()));
  GBuffer response = Buf("old content");
  poster.PostForm(response, nullptr);
  EXPECT_EQ("reply to /form", Bytes(response));

  const std::string pdf = BinaryBytes(200000);
  WriteFileBytes(mDir.File("r\xc3\xa9port.pdf"), pdf);
  GTable<GNetUploadFile> files;
  files.Append(GNetUploadFile{Buf("file"), Path("r\xc3\xa9port.pdf")});
  poster.SetUploadFiles(files);
  poster.SetUploadFields(FieldTable(Pairs{{"id", "42"}}));
  poster.SetURL(GString(server.Url("/upload").c_str()));
  RecordingProgress progress;
  // With a scale of 500 the last reported value must be 500, which tells a scaled end from a fixed
  // 100.
  progress.SetScale(500);
  poster.Upload(&response, &progress);
  // The first half is the form reply still in the buffer: PostForm dropped "old content", while
  // Upload added to what it found.
  EXPECT_EQ("reply to /formreply to /upload", Bytes(response));
  EXPECT_EQ(GWebPoster::kUploading, poster.GetState());
  const auto requests = server.Requests();
  ASSERT_EQ(2u, requests.size());
  const auto parts = ParseMultipart(requests[1]);
  // Files come before fields in the body, whatever the order of the setter calls, so parts[0] is
  // the file.
  ASSERT_EQ(2u, parts.size());
  EXPECT_NE(std::string::npos, parts[0].headers.find("name=\"file\"")) << parts[0].headers;
  EXPECT_EQ(pdf, parts[0].content);
  EXPECT_NE(std::string::npos, parts[1].headers.find("name=\"id\""));
  EXPECT_EQ("42", parts[1].content);
  ASSERT_FALSE(progress.Values().empty());
  EXPECT_EQ(500, progress.Values().back());

  // Cleared lists upload nothing.
  poster.ClearUploadLists();
  // Both the response buffer and the progress may be null.
  poster.Upload(nullptr, nullptr);
  EXPECT_TRUE(ParseMultipart(server.Requests()[2]).empty());
}

TEST_F(WebPosterTest, ProgressFollowsTheContentLength) {
  // Declared before the server because the handler refers to it; locals are destroyed in reverse
  // order, so it outlives the handler.
  std::string body(30000, 'y');
  HttpTestServer server([&](const HttpRequest& request) {
    HttpResponse response = Reply(body);
    // 30000 bytes in pieces of 3000 make ten pieces, enough for several values between start and
    // end.
    response.pieceSize = 3000;
    response.pauseMs = 5;
    response.withoutLength = request.target == "/nolength";
    return response;
  });
  GWebPoster poster;
  // The values reported while posting to the path, with the progress standing at 100 of 1000.
  auto valuesOf = [&](const std::string& path) {
    RecordingProgress progress;
    progress.SetScale(1000);
    progress.RaiseValue(100);
    poster.SetURL(GString(server.Url(path).c_str()));
    GBuffer response;
    poster.PostForm(response, &progress);
    EXPECT_EQ(body, Bytes(response));
    return progress.Values();
  };

  const std::vector<int> values = valuesOf("/length");
  ASSERT_GT(values.size(), 3u);
  EXPECT_EQ(100, values.front());
  // Leaves out the first and last values, which are the fixed ends 100 and 1000.
  for (size_t i = 1; i + 1 < values.size(); ++i) {
    EXPECT_GT(values[i], 100);
    EXPECT_LT(values[i], 1000);
  }
  EXPECT_EQ(1000, values.back());
  // Without a length the total stays huge: nothing moves until the end.
  EXPECT_EQ((std::vector<int>{100, 1000}), valuesOf("/nolength"));
}

TEST_F(WebPosterTest, FailuresThrowTheMappedCodes) {
  HttpTestServer server([](const HttpRequest&) {
    HttpResponse response = Reply("not here");
    response.status = 404;
    response.reason = "Not Found";
    return response;
  });
  GWebPoster poster;
  GBuffer response;
  // The rows fail at different stages: a 404 status, an empty URL, an unsupported scheme and a
  // port where nothing listens.
  const std::pair<std::string, int> rows[] = {
      {server.Url("/missing"), 10111145},
      {"", 10111021},
      {"ftp://127.0.0.1/x", 10111107},
      {"http://127.0.0.1:" + std::to_string(LoopbackServer::UnusedPort()) + "/", 10111088},
  };
  for (const auto& row : rows) {
    poster.SetURL(GString(row.first.c_str()));
    EXPECT_EQ(row.second, CodeOf([&] { poster.PostForm(response, nullptr); })) << row.first;
  }
  // The text "not here" of the 404 reply must not reach the caller's buffer.
  EXPECT_EQ("", Bytes(response));

  // A relative response file is refused before anything is sent.
  poster.SetURL(GString(server.Url("/").c_str()));
  const size_t before = server.Requests().size();
  EXPECT_EQ(40068, CodeOf([&] { poster.PostFormToFile(GPathName("answer.txt"), nullptr); }));
  EXPECT_EQ(before, server.Requests().size());
}
