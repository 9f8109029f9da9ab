#include "app/shell/StartRoutine.h"

int main(int argc, char** argv) {
    return horvik::app::startRoutine(argc, argv);
}
