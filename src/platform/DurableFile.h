#pragma once

#include "core/settings/StateFile.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace horvik::platform {

/// Writes one chunk to a file descriptor as ::write does (bytes written, or -1 with errno set). Tests pass one
/// that fails or dies part-way.
using WriteChunk = std::function<long(int fd, const char* data, std::size_t size)>;

/// Replaces the file with `bytes` so that a crash at any moment leaves either the old file or the new one
/// whole: the bytes go to a temporary file in the same folder, which is synced and renamed over the old one,
/// then the folder is synced. On failure the old file is left as it was and false is returned.
bool writeFileDurably(const std::string& path, std::string_view bytes);
bool writeFileDurablyWith(const std::string& path, std::string_view bytes, const WriteChunk& writeChunk);

/// writeFileDurably in the form core's state files take.
core::WholeFileWriter durableFileWriter();

} // namespace horvik::platform
