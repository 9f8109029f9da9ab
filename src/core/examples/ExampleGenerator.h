#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string_view>

namespace horvik::core {

class AdvTimerFile;

/// The example databases, in menu order (index 0 to 2). Each is generated from the template of the same name
/// with the extension ".ppx".
inline constexpr std::array<std::string_view, 3> kExampleNames = {"Air conditioning", "Plastic", "Translation"};
inline constexpr std::string_view kExampleExtension = ".ppe";
inline constexpr std::string_view kTemplateExtension = ".ppx";

/// The seed of the example generator, so the examples come out the same every time.
inline constexpr std::uint32_t kExampleSeed = 9528574;

/// The generator's random source. Its sequence is fixed by the C++ standard, so every machine generates the
/// same examples from the same seed and day.
using ExampleRandom = std::minstd_rand;

/// Fills a document holding an example's category trees with made-up work: for every weekday of the 108 days
/// before `today`, one session per leaf of the last tree (09:00 to 17:00, each end moved by up to 0.05 days,
/// the other trees a random leaf each), and seven to-do items due around today, the oldest two done.
/// `today` is a whole day number. The document's new gids are drawn from a fixed seed and nothing depends on
/// the time of day, so the same template, day and random state always give the same file.
void fillExample(AdvTimerFile& document, double today, ExampleRandom& random);

} // namespace horvik::core
