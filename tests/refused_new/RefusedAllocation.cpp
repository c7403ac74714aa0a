// A replacement of the global operator new that refuses one size of
// allocation on the threads of the devices, as memory that ran out would:
// with TALYN_TEST_REFUSED_NEW_SIZE=N, every operator new of exactly N bytes
// on a thread whose name begins with "device" throws std::bad_alloc. Linked
// into a test (which may also set the size with RefuseDeviceThreadNew), or
// preloaded (LD_PRELOAD) into a program the test runs.

#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr char DeviceThreadPrefix[] = "device";
constexpr size_t ThreadNameRoom = 16; // the system's limit, with its end

// The size refused; until set, TALYN_TEST_REFUSED_NEW_SIZE's (0: none).
std::atomic<size_t>& RefusedSize()
{
    static std::atomic<size_t> size = [] {
        const char* text = std::getenv("TALYN_TEST_REFUSED_NEW_SIZE");
        return text ? size_t(std::strtoull(text, nullptr, 10)) : size_t(0);
    }();
    return size;
}

bool Refuses(size_t size)
{
    if (size == 0 || size != RefusedSize().load())
        return false;
    char name[ThreadNameRoom] = {};
    if (pthread_getname_np(pthread_self(), name, sizeof name) != 0)
        return false;
    return std::strncmp(name, DeviceThreadPrefix, sizeof DeviceThreadPrefix - 1) == 0;
}

} // namespace

void RefuseDeviceThreadNew(size_t size) { RefusedSize().store(size); }

void* operator new(size_t size)
{
    if (Refuses(size))
        throw std::bad_alloc();
    for (;;) {
        if (void* block = std::malloc(size ? size : 1))
            return block;
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
