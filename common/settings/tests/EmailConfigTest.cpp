/*
 * Checks the defaults of the mail configuration, its comparison and the way Assign copies it. A
 * subclass notes each setter call and then forwards it, so one test can see both the order of the
 * calls and the copied values.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/settings/GQXCEmailConfig.h"
#include "testing/QXCTestSupport.h"

namespace {
// Records the order in which the virtual setters are reached.
class TracingEmailConfig : public GQXCEmailConfig {
 public:
  // Each override notes its name before it forwards; without the forwarding the trace would be
  // right but the target would stay at its defaults.
  void SetSubject(const GString& s) override { mCalls.push_back("Subject"); GQXCEmailConfig::SetSubject(s); }
  void SetMessage(const GString& s) override { mCalls.push_back("Message"); GQXCEmailConfig::SetMessage(s); }
  void SetAttachPdfFile(bool b) override { mCalls.push_back("Pdf"); GQXCEmailConfig::SetAttachPdfFile(b); }
  void SetAttachPreflightReport(bool b) override {
    mCalls.push_back("Report");
    GQXCEmailConfig::SetAttachPreflightReport(b);
  }
  void SetDoNotAttachIfSize(bool b) override { mCalls.push_back("Limit"); GQXCEmailConfig::SetDoNotAttachIfSize(b); }
  void SetMaxAttachSizeKB(int32_t kb) override { mCalls.push_back("Size"); GQXCEmailConfig::SetMaxAttachSizeKB(kb); }
  std::vector<std::string> mCalls;
};

TEST(EmailConfigTest, DefaultsAndComparison) {
  GQXCEmailConfig a, b;
  EXPECT_TRUE(a.GetSubject().IsEmpty());
  EXPECT_TRUE(a.GetMessage().IsEmpty());
  EXPECT_FALSE(a.GetAttachPdfFile() || a.GetAttachPreflightReport() || a.GetDoNotAttachIfSize());
  EXPECT_EQ(500, a.GetMaxAttachSizeKB());
  EXPECT_TRUE(a.Equals(b));
  EXPECT_FALSE(a.NotEquals(b));

  // One above the default of 500, so the smallest difference in size already counts.
  b.SetMaxAttachSizeKB(501);
  EXPECT_TRUE(a.NotEquals(b));
  GQXCEmailConfig c;
  c.SetSubject(GString("Job %Hot Folder Name%"));
  EXPECT_TRUE(a.NotEquals(c));
  GQXCEmailConfig d;
  d.SetAttachPreflightReport(true);
  EXPECT_TRUE(a.NotEquals(d));
}

TEST(EmailConfigTest, AssignGoesThroughTheSettersInOrder) {
  GQXCEmailConfig source;
  source.SetSubject(GString("s"));
  source.SetMessage(GString("m"));
  source.SetAttachPdfFile(true);
  source.SetDoNotAttachIfSize(true);
  source.SetMaxAttachSizeKB(12);
  TracingEmailConfig target;
  // The preflight report flag was never set on the source, yet "Report" is expected in the trace:
  // Assign calls every setter, not just those for changed values.
  target.Assign(source);
  EXPECT_EQ((std::vector<std::string>{"Subject", "Message", "Pdf", "Report", "Limit", "Size"}), target.mCalls);
  EXPECT_TRUE(target.Equals(source));
  GQXCEmailConfig copy(source);
  EXPECT_TRUE(copy.Equals(source));
}
}  // namespace
