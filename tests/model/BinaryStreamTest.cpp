#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "StreamTestSupport.h"
#include "model/BinaryStream.h"

namespace {

// A stream that claims `claimed` bytes more than it holds, as a file cut
// short while it is read: the size check passes, the reads come up short.
class LyingBuffer : public std::stringbuf {
 public:
  LyingBuffer(const std::string& bytes, long claimed) : std::stringbuf(bytes), claimed(claimed) {}

 protected:
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override {
    const pos_type at = std::stringbuf::seekoff(off, dir, which);
    return dir == std::ios_base::end && at != pos_type(-1) ? pos_type(off_type(at) + claimed) : at;
  }
  pos_type seekpos(pos_type at, std::ios_base::openmode which) override {
    const pos_type end = std::stringbuf::seekoff(0, std::ios_base::end, which);
    return std::stringbuf::seekpos(at > end ? end : at, which);
  }

 private:
  long claimed;
};

struct RecordsOutcome {
  bool read;
  std::vector<std::string> used;  // "i:x,y" per record handed on
  std::string log;
  bool failed;
};

std::string UsedRecord(uint32_t i, float x, float y) {
  std::ostringstream text;
  text << i << ":" << x << "," << y;
  return text.str();
}

// The reading as it was done before, one number at a time, to hold the block
// reading to: the same records used, messages and stream state.
RecordsOutcome OneByOne(std::istream& in, uint32_t n) {
  RecordsOutcome outcome{true, {}, "", false};
  testing::internal::CaptureStdout();
  StreamReader reader(in);
  for (uint32_t i = 0; i < n && outcome.read; ++i) {
    float x, y;
    const char* failed = !reader.ReadF32(x) ? "X" : !reader.ReadF32(y) ? "Y" : nullptr;
    if (failed) {
      std::cout << "pre " << "Error reading " << failed << " on " << i << " out of " << n << "\n";
      outcome.read = false;
    } else {
      outcome.used.push_back(UsedRecord(i, x, y));
    }
  }
  outcome.log = testing::internal::GetCapturedStdout();
  outcome.failed = in.fail();
  return outcome;
}

RecordsOutcome InBlocks(std::istream& in, uint32_t n) {
  RecordsOutcome outcome{true, {}, "", false};
  testing::internal::CaptureStdout();
  StreamReader reader(in);
  outcome.read = reader.ReadPointRecords(n, "pre ", [&outcome](uint32_t i, float x, float y) {
    outcome.used.push_back(UsedRecord(i, x, y));
  });
  outcome.log = testing::internal::GetCapturedStdout();
  outcome.failed = in.fail();
  return outcome;
}

std::string PointRecordBytes(uint32_t n) {
  std::string bytes;
  for (uint32_t i = 0; i < n; ++i) bytes += modeltest::F32(i * 0.5f) + modeltest::F32(-float(i));
  return bytes;
}

void ExpectSameReading(const RecordsOutcome& expected, const RecordsOutcome& actual) {
  EXPECT_EQ(expected.read, actual.read);
  EXPECT_EQ(expected.used, actual.used);
  EXPECT_EQ(expected.log, actual.log);
  EXPECT_EQ(expected.failed, actual.failed);
}

}  // namespace

// Whole sections, sections the stream holds only part of, and streams that
// promise more bytes than they deliver, cut inside an x, inside a y, and on
// either side of a block's end.
TEST(StreamReaderPoints, BlocksReadLikeOneNumberAtATime) {
  struct Case {
    uint32_t records;  // in the section
    size_t held;       // bytes the stream holds
    long claimed;      // bytes it claims beyond them
  };
  const Case cases[] = {
      {0, 0, 0},          {3, 24, 0},        {2500, 20000, 0},  {3, 23, 0},       {3, 18, 0},
      {3, 5, 0},          {2500, 8192, 0},   {2500, 8196, 0},   {2500, 12001, 0}, {3, 20, 10},
      {3, 14, 10},        {2500, 8192, 800}, {2500, 8195, 900}, {2500, 16390, 4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.records << " records, " << c.held << " bytes held, " << c.claimed
                                    << " claimed beyond");
    const std::string bytes = PointRecordBytes(c.records + 1).substr(0, c.held);
    LyingBuffer before(bytes, c.claimed), after(bytes, c.claimed);
    std::istream beforein(&before), afterin(&after);
    const RecordsOutcome expected = OneByOne(beforein, c.records);
    ExpectSameReading(expected, InBlocks(afterin, c.records));
  }
}

TEST(StreamReaderPoints, BadStreamFailsOnTheFirstX) {
  std::istringstream in(PointRecordBytes(4));
  in.setstate(std::ios::badbit);
  const RecordsOutcome outcome = InBlocks(in, 4);
  EXPECT_FALSE(outcome.read);
  EXPECT_TRUE(outcome.used.empty());
  EXPECT_EQ("pre Error reading X on 0 out of 4\n", outcome.log);
}
