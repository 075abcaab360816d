// Prints 1 when this process may set the clock itself, 0 otherwise. It never sets it.

#include <cstdio>

#include "platform/linux/KernelClock.h"

int main() {
    std::printf("%d\n", dudi::makeKernelClock()->holdsTimePrivilege() ? 1 : 0);
    return 0;
}
