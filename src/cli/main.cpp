// horvik-cli: the command-line companion of Horvik, on the same core and the same locked merge-save.
#include "HorvikVersion.h"
#include "cli/Cli.h"
#include "platform/ProgramFolder.h"
#include "platform/ProcessMemory.h"

#include <iostream>

int main(int argc, char** argv) {
    horvik::platform::keepFreedMemoryForReuse();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << "horvik-cli " << horvik::kVersion << "\n";
        return 0;
    }
    return horvik::cli::run(args, std::cout, std::cerr, horvik::platform::shippedDataFolder() + "languages",
                            horvik::cli::AtEnd::LeaveToExit);
}
