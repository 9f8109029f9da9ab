// horvik-cli: the command-line companion of Horvik, on the same core and the same locked merge-save.
#include "cli/Cli.h"
#include "platform/ProgramFolder.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return horvik::cli::run(args, std::cout, std::cerr, horvik::platform::programFolder() + "languages");
}
