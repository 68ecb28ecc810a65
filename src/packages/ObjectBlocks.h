#ifndef VN_PACKAGES_OBJECTBLOCKS_H
#define VN_PACKAGES_OBJECTBLOCKS_H

#include <cstddef>
#include <mutex>
#include <vector>

// Memory for a pool's hundreds of thousands of small objects of one size. Objects are cut
// from blocks without a header each; a freed object is kept for the next one, and the blocks
// are never given back. Once a pool has grown past a few small blocks, its blocks are asked
// of the kernel as huge pages where it grants them: a page fault costs far more than the
// object's construction, and a pool of small objects otherwise takes one for every 4 KiB it
// fills.
//
// Thread-safe. Under the address sanitizer every object is a plain allocation of its own, so
// that a use after free is still found; so is an object too large for a small block to hold
// several.
class ObjectBlocks {
public:
    // Objects of `objectSize` bytes aligned to `alignment` (a power of two): the class's own
    // alignment, so that objects lie without gaps.
    ObjectBlocks(std::size_t objectSize, std::size_t alignment);
    ObjectBlocks(const ObjectBlocks&) = delete;
    ObjectBlocks& operator=(const ObjectBlocks&) = delete;

    void* take();
    // An object of take(), which it may hand out again.
    void give(void* object);

    // The shared blocks of objects of `size` bytes, aligned for any type: for a class whose
    // subclasses differ in size, whose operator new knows only the size. Never destroyed.
    static ObjectBlocks& ofSize(std::size_t size);

    // Advises the whole huge pages inside [data, data + bytes) as huge pages: for a large
    // array that is reserved before it is filled. Advice only; nothing changes where the
    // kernel declines. Under the address sanitizer, nothing.
    static void adviseHugePages(const void* data, std::size_t bytes);

    // A block of `bytes` (rounded up to whole huge pages), aligned to a huge page and advised
    // as huge pages; never given back. Throws std::bad_alloc.
    static void* hugePageBlock(std::size_t bytes);
    static constexpr std::size_t blockBytes = std::size_t(2) << 20;

    // The next block of a pool that has `blocksSoFar` blocks, and its size in `bytes`: the
    // first ones small and plain, so that a small program's pools stay small (a huge page is
    // 2 MiB of memory from its first use), then huge-page blocks. Never given back.
    static void* nextBlock(std::size_t blocksSoFar, std::size_t& bytes);
    static constexpr std::size_t smallBlockBytes = std::size_t(64) << 10;
    static constexpr std::size_t smallBlocks = 4;

    // For a run about to fill the heap (the memory of malloc and new) with a large pool: from
    // here on the heap grows in steps of heapStep, and adviseHeapGrowth advises each step as
    // huge pages before much of it is used. The pool's hundreds of thousands of small heap
    // objects (lists, strings, table nodes) would otherwise cost a page fault every 4 KiB.
    // For the rest of the process the allocator grows the heap by heapStep more than it needs,
    // and keeps that much free at the heap's top when it gives memory back. Advice only:
    // nothing changes where the kernel declines, or for memory the allocator takes elsewhere
    // (another thread's arena). Under the address sanitizer, nothing.
    static void expectLargeHeap();
    // Advises what the heap has grown by since the last advice; one comparison when it has
    // not grown or expectLargeHeap was never called. For the loops that fill a large pool.
    static void adviseHeapGrowth();
    // Whether expectLargeHeap was called in this process (never under the address sanitizer).
    static bool largeHeapExpected();
    static constexpr std::size_t heapStep = std::size_t(32) << 20;

    // Whether every object is a plain allocation of its own and the heap advice does nothing:
    // under the address sanitizer.
    static bool plainAllocations();

private:
    bool plain() const;

    const std::size_t size;
    const std::size_t alignment;
    std::mutex lock;
    // Kept listed so that leak checkers see every block as reachable.
    std::vector<void*> blocks;
    char* next = nullptr;
    std::size_t left = 0;
    void* freed = nullptr;
};

#endif
