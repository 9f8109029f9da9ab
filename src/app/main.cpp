/*
 * Runs the platform memory setup, then returns startRoutine's exit status.
 */
#include "app/shell/StartRoutine.h"
#include "platform/ProcessMemory.h"

int main(int argc, char** argv) {
    horvik::platform::keepFreedMemoryForReuse();
    return horvik::app::startRoutine(argc, argv);
}
