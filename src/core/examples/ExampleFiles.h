#pragma once

#include <string>
#include <vector>

namespace horvik::core {

class Clock;
class FileAccess;

/// The example databases: generated from the templates beside the program into the settings folder's
/// examples/ folder, with made-up sessions up to yesterday.
class ExampleFiles {
public:
    ExampleFiles(std::string programFolder, std::string settingsFolder, const Clock& clock,
                 FileAccess& files);

    static int count();
    /// settings folder + "examples/" + name + ".ppe"
    std::string examplePath(int index) const;
    /// program folder + "examples/" + name + ".ppx"
    std::string templatePath(int index) const;

    /// Generates the examples, in order, from one random sequence started at the fixed seed. Throws
    /// Error at the first that fails; those before it are written.
    void generate(const std::vector<int>& indexes) const;

private:
    std::string m_programFolder;
    std::string m_settingsFolder;
    const Clock& m_clock;
    FileAccess& m_files;
};

} // namespace horvik::core
