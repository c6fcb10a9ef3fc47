#pragma once
// Readers of the pattern formats of other programs that arrive on a USB
// drive: DXF drawings (the first path), RX files (".rxp", ".cmd": pen up and
// pen down lines with X/Y positions) and SSD files (".ssd": a named point
// sequence). Each fills a fresh pattern, centred on the origin with its
// transform computed and a new internal name, and reports what it met
// through `status`; false when the file was refused and nothing is to be
// saved. Numbers are read as far as they go; text that is no finite number
// reads as 0.

#include <cstdio>
#include <functional>
#include <string>

class PatternManager;

namespace foreignpatterns {

using StatusLine = std::function<void(const std::string&)>;

// `name` is the file's own name with its extension; it names the pattern.
bool ReadDxf(const std::string& path, const std::string& name, PatternManager& pattern, const StatusLine& status);

// Also writes the positions relative to the first pen-up position to `copy`
// (CR LF lines), which may be null.
bool ReadRx(const std::string& path, const std::string& name, FILE* copy, PatternManager& pattern,
            const StatusLine& status);

bool ReadSsd(const std::string& path, const std::string& name, PatternManager& pattern, const StatusLine& status);

}  // namespace foreignpatterns
