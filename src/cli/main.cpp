// horvik-cli: the command-line companion of Horvik, on the same core as the program.
#include <cstring>
#include <iostream>

namespace {

const char* const kUsage = R"(Usage: horvik-cli COMMAND [ARGS]

Horvik's command-line companion. It works on the same database files as the program.

Commands available in this build:
  --help       show this text
  --version    show the version
)";

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::cout << kUsage;
        return argc < 2 ? 2 : 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::cout << "horvik-cli 0.1.0\n";
        return 0;
    }
    std::cerr << "horvik-cli: unknown command '" << argv[1] << "' (see horvik-cli --help)\n";
    return 2;
}
