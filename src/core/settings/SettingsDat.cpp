/*
 * Encodes and decodes settings.dat, a fixed run of fields with no names or tags. A field is known
 * only by its place in the run, so encodeSettingsDat and decodeSettingsDat must keep the same
 * order. Decoding reads into an existing SettingsDat field by field, clearing each list before
 * filling it. The flag and tip helpers change their fields only when the read succeeds. A file of
 * exactly one byte is not decoded at all.
 */
#include "core/settings/SettingsDat.h"

#include "core/records/Bytes.h"
#include "core/records/SettingsStream.h"
#include "core/util/Text.h"

#include <cstring>

namespace horvik::core {

namespace {

// Written as a constant and read back into a byte that is thrown away; it only holds its place in
// the field order.
constexpr std::uint8_t kReservedByte = 1;
// Tip block layout: int32 index at offset 0, double last-shown at 8, show flag at 16, and the
// remaining bytes zero.
constexpr std::size_t kTipStateSize = 24;

// A text is stored with its terminating zero, and the stored length counts it.
void writeText(SettingsWriter& w, std::string_view s) {
    std::size_t n = s.size();
    // A text is cut to kMaxSettingsString - 1 bytes, so the stored length, which counts the zero,
    // is at most kMaxSettingsString. s[n] is the first byte dropped: while it is a UTF-8
    // continuation byte (10xxxxxx), n steps back, so a split character is dropped whole.
    if (n >= static_cast<std::size_t>(kMaxSettingsString)) {
        n = static_cast<std::size_t>(kMaxSettingsString) - 1;
        while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) { // do not keep half a character
            --n;
        }
        s = s.substr(0, n);
    }
    // "abc" is stored as length 4 followed by the bytes a, b, c, 0.
    w.writeInt32(static_cast<std::int32_t>(s.size() + 1));
    w.writeBytes(s.data(), s.size());
    w.writeByte(0);
}

bool readText(SettingsReader& r, std::string& value) {
    std::string raw;
    if (!r.readString(raw)) {
        return false;
    }
    value = text::fromLegacyBytes(raw);
    return true;
}

void readFlag32(SettingsReader& r, bool& value) {
    std::int32_t v = 0;
    if (r.readInt32(v)) {
        value = v != 0;
    }
}

void readFlag8(SettingsReader& r, bool& value) {
    std::uint8_t v = 0;
    if (r.readByte(v)) {
        value = v != 0;
    }
}

// Counts come from the file: the loops end as soon as the data does, so a huge count costs no more than the
// file is long, and a negative one reads as none.
template <typename Add> void readInt32List(SettingsReader& r, Add add) {
    std::int32_t n = 0;
    r.readInt32(n);
    for (std::int32_t i = 0; i < n && !r.pastEnd(); ++i) {
        std::int32_t v = 0;
        if (r.readInt32(v)) {
            add(v);
        }
    }
}

void readBlobs(SettingsReader& r, std::size_t total, std::vector<std::string>& blobs) {
    std::int32_t m = 0;
    r.readInt32(m);
    for (std::int32_t i = 0; i < m && !r.pastEnd(); ++i) {
        std::int32_t size = 0;
        if (!r.readInt32(size)) {
            continue;
        }
        if (size < 0) { // broken: keep the slot, with a state that restores nothing
            blobs.emplace_back();
            continue;
        }
        const auto n = static_cast<std::size_t>(size);
        // pastEnd is checked first so that total - position cannot underflow. A size larger than
        // the bytes left marks a cut-off blob.
        if (r.pastEnd() || n > total - r.position()) {
            char none = 0; // the blob is cut off: nothing is copied, the position moves past the end
            r.readBytes(&none, n);
            continue;
        }
        std::string blob(n, '\0');
        r.readBytes(blob.data(), n);
        blobs.push_back(std::move(blob));
    }
}

} // namespace

std::string encodeSettingsDat(const SettingsDat& s) {
    SettingsWriter w;
    writeText(w, s.lastFile);
    w.writeInt32(static_cast<std::int32_t>(s.expandedGids.size()));
    for (std::int32_t gid : s.expandedGids) {
        w.writeInt32(gid);
    }
    w.writeInt32(s.upperHeight);
    w.writeInt32(s.clientHeight);
    w.writeInt32(static_cast<std::int32_t>(s.panelStates.size()));
    for (const std::string& blob : s.panelStates) {
        w.writeInt32(static_cast<std::int32_t>(blob.size()));
        w.writeBytes(blob.data(), blob.size());
    }
    w.writeInt32(s.lowerSplit);
    w.writeInt32(s.maximised ? 1 : 0);
    w.writeInt32(static_cast<std::int32_t>(s.filterCategories.size()));
    for (std::int32_t id : s.filterCategories) {
        w.writeInt32(id);
    }
    w.writeInt32(s.timeSpanKind);
    w.writeDouble(s.timeSpanFrom);
    w.writeDouble(s.timeSpanTo);
    w.writeInt32(s.syncInterval);
    w.writeByte(s.hideCompletedTasks ? 1 : 0);
    w.writeByte(kReservedByte);
    w.writeInt32(s.layoutTreeCount);
    w.writeInt32(s.currentUser);
    w.writeInt32(s.left);
    w.writeInt32(s.top);
    w.writeInt32(s.width);
    w.writeInt32(s.height);
    w.writeInt32(s.currentView);
    w.writeInt32(s.examplesGenerated ? 1 : 0);
    w.writeByte(s.showStartScreen ? 1 : 0);
    w.writeInt32(static_cast<std::int32_t>(s.recentFiles.size()));
    for (const std::string& file : s.recentFiles) {
        writeText(w, file);
    }
    w.writeByte(s.startWithWindows ? 1 : 0);
    // The zero start keeps the padding bytes between and after the fields at zero.
    std::uint8_t tip[kTipStateSize] = {};
    bytes::putI32(tip, s.tip.nextTip);
    bytes::putDouble(tip + 8, s.tip.lastShown);
    tip[16] = s.tip.showAtStart ? 1 : 0;
    w.writeBytes(tip, sizeof tip);
    w.writeInt32(s.lowerSplitManualEntry);
    w.writeInt32(s.upperHeightManualEntry);
    return w.bytes();
}

void decodeSettingsDat(std::string_view bytes, SettingsDat& s) {
    // Returns before anything is read or cleared, so every field of `s` keeps its value.
    if (bytes.size() == 1) {
        return;
    }
    SettingsReader r(bytes);
    readText(r, s.lastFile);
    s.expandedGids.clear();
    // expandedGids is a set, so a repeated id in the file is kept once.
    readInt32List(r, [&](std::int32_t gid) { s.expandedGids.insert(gid); });
    r.readInt32(s.upperHeight);
    r.readInt32(s.clientHeight);
    s.panelStates.clear();
    readBlobs(r, bytes.size(), s.panelStates);
    r.readInt32(s.lowerSplit);
    readFlag32(r, s.maximised);
    s.filterCategories.clear();
    readInt32List(r, [&](std::int32_t id) { s.filterCategories.push_back(id); });
    r.readInt32(s.timeSpanKind);
    r.readDouble(s.timeSpanFrom);
    r.readDouble(s.timeSpanTo);
    r.readInt32(s.syncInterval);
    readFlag8(r, s.hideCompletedTasks);
    std::uint8_t reserved = 0;
    r.readByte(reserved);
    r.readInt32(s.layoutTreeCount);
    r.readInt32(s.currentUser);
    r.readInt32(s.left);
    r.readInt32(s.top);
    r.readInt32(s.width);
    r.readInt32(s.height);
    r.readInt32(s.currentView);
    readFlag32(r, s.examplesGenerated);
    readFlag8(r, s.showStartScreen);
    s.recentFiles.clear();
    std::int32_t recent = 0;
    r.readInt32(recent);
    // A recent file whose text cannot be read is skipped, so the list can come out shorter than
    // the stored count.
    for (std::int32_t i = 0; i < recent && !r.pastEnd(); ++i) {
        std::string file;
        if (readText(r, file)) {
            s.recentFiles.push_back(std::move(file));
        }
    }
    readFlag8(r, s.startWithWindows);
    std::uint8_t tip[kTipStateSize];
    // The tip state changes only when all 24 bytes are present.
    if (r.readBytes(tip, sizeof tip)) {
        s.tip.nextTip = bytes::getI32(tip);
        s.tip.lastShown = bytes::getDouble(tip + 8);
        s.tip.showAtStart = tip[16] != 0;
    }
    r.readInt32(s.lowerSplitManualEntry);
    r.readInt32(s.upperHeightManualEntry);
    // Files from before the manual entry view had its own sizes: it starts with the sizes of the others.
    if (s.lowerSplitManualEntry == 0) {
        s.lowerSplitManualEntry = s.lowerSplit;
    }
    if (s.upperHeightManualEntry == 0) {
        s.upperHeightManualEntry = s.upperHeight;
    }
}

void loadSettingsDat(const std::string& path, SettingsDat& settings) {
    const auto bytes = readWholeFile(path);
    if (bytes) {
        decodeSettingsDat(*bytes, settings);
    }
}

bool saveSettingsDat(const std::string& path, const SettingsDat& settings, const WholeFileWriter& writer) {
    // Without a writer, the result is false and nothing is written.
    return writer && writer(path, encodeSettingsDat(settings));
}

} // namespace horvik::core
