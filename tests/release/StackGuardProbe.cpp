// A program linked with the framework's libraries, so compiled with their
// stack protection and linked with its runtime, for the stack guard's test:
//
//   stack_guard_probe guard     prints "guard at-start HEX", the guard's value
//                               when the static objects were constructed, and
//                               "guard in-main HEX"; exits 0
//   stack_guard_probe fill N    writes N bytes into a 16-byte array on the
//                               stack; prints "returned" and exits 0 when the
//                               function that holds the array returns
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" std::uintptr_t __stack_chk_guard;

namespace
{
// Constructed before main, by a function that is itself protected: it holds
// an array.
struct GuardAtStart
{
    GuardAtStart()
    {
        char name[] = "at-start";
        std::snprintf(text, sizeof(text), "guard %s %llx", name,
                      static_cast<unsigned long long>(__stack_chk_guard));
    }
    char text[64] = {};
};
const GuardAtStart atStart;

// memset called through a volatile pointer, so that the compiler keeps the
// writes into an array that nothing reads.
void* (*volatile const writeBytes)(void*, int, std::size_t) = std::memset;

__attribute__((noinline)) void fill(std::size_t count)
{
    char bytes[16];
    writeBytes(bytes, 'x', count);
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "guard") == 0)
    {
        std::printf("%s\nguard in-main %llx\n", atStart.text,
                    static_cast<unsigned long long>(__stack_chk_guard));
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "fill") == 0)
    {
        fill(std::strtoul(argv[2], nullptr, 10));
        std::printf("returned\n");
        return 0;
    }
    std::fprintf(stderr, "usage: stack_guard_probe guard | fill COUNT\n");
    return 2;
}
