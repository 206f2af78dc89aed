#include "linux/wayland/ShmPicture.h"

#include <cstddef>
#include <limits>
#include <memory>

#include <wayland-client.h>

PixelAllocator ShmPicture::Allocator(wl_shm* shm)
{
    return [shm](std::size_t words) -> std::unique_ptr<PixelMemory> {
        if (words > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) / sizeof(std::uint32_t)) {
            return nullptr; // more than a pool can hold
        }
        MappedFile file = MappedFile::Make(words * sizeof(std::uint32_t));
        if (!file.IsMade()) {
            return HeapPixels(words);
        }
        return std::make_unique<ShmPicture>(shm, file);
    };
}

ShmPicture::ShmPicture(wl_shm* shm, const MappedFile& file) : m_shm(shm), m_file(file) {}

ShmPicture::~ShmPicture()
{
    if (m_buffer != nullptr) {
        wl_buffer_destroy(m_buffer);
    }
    if (m_pool != nullptr) {
        wl_shm_pool_destroy(m_pool);
    }
    m_file.Release();
}

wl_buffer* ShmPicture::Buffer(int width, int height, int strideWords)
{
    if (m_buffer == nullptr) {
        // XRGB8888 is 0xXXRRGGBB words in little-endian memory: the
        // picture's own layout.
        m_pool = wl_shm_create_pool(m_shm, m_file.fd, static_cast<std::int32_t>(m_file.bytes));
        m_buffer = wl_shm_pool_create_buffer(m_pool, 0, width, height, strideWords * 4, WL_SHM_FORMAT_XRGB8888);
    }
    return m_buffer;
}
