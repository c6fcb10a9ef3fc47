#pragma once
// Every reader of stored or outside input, driven the way the program drives
// it, one input at a time. The libFuzzer targets (fuzz/target.cpp) feed them
// generated inputs; the replay test feeds them fuzz/corpus/<name>/*.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzreaders {

using Reader = void (*)(const uint8_t* data, size_t size);

struct Entry {
  std::string name;  // the target fuzz_<name> and the corpus folder
  Reader read;
};

const std::vector<Entry>& All();
// Null for an unknown name.
Reader Find(const std::string& name);

}  // namespace fuzzreaders
