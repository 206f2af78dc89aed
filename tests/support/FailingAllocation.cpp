/*
 * Replaces the global operator new and delete so that a test can make the nth allocation on its
 * own thread throw std::bad_alloc. Constructing a FailingAllocation arms a per-thread countdown,
 * every operator new counts it down and throws when it reaches zero, recording the failure that
 * Happened reports, and the destructor disarms it. Every form allocates with malloc and frees with
 * free, so memory from any new can go to any delete.
 */
#include "tests/support/FailingAllocation.h"

#include <cstdlib>
#include <new>

namespace {

// Thread-local, so allocations on other threads neither use up nor trigger the countdown.
thread_local int t_countdown = 0;
thread_local bool t_failed = false;

} // namespace

FailingAllocation::FailingAllocation(int nth)
{
    // With nth 3, the first two allocations succeed (3 → 2 → 1) and the third throws; zero or a
    // negative nth never fires.
    t_countdown = nth;
    t_failed = false;
}

FailingAllocation::~FailingAllocation()
{
    t_countdown = 0;
}

bool FailingAllocation::Happened() const
{
    return t_failed;
}

void* operator new(std::size_t size)
{
    // After firing, the countdown stays at zero, so each arming fails one allocation only.
    if (t_countdown > 0 && --t_countdown == 0) {
        t_failed = true;
        throw std::bad_alloc();
    }
    // A zero size becomes 1 because new must return a distinct non-null pointer, while malloc(0)
    // may return null.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) { // NOLINT(cppcoreguidelines-no-malloc)
        return memory;
    }
    throw std::bad_alloc();
}

// Every other form of new and delete goes the same way, so that a sanitizer's
// own versions never meet this file's memory.
void* operator new[](std::size_t size)
{
    return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept
{
    // The planned failure becomes a null return here, as the nothrow form requires.
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}

void operator delete[](void* memory) noexcept
{
    std::free(memory); // NOLINT(cppcoreguidelines-no-malloc)
}

void operator delete[](void* memory, std::size_t /*size*/) noexcept
{
    std::free(memory); // NOLINT(cppcoreguidelines-no-malloc)
}

void operator delete(void* memory, const std::nothrow_t& /*tag*/) noexcept
{
    std::free(memory); // NOLINT(cppcoreguidelines-no-malloc)
}

void operator delete[](void* memory, const std::nothrow_t& /*tag*/) noexcept
{
    std::free(memory); // NOLINT(cppcoreguidelines-no-malloc)
}

void operator delete(void* memory) noexcept
{
    std::free(memory); // NOLINT(cppcoreguidelines-no-malloc)
}

void operator delete(void* memory, std::size_t /*size*/) noexcept
{
    std::free(memory); // NOLINT(cppcoreguidelines-no-malloc)
}
