// Method requests keep copies of their arguments, run once, and are deleted by whoever owns them.
#include <gtest/gtest.h>

#include <memory>

#include "FrameTestSupport.h"
#include "base/container/GTable.h"
#include "soap/frame/GQXCBoundRequest.h"
#include "soap/frame/GQXCFunctionRequest.h"
#include "soap/frame/GQXCLogRequest.h"
#include "soap/frame/GQXCMethodRequestList.h"

namespace {

struct Record {
  GString name;
  int value = 0;
  bool operator==(const Record& other) const { return name == other.name && value == other.value; }
};

// Global because TakeText and TakeRecords are free functions with no object to record into. It
// outlives a test, so a test that reads it clears it first.
std::vector<std::string> gCalls;

void TakeText(const GString& text) { gCalls.push_back("text " + Utf8(text)); }
// Folds the whole table into one string, so one comparison covers count, order and content: one
// record a with value 1 and a true flag gives "records a=1 true", while an emptied table would
// give "records true".
void TakeRecords(const GTable<Record>& records, bool flag) {
  std::string call = "records";
  for (const Record& record : records) call += " " + Utf8(record.name) + "=" + std::to_string(record.value);
  gCalls.push_back(call + (flag ? " true" : " false"));
}

class Target {
 public:
  void Plain() { calls.push_back("plain"); }
  void Flag(bool flag) { calls.push_back(flag ? "flag on" : "flag off"); }
  // Records the size of the list it is handed at the time of the call, which shows whether the
  // request passes its own copy or the caller's list.
  int Three(int a, int b, const GTable<int>& list) {
    calls.push_back(std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(list.Count()));
    return a + b;
  }
  std::vector<std::string> calls;
};
}  // namespace

TEST(MethodRequestTest, FunctionRequestsRunWithCopiesMadeAtConstruction) {
  gCalls.clear();
  // Both pointers live outside the block below, so the requests outlive the source string and the
  // table they were made from.
  GQXCOwnedPtr text;
  GQXCOwnedPtr records;
  {
    GString source("before");
    GTable<Record> table;
    table.Append(Record{GString("a"), 1});
    text = MakeFunctionRequest(&TakeText, source);
    records = MakeFunctionRequest(&TakeRecords, table, true);
    // The originals change and then go out of scope before either request runs. A request that had
    // kept a reference would not report "text before" and "a=1".
    source = GString("after");
    table.RemoveAll();
  }
  ASSERT_TRUE(text.Owns());
  text->Run();
  records->Run();
  EXPECT_EQ((std::vector<std::string>{"text before", "records a=1 true"}), gCalls);
}

TEST(MethodRequestTest, BoundRequestsCallTheMemberWithZeroToThreeArguments) {
  Target target;
  GTable<int> list;
  list.Append(7);
  list.Append(8);
  GQXCOwnedPtr plain = MakeMemberCallRequest(&target, &Target::Plain);
  GQXCOwnedPtr flag = MakeMemberCallRequestWithArgument(&target, &Target::Flag, true);
  GQXCOwnedPtr three = MakeMemberCallRequestWithArgument(&target, &Target::Three, 1, 2, list);
  // Emptied before the run: the last number in "1,2,2" can then come only from a copy, as the
  // caller's list would now give "1,2,0".
  list.RemoveAll();
  plain->Run();
  flag->Run();
  three->Run();
  EXPECT_EQ((std::vector<std::string>{"plain", "flag on", "1,2,2"}), target.calls);
}

TEST(MethodRequestTest, EveryRequestIsNamedWithPriorityZero) {
  Target target;
  GQXCOwnedPtr bound = MakeMemberCallRequest(&target, &Target::Plain);
  GQXCLogRequest log;
  GQXCMethodRequestList list;
  // The casts give all three pointers one type, which a braced list in a range for needs. The loop
  // only borrows them: bound still owns its request, and the other two live on the stack.
  for (const GQXCMethodRequest* request :
       {bound.Get(), static_cast<GQXCMethodRequest*>(&log), static_cast<GQXCMethodRequest*>(&list)})
    EXPECT_EQ("GQXCMethodRequest with priority 0", Utf8(request->GetName()));
}

TEST(MethodRequestTest, OwnedPtrDeletesOnlyWhatItStillOwns) {
  std::vector<std::string> log;
  std::unique_ptr<GQXCMethodRequest> handedOver;
  {
    GQXCOwnedPtr kept(new LoggedRequest(log, "kept"));
    GQXCOwnedPtr given(new LoggedRequest(log, "given"));
    // Release gives the request up without deleting it, so at the end of the block only "kept" is
    // deleted. handedOver is declared outside the block to keep "given" alive past it.
    handedOver.reset(given.Release());
    EXPECT_FALSE(given.Owns());
  }
  EXPECT_EQ((std::vector<std::string>{"delete kept"}), log);
  handedOver.reset();
  EXPECT_EQ((std::vector<std::string>{"delete kept", "delete given"}), log);
  GQXCOwnedPtr empty;
  EXPECT_FALSE(empty.Owns());
  EXPECT_EQ(nullptr, empty.Get());
}

TEST(MethodRequestTest, ListRunsInOrderStopsAtTheFirstRaiseAndDeletesLastToFirst) {
  std::vector<std::string> log;
  {
    GQXCMethodRequestList list;
    list.Append(new LoggedRequest(log, "open"));
    GQXCOwnedPtr call(new LoggedRequest(log, "call", true));
    // Appending an owning pointer moves the request into the list and leaves the pointer empty, so
    // the request is deleted once, by the list.
    list.Append(call);
    EXPECT_FALSE(call.Owns());
    list.Append(new LoggedRequest(log, "close"));
    GQXCOwnedPtr empty;
    // An empty pointer adds no entry, so the count stays at 3.
    list.Append(empty);
    EXPECT_EQ(3, list.Count());
    // The raise from "call" leaves Run at once: "close" is never run, yet it is still deleted with
    // the list.
    EXPECT_THROW(list.Run(), GException);
  }
  EXPECT_EQ((std::vector<std::string>{"run open", "run call", "delete close", "delete call", "delete open"}), log);
}

TEST(MethodRequestTest, LogRequestWritesTheUtcDateAndItsTextAtItsLevel) {
  DebugRecorder recorder(3);
  GQXCDebugOutput::SetMessageLevel(2);
  GQXCLogRequest current;
  current << "<< Tool::Call -- call >>"
          << "\n";
  current.Run();
  GQXCLogRequest quiet(5);
  quiet << "hidden\n";
  quiet.Run();
  // Running a request with a level of its own must leave the global message level as it was, here
  // 2, after the level 5 run and after the level 0 run alike.
  EXPECT_EQ(2, GQXCDebugOutput::GetMessageLevel());
  GQXCLogRequest loud(0);
  loud << "shown " << 3 << "\n";
  loud.Run();
  EXPECT_EQ(2, GQXCDebugOutput::GetMessageLevel());

  const std::vector<std::string> lines = recorder.Lines();
  ASSERT_EQ(2u, lines.size());
  // "D:" and fourteen digits of the moment in UTC, then "Z".
  for (const std::string& line : lines) {
    // The prefix takes 20 characters: 2 for "D:", 14 digits and 4 for "Z - ". The check guards the
    // substr calls, which throw when they start past the end, and demands some text after the
    // prefix.
    ASSERT_GT(line.size(), 20u);
    EXPECT_EQ("D:", line.substr(0, 2));
    EXPECT_EQ(std::string::npos, line.substr(2, 14).find_first_not_of("0123456789")) << line;
    EXPECT_EQ("Z - ", line.substr(16, 4));
  }
  EXPECT_EQ("<< Tool::Call -- call >>\n", lines[0].substr(20));
  EXPECT_EQ("shown 3\n", lines[1].substr(20));
}
