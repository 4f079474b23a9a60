// A program that ends as its argument says, for the harness's own test:
//   end_as CODE            returns CODE from main
//   end_as crash-at-exit   returns 0 from main, then writes through a null
//                          pointer while the process exits
#include <cstdlib>
#include <cstring>

namespace
{
int* volatile nowhere = nullptr;

void crash()
{
    *nowhere = 1;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    if (std::strcmp(argv[1], "crash-at-exit") == 0)
    {
        std::atexit(crash);
        return 0;
    }
    return std::atoi(argv[1]);
}
