/*
 * Makes a memfd of the asked size and maps it shared for reading and writing; any failed step
 * releases what was got so far, so IsMade() is false.
 */
#include "linux/shm/MappedFile.h"

#include <unistd.h>

#include <limits>

MappedFile MappedFile::Make(std::size_t bytes)
{
    MappedFile file;
    file.fd = memfd_create("quillbrook-picture", MFD_CLOEXEC);
    if (file.fd < 0) {
        return file;
    }
    // Sizes beyond off_t's range are refused before ftruncate, which takes an off_t.
    if (bytes > static_cast<std::size_t>(std::numeric_limits<off_t>::max()) ||
        ftruncate(file.fd, static_cast<off_t>(bytes)) != 0) {
        file.Release();
        return file;
    }
    file.address = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, file.fd, 0);
    file.bytes = bytes;
    if (file.address == MAP_FAILED) {
        file.Release();
    }
    return file;
}

void MappedFile::Release()
{
    if (address != MAP_FAILED) {
        munmap(address, bytes);
        address = MAP_FAILED;
    }
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}
