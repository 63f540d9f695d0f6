#include <cstdio>

int main() {
    std::puts("tumbrix");
    return 0;
}
