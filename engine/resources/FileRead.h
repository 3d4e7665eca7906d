#pragma once
// Whole-file reads with a size cap. Every file the program reads may be one the player
// named on the command line: /dev/zero, a FIFO nobody writes to, a folder or a file of
// gigabytes must give a clear refusal, never a hang or all the memory.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct FileText {
  std::optional<std::string> text;
  std::string error;  // why there is no text ("is a folder", "larger than 4 MiB", ...)
};

// Reads at most `maxBytes` (reading one byte more to tell "exactly full" from "too long").
// Pipes and devices are read without blocking on open; a pipe with no writer reads as
// empty, and one whose writer sends nothing for `idle` is given up. A regular file is
// read straight into one buffer with room for `padding` more bytes, so a parser's padding
// appended to the text costs no copy of it.
FileText readFileCapped(const std::filesystem::path& file, std::size_t maxBytes,
                        std::chrono::milliseconds idle = std::chrono::seconds(5), std::size_t padding = 0);

// "16 MiB", "300 KiB", "12 bytes": caps as people read them.
std::string describeSize(std::size_t bytes);

}  // namespace engine
