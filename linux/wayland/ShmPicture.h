#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/render/PixelMemory.h"
#include "linux/shm/MappedFile.h"

struct wl_buffer;
struct wl_buffer_listener;
struct wl_shm;
struct wl_shm_pool;

// A picture's pixels in memory the compositor shares: the animator draws
// into it, and the compositor reads the very same pixels through a wl_buffer
// of it, with no copy between.
class ShmPicture final : public PixelMemory {
public:
    // Pictures of this memory, for the animator; heap memory (which cannot
    // be shown) when the system gives no shared memory.
    [[nodiscard]] static PixelAllocator Allocator(wl_shm* shm);
    // Null when the system gives no shared memory, or more than a pool holds.
    [[nodiscard]] static std::unique_ptr<ShmPicture> Make(wl_shm* shm, std::size_t words);

    ~ShmPicture() override;
    ShmPicture(const ShmPicture&) = delete;
    ShmPicture& operator=(const ShmPicture&) = delete;

    [[nodiscard]] std::uint32_t* Words() override { return static_cast<std::uint32_t*>(m_file.address); }

    // The buffer of the picture that lies in this memory, made on first use
    // with `listener` told of its releases; null when the compositor cannot
    // be asked for one.
    [[nodiscard]] wl_buffer* Buffer(int width, int height, int strideWords, const wl_buffer_listener& listener,
                                    void* data);

private:
    ShmPicture(wl_shm* shm, const MappedFile& file) : m_shm(shm), m_file(file) {}

    wl_shm* m_shm;
    MappedFile m_file;
    wl_shm_pool* m_pool = nullptr;
    wl_buffer* m_buffer = nullptr;
};
