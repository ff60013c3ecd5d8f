#include <cstdio>

int main() {
    std::puts("zivuzed");
    return 0;
}
