#include "linux/wayland/ShmBuffer.h"

#include <cstddef>
#include <limits>

#include <wayland-client.h>

std::unique_ptr<ShmBuffer> ShmBuffer::Make(wl_shm* shm, int width, int height)
{
    const auto bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * sizeof(std::uint32_t);
    if (width <= 0 || height <= 0 || bytes > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return nullptr;
    }
    MappedFile file = MappedFile::Make(bytes);
    if (!file.IsMade()) {
        return nullptr;
    }
    return std::unique_ptr<ShmBuffer>(new ShmBuffer(shm, file, width, height));
}

// XRGB8888 is 0xXXRRGGBB words in little-endian memory: the picture's own
// layout.
ShmBuffer::ShmBuffer(wl_shm* shm, const MappedFile& file, int width, int height)
    : m_file(file), m_width(width), m_height(height),
      m_pool(wl_shm_create_pool(shm, file.fd, static_cast<std::int32_t>(file.bytes))),
      m_buffer(wl_shm_pool_create_buffer(m_pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888))
{
}

ShmBuffer::~ShmBuffer()
{
    // The compositor keeps its own mapping of what it still shows.
    wl_buffer_destroy(m_buffer);
    wl_shm_pool_destroy(m_pool);
    m_file.Release();
}
