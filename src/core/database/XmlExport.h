#pragma once

#include <cstdint>
#include <string>

namespace horvik::core {

class AdvTimerFile;
class FileAccess;

/// The document as an XML file's bytes: every category tree cut to its filter subtree (wrapped in the filter
/// category's ancestors), and, unless treesOnly, the sessions that pass the filter and every to-do item.
/// UTF-8, CR LF line ends, no indentation.
std::string buildXml(const AdvTimerFile& document, bool treesOnly);

/// Writes buildXml's bytes to path in one whole-file write and returns how many were written. Throws
/// Error::keyed("file.write.error.msg", path) when the file cannot be written.
std::int64_t exportXml(const AdvTimerFile& document, const std::string& path, bool treesOnly, FileAccess& files);

} // namespace horvik::core
