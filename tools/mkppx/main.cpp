// Builds an example template database (.ppx) from its readable source: mkppx <source.txt> <output.ppx>.
#include "core/examples/ExampleTemplate.h"
#include "core/util/Error.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

// Returns 2 for wrong arguments, 1 for any read, parse or write failure with a message on stderr,
// and 0 once the output is in place.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: mkppx <source.txt> <output.ppx>\n";
        return 2;
    }
    const std::filesystem::path source = argv[1];
    const std::filesystem::path output = argv[2];
    try {
        std::ifstream in(source, std::ios::binary);
        if (!in) {
            std::cerr << source.string() << ": cannot be read\n";
            return 1;
        }
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Parsing and serializing happen before anything is written, so bad source leaves an
        // existing output untouched.
        const std::string bytes = horvik::core::templateFileBytes(horvik::core::parseTemplateSource(text));

        std::filesystem::create_directories(output.parent_path());
        // Written beside the target and renamed, so an interrupted build never leaves half a template.
        const std::filesystem::path temporary = output.string() + ".tmp";
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            // Flushing exposes write errors while the temporary can still be abandoned, before
            // rename replaces the target.
            if (!out.flush()) {
                std::cerr << temporary.string() << ": cannot be written\n";
                return 1;
            }
        }
        std::filesystem::rename(temporary, output);
    } catch (const horvik::core::Error& e) {
        std::cerr << source.string() << ": " << e.text() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << output.string() << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
