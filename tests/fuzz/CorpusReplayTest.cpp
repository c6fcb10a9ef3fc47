// Every stored fuzzing input goes through its reader once: an input that once
// made a reader crash, hang or fail a check fails here until it is mended.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "readers.h"

namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = fs::path(MARLO_SOURCE_DIR) / "fuzz" / "corpus";

std::vector<std::string> ReaderNames() {
  std::vector<std::string> names;
  for (const fuzzreaders::Entry& entry : fuzzreaders::All()) names.push_back(entry.name);
  return names;
}

class CorpusReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusReplay, EveryStoredInputIsRead) {
  const fuzzreaders::Reader read = fuzzreaders::Find(GetParam());
  ASSERT_NE(nullptr, read);
  const fs::path folder = kCorpus / GetParam();
  ASSERT_TRUE(fs::is_directory(folder)) << folder << ": every reader keeps a corpus";
  int inputs = 0;
  for (const fs::directory_entry& file : fs::directory_iterator(folder)) {
    std::ifstream in(file.path(), std::ios::binary);
    const std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(file.path().string());
    read(data.data(), data.size());
    ++inputs;
  }
  EXPECT_GT(inputs, 0) << folder << " holds no input";
}

INSTANTIATE_TEST_SUITE_P(Readers, CorpusReplay, ::testing::ValuesIn(ReaderNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// A corpus folder without a reader would never be replayed.
TEST(CorpusReplayFolders, EachBelongsToAReader) {
  const std::vector<std::string> names = ReaderNames();
  const std::set<std::string> readers(names.begin(), names.end());
  for (const fs::directory_entry& folder : fs::directory_iterator(kCorpus))
    EXPECT_EQ(1u, readers.count(folder.path().filename().string())) << folder.path();
}

}  // namespace
