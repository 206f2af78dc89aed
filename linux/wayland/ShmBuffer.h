#pragma once

#include <cstdint>
#include <memory>

#include "linux/shm/MappedFile.h"

struct wl_buffer;
struct wl_shm;
struct wl_shm_pool;

// A picture the compositor reads: XRGB8888 pixels in memory it shares, rows
// of Width() words, and the wl_buffer over them. The buffer's queue is the
// wl_shm's; its release goes to the listener its owner adds.
class ShmBuffer {
public:
    // Null when the system gives no shared memory, or the picture is more
    // than a pool can hold.
    [[nodiscard]] static std::unique_ptr<ShmBuffer> Make(wl_shm* shm, int width, int height);
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    [[nodiscard]] int Width() const { return m_width; }
    [[nodiscard]] int Height() const { return m_height; }
    [[nodiscard]] wl_buffer* Buffer() const { return m_buffer; }
    [[nodiscard]] std::uint32_t* Row(int y) const
    {
        return static_cast<std::uint32_t*>(m_file.address) + (static_cast<std::ptrdiff_t>(y) * m_width);
    }

private:
    ShmBuffer(wl_shm* shm, const MappedFile& file, int width, int height);

    MappedFile m_file;
    int m_width;
    int m_height;
    wl_shm_pool* m_pool;
    wl_buffer* m_buffer;
};
