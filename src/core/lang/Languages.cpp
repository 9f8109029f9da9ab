/*
 * Manages the loaded packs in three parallel vectors (abbreviations, names, packs), which
 * loadBytes grows together, plus the current index and the missing-key log. loadFile reads a whole
 * file and passes it to loadBytes. loadFolder does the same for each .lng file in name order and
 * collects m_lastError after each failure. translate reads from the current pack, and select or
 * selectIndex move it. The chooser functions derive the dialog's list, preselection and result
 * from these vectors without changing them.
 */
#include "core/lang/Languages.h"

#include "core/util/Error.h"
#include "core/util/Text.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace horvik::core {

std::vector<std::string> Languages::loadFolder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // The error_code overloads end the loop on an unreadable or missing folder instead of
    // throwing.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& p = it->path();
        std::error_code typeEc;
        // When the type check fails, is_directory reports false, so the path is still kept.
        if (text::lower(p.extension().string()) == ".lng" && !it->is_directory(typeEc)) {
            files.push_back(p);
        }
    }
    // Names are compared byte by byte, so upper-case names sort before lower-case ones.
    std::sort(files.begin(), files.end(), [](const std::filesystem::path& a, const std::filesystem::path& b) {
        return a.filename().string() < b.filename().string();
    });
    std::vector<std::string> errors;
    for (const auto& f : files) {
        if (!loadFile(f)) {
            // Read right after each failure, because the next load overwrites it.
            errors.push_back(m_lastError);
        }
    }
    return errors;
}

bool Languages::loadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        m_lastError = "File: " + path.string() + " Cannot be read";
        return false;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return loadBytes(bytes, path.string());
}

bool Languages::loadBytes(std::string_view bytes, const std::string& path) {
    const std::vector<std::string> lines = lng::splitLines(bytes);
    // Read with the INI rules before the parse, so a pack whose parse stops early still has its
    // abbreviation and name.
    std::string abbreviation = lng::iniValue(lines, "meta", "LanguageAbbreviation");
    m_names.push_back(lng::iniValue(lines, "meta", "Language"));
    m_abbreviations.push_back(abbreviation);
    m_packs.emplace_back(abbreviation);
    // The new pack becomes current even if its parse then fails. After loadFolder, the last file
    // loaded is the current one.
    m_current = m_packs.size() - 1;
    m_currentAbbreviation = std::move(abbreviation);
    // On failure the pack stays in all three vectors, so the indexes keep matching.
    if (const auto bad = lng::parseInto(m_packs.back(), lines)) {
        m_lastError = "File: " + path + " Cannot find expected '=' on line: " + *bad;
        return false;
    }
    return true;
}

std::string Languages::abbreviation(std::size_t i) const {
    return i < m_abbreviations.size() ? m_abbreviations[i] : std::string();
}

void Languages::selectIndex(std::size_t i) {
    if (i >= m_abbreviations.size()) {
        // The current pack is cleared before throwing, so translate throws until a selection
        // succeeds.
        m_current.reset();
        throw Error("Requested language not available");
    }
    select(m_abbreviations[i]);
}

void Languages::select(std::string_view abbreviation) {
    // Stored even when no pack has it, so chooserPreselected then finds nothing. With duplicate
    // abbreviations the first pack wins.
    m_currentAbbreviation = std::string(abbreviation);
    for (std::size_t i = 0; i < m_packs.size(); ++i) {
        if (m_packs[i].abbreviation() == abbreviation) {
            m_current = i;
            return;
        }
    }
    m_current.reset();
    throw Error("Requested language not available");
}

std::string Languages::translate(std::string_view key) {
    if (!m_current) {
        throw Error("No language selected");
    }
    if (const std::string* t = m_packs[*m_current].find(key)) {
        return *t;
    }
    // Each miss is appended again, so a key looked up twice appears twice.
    m_missing.append(key);
    m_missing += "=\n";
    return {};
}

std::string languageFolderSuffix(std::string_view abbreviation) {
    // Only exact "EN" gives the empty suffix: "DE" gives "de", and "en" gives "en".
    return abbreviation == "EN" ? std::string() : text::lower(abbreviation);
}

std::vector<std::string> chooserEntries(const Languages& languages) {
    std::vector<std::string> entries;
    entries.reserve(languages.count());
    for (std::size_t i = 0; i < languages.count(); ++i) {
        // Taken from the parsed pack, not from names(), so a pack whose parse stopped before that
        // entry shows an empty line.
        const std::string* name = languages.pack(i).find("meta.Language");
        entries.push_back(name ? *name : std::string());
    }
    return entries;
}

std::optional<std::size_t> chooserPreselected(const Languages& languages) {
    const auto& abbreviations = languages.abbreviations();
    const auto it = std::find(abbreviations.begin(), abbreviations.end(), languages.currentAbbreviation());
    if (it == abbreviations.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(it - abbreviations.begin());
}

std::optional<std::string> chooserResult(const Languages& languages, std::optional<std::size_t> selectedIndex) {
    // A missing selection and a stale index past the last pack both give none.
    if (!selectedIndex || *selectedIndex >= languages.count()) {
        return std::nullopt;
    }
    return languages.abbreviation(*selectedIndex);
}

} // namespace horvik::core
