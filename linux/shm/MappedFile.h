#pragma once

#include <sys/mman.h>

#include <cstddef>

// Memory a display server can map: an anonymous file, mapped here too. The
// X11 and Wayland ways to the screen put pictures in it, so that the server
// reads them where they are drawn.
struct MappedFile {
    int fd = -1;
    void* address = MAP_FAILED;
    std::size_t bytes = 0;

    // IsMade() is false when the system gives no such file.
    [[nodiscard]] static MappedFile Make(std::size_t bytes);

    [[nodiscard]] bool IsMade() const { return address != MAP_FAILED; }
    // Unmaps the memory and closes the file, as far as they are still here.
    void Release();
};
