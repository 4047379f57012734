/*
 * Page-level memory behind PlainArray's large blocks. map creates anonymous private mappings,
 * remap grows or shrinks them with mremap (the block may move), and unmap frees them. map and
 * remap report failure as null.
 */
#include "platform/dataset/PlainArray.h"
#include <sys/mman.h>
#include <unistd.h>

namespace plainarray {

size_t pageRound(size_t bytes)
{
    static const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    // Rounds up to whole pages. With 4096-byte pages, 65537 bytes becomes 69632.
    return (bytes + page - 1) / page * page;
}

void* map(size_t bytes)
{
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

void* remap(void* p, size_t oldBytes, size_t newBytes)
{
    void* q = ::mremap(p, oldBytes, newBytes, MREMAP_MAYMOVE);
    return q == MAP_FAILED ? nullptr : q;
}

void unmap(void* p, size_t bytes) { ::munmap(p, bytes); }

} // namespace plainarray
