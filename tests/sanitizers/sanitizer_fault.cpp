// Faults of our own kind, made on purpose, for the sanitizers to catch: a leak, or an object freed
// through a base type of another size.
#include <cstdio>
#include <cstring>

namespace {

struct Base
{
    int kind = 0;
};

struct Larger : Base
{
    char payload[64] {};
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "leak") == 0) {
        char *block = new char[48];
        std::snprintf(block, 48, "%s", argv[1]);
        std::puts(block);
        return 0; // the only pointer to the block is gone
    }
    if (argc == 2 && std::strcmp(argv[1], "mismatch") == 0) {
        Base *object = new Larger;
        delete object; // no virtual destructor: freed with the size of Base
        return 0;
    }
    std::fprintf(stderr, "usage: sanitizer_fault leak|mismatch\n");
    return 2;
}
