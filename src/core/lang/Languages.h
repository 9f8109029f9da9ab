#pragma once

#include "core/lang/LanPack.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace horvik::core {

/// The language manager: owns the loaded packs (index i of abbreviations(), names() and pack(i)
/// belongs to the same file, in load order), answers lookups in the current pack and logs the keys it
/// could not find. There is one instance for the whole program.
class Languages {
public:
    Languages() = default;
    Languages(const Languages&) = delete;
    Languages& operator=(const Languages&) = delete;

    /// Loads every `*.lng` file of `folder` (extension compared without regard to case), sorted by file name
    /// so the order does not depend on the file system. A file that fails does not stop the others; the
    /// returned list holds the error text of every file that failed, in load order, for the shell to show
    /// one plain message box each. A missing folder loads nothing.
    std::vector<std::string> loadFolder(const std::filesystem::path& folder);

    /// Loads one pack file. Reads [meta] Language and LanguageAbbreviation first (INI rules, default empty),
    /// appends them to their lists, appends the pack and makes it current (pack and current abbreviation),
    /// then parses the file. On a line without "=" the last error becomes
    /// "File: " + path + " Cannot find expected '=' on line: " + line and the result is false; the pack stays
    /// loaded with the entries read so far. A file that cannot be read adds nothing and fails with
    /// "File: " + path + " Cannot be read".
    bool loadFile(const std::filesystem::path& path);

    /// Loads a pack from the bytes of a file; `path` only names it in the error text. Same rules as loadFile.
    bool loadBytes(std::string_view bytes, const std::string& path);

    /// The error text of the last file that failed (empty when none failed).
    const std::string& lastError() const { return m_lastError; }

    std::size_t count() const { return m_packs.size(); }
    /// Abbreviation at index i; empty when i is out of range.
    std::string abbreviation(std::size_t i) const;
    const std::vector<std::string>& abbreviations() const { return m_abbreviations; }
    /// The [meta] Language values, in load order.
    const std::vector<std::string>& names() const { return m_names; }
    const LanPack& pack(std::size_t i) const { return m_packs.at(i); }

    /// Selects the abbreviation at index i (an index out of range fails like an unknown abbreviation).
    void selectIndex(std::size_t i);
    /// The current pack becomes the first pack whose abbreviation equals `abbreviation` (exact, case-sensitive)
    /// and the current abbreviation becomes `abbreviation`. When there is none the current pack becomes none
    /// and Error("Requested language not available") is thrown.
    void select(std::string_view abbreviation);

    const std::string& currentAbbreviation() const { return m_currentAbbreviation; }
    /// Index of the current pack, none before the first load and after a failed selection.
    std::optional<std::size_t> currentIndex() const { return m_current; }

    /// The text of `key` in the current pack. A key the pack lacks gives the empty text and appends
    /// key + "=\n" to the missing-key log. Throws Error("No language selected") when there is no current pack.
    std::string translate(std::string_view key);

    /// Every key looked up but not found, each as a pack line ready to be filled in ("key=\n").
    const std::string& missingKeys() const { return m_missing; }
    void clearMissingKeys() { m_missing.clear(); }

private:
    std::string m_lastError;
    std::vector<std::string> m_abbreviations;
    std::vector<std::string> m_names;
    std::vector<LanPack> m_packs;
    std::optional<std::size_t> m_current;
    std::string m_currentAbbreviation;
    std::string m_missing;
};

/// The language-dependent folder suffix (help "hlp" + suffix, tips "tip" + suffix): empty for "EN", else the
/// abbreviation in lower case.
std::string languageFolderSuffix(std::string_view abbreviation);

// The list logic of the choose-language dialog `TChooseLan`; the Qt dialog only paints it.

/// The list entries: every pack's own "meta.Language" text, in pack order (list index = pack index).
std::vector<std::string> chooserEntries(const Languages& languages);
/// The entry to preselect: the first pack whose abbreviation is the current abbreviation; none when no pack has it.
std::optional<std::size_t> chooserPreselected(const Languages& languages);
/// The dialog's result for OK or a double click: the abbreviation at the selected index; none when no item is
/// selected (then the dialog stays open) or the index is out of range.
std::optional<std::string> chooserResult(const Languages& languages, std::optional<std::size_t> selectedIndex);

} // namespace horvik::core
