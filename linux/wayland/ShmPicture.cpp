/*
 * Puts a picture's pixels in a shared memory file that the compositor can map, making the pool and
 * wl_buffer over it only when first asked for one; the allocator falls back to heap pixels when no
 * such file can be made.
 */
#include "linux/wayland/ShmPicture.h"

#include <cstddef>
#include <limits>
#include <memory>

#include <wayland-client.h>

PixelAllocator ShmPicture::Allocator(wl_shm* shm)
{
    return [shm](std::size_t words) -> std::unique_ptr<PixelMemory> {
        if (auto picture = Make(shm, words)) {
            return picture;
        }
        return HeapPixels(words);
    };
}

std::unique_ptr<ShmPicture> ShmPicture::Make(wl_shm* shm, std::size_t words)
{
    // The pool's size is an int32 count of bytes: for example, 600,000,000 words would be
    // 2,400,000,000 bytes, which is past 2,147,483,647.
    if (words > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) / sizeof(std::uint32_t)) {
        return nullptr; // more than a pool can hold
    }
    MappedFile file = MappedFile::Make(words * sizeof(std::uint32_t));
    if (!file.IsMade()) {
        return nullptr;
    }
    return std::unique_ptr<ShmPicture>(new ShmPicture(shm, file));
}

ShmPicture::~ShmPicture()
{
    // The compositor keeps its own mapping of what it still shows.
    if (m_buffer != nullptr) {
        wl_buffer_destroy(m_buffer);
    }
    if (m_pool != nullptr) {
        wl_shm_pool_destroy(m_pool);
    }
    m_file.Release();
}

wl_buffer* ShmPicture::Buffer(int width, int height, int strideWords, const wl_buffer_listener& listener, void* data)
{
    // Later calls return the first buffer, whatever sizes they pass.
    if (m_buffer == nullptr) {
        // XRGB8888 is 0xXXRRGGBB words in little-endian memory: the
        // picture's own layout.
        m_pool = wl_shm_create_pool(m_shm, m_file.fd, static_cast<std::int32_t>(m_file.bytes));
        m_buffer = wl_shm_pool_create_buffer(m_pool, 0, width, height, strideWords * 4, WL_SHM_FORMAT_XRGB8888);
        wl_buffer_add_listener(m_buffer, &listener, data);
    }
    return m_buffer;
}
