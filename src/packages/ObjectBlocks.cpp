#include "ObjectBlocks.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

#if defined(__SANITIZE_ADDRESS__)
const bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
const bool sanitized = true;
#else
const bool sanitized = false;
#endif
#else
const bool sanitized = false;
#endif

// A freed object holds the link to the next freed one.
std::size_t slotSize(std::size_t size, std::size_t alignment) {
    if (alignment < alignof(void*)) alignment = alignof(void*);
    if (size < sizeof(void*)) size = sizeof(void*);
    return (size + alignment - 1) / alignment * alignment;
}

// The heap advice of expectLargeHeap: where the advised heap starts (0 until it is asked
// for) and how far it has been advised. Guarded by heapLock; read without it only to see
// whether anything is to be done.
std::mutex heapLock;
std::atomic<uintptr_t> heapAdvisedFrom{0};
std::atomic<uintptr_t> heapAdvisedTo{0};

}  // namespace

ObjectBlocks::ObjectBlocks(std::size_t objectSize, std::size_t alignment)
    : size(slotSize(objectSize, alignment)), alignment(alignment < alignof(void*) ? alignof(void*) : alignment) {}

void* ObjectBlocks::hugePageBlock(std::size_t bytes) {
    bytes = (bytes + blockBytes - 1) / blockBytes * blockBytes;
    void* block = std::aligned_alloc(blockBytes, bytes);
    if (!block) throw std::bad_alloc();
    // Advice only: where huge pages are off, the block is ordinary memory.
    ::madvise(block, bytes, MADV_HUGEPAGE);
    return block;
}

void* ObjectBlocks::nextBlock(std::size_t blocksSoFar, std::size_t& bytes) {
    if (blocksSoFar >= smallBlocks) {
        bytes = blockBytes;
        return hugePageBlock(blockBytes);
    }
    // Page-aligned, so that an object of any class alignment fits from the block's start.
    void* block = std::aligned_alloc(4096, smallBlockBytes);
    if (!block) throw std::bad_alloc();
    bytes = smallBlockBytes;
    return block;
}

ObjectBlocks& ObjectBlocks::ofSize(std::size_t size) {
    static std::mutex registryLock;
    // A handful of sizes at most: one per subclass.
    static std::vector<ObjectBlocks*>* const registry = new std::vector<ObjectBlocks*>;
    std::lock_guard<std::mutex> hold(registryLock);
    const std::size_t slot = slotSize(size, alignof(std::max_align_t));
    for (ObjectBlocks* b : *registry)
        if (b->size == slot) return *b;
    registry->push_back(new ObjectBlocks(size, alignof(std::max_align_t)));
    return *registry->back();
}

void ObjectBlocks::adviseHugePages(const void* data, std::size_t bytes) {
    if (sanitized || !data) return;
    const uintptr_t from = (reinterpret_cast<uintptr_t>(data) + blockBytes - 1) / blockBytes * blockBytes;
    const uintptr_t to = (reinterpret_cast<uintptr_t>(data) + bytes) / blockBytes * blockBytes;
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

// An object too large to cut several from a small block is an allocation of its own.
bool ObjectBlocks::plain() const { return sanitized || size > smallBlockBytes / 8; }

bool ObjectBlocks::plainAllocations() { return sanitized; }

// A plain allocation is aligned as a block's objects would be.
void* ObjectBlocks::take() {
    if (plain()) return ::operator new(size, std::align_val_t(alignment));
    std::lock_guard<std::mutex> hold(lock);
    if (freed) {
        void* out = freed;
        freed = *static_cast<void**>(out);
        return out;
    }
    if (left == 0) {
        std::size_t bytes = 0;
        blocks.push_back(nextBlock(blocks.size(), bytes));
        next = static_cast<char*>(blocks.back());
        left = bytes / size;
    }
    --left;
    void* out = next;
    next += size;
    return out;
}

void ObjectBlocks::give(void* object) {
    if (!object) return;
    if (plain()) {
        ::operator delete(object, std::align_val_t(alignment));
        return;
    }
    std::lock_guard<std::mutex> hold(lock);
    *static_cast<void**>(object) = freed;
    freed = object;
}

void ObjectBlocks::expectLargeHeap() {
    if (sanitized) return;
    {
        std::lock_guard<std::mutex> hold(heapLock);
        if (heapAdvisedFrom.load() == 0) {
            ::mallopt(M_TOP_PAD, static_cast<int>(heapStep));
            const uintptr_t now = reinterpret_cast<uintptr_t>(::sbrk(0));
            heapAdvisedFrom.store(now & ~uintptr_t(4095));
        }
    }
    adviseHeapGrowth();
}

bool ObjectBlocks::largeHeapExpected() { return heapAdvisedFrom.load() != 0; }

void ObjectBlocks::adviseHeapGrowth() {
    if (heapAdvisedFrom.load(std::memory_order_relaxed) == 0) return;
    // The break as the allocator last moved it: no system call.
    const uintptr_t now = reinterpret_cast<uintptr_t>(::sbrk(0));
    if (now == heapAdvisedTo.load(std::memory_order_relaxed)) return;
    std::lock_guard<std::mutex> hold(heapLock);
    const uintptr_t from = heapAdvisedFrom.load();
    // Each step of growth is a mapping of its own until it is advised like the ones before
    // it; the advice over the whole range joins them again.
    if (now > from) ::madvise(reinterpret_cast<void*>(from), now - from, MADV_HUGEPAGE);
    heapAdvisedTo.store(now);
}
