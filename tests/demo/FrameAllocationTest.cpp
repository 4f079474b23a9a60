// A frame of the scene allocates nothing: every operator new and delete of
// this program is counted while a few hundred frames run.
#include <atomic>
#include <cstdlib>
#include <new>

#include "framework/Keyboard.h"
#include "tests/demo/SceneTestSupport.h"

namespace
{
std::atomic<long> allocationCount{0};
std::atomic<long> releaseCount{0};

void* countedAllocation(std::size_t size) noexcept
{
    ++allocationCount;
    return std::malloc(size != 0 ? size : 1);
}

void countedRelease(void* block) noexcept
{
    if (block)
        ++releaseCount;
    std::free(block);
}
}  // namespace

void* operator new(std::size_t size)
{
    if (void* block = countedAllocation(size))
        return block;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return countedAllocation(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return countedAllocation(size);
}

void operator delete(void* block) noexcept
{
    countedRelease(block);
}

void operator delete[](void* block) noexcept
{
    countedRelease(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    countedRelease(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    countedRelease(block);
}

namespace
{

class FrameAllocationTest : public SceneTest
{
protected:
    void frame()
    {
        Keyboard::instance().poll();
        demo.update(1.0f / 60.0f);
        demo.render();
        SwapBuffers(demo.hDC);
    }
};

TEST_F(FrameAllocationTest, FramesAfterSetUpAllocateNothing)
{
    initScene();
    // The first frames resolve the entry points they use.
    for (int i = 0; i < 5; ++i)
        frame();

    const long allocationsBefore = allocationCount;
    const long releasesBefore = releaseCount;
    for (int i = 0; i < 300; ++i)
        frame();
    const long allocations = allocationCount - allocationsBefore;
    const long releases = releaseCount - releasesBefore;

    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(releases, 0);
}

// The counter itself sees allocations, so a zero above means something.
TEST_F(FrameAllocationTest, CounterSeesAnAllocation)
{
    const long before = allocationCount;
    delete new int(1);
    EXPECT_EQ(allocationCount - before, 1);
}

}  // namespace
