#include "internString.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <vector>

#include "ObjectBlocks.h"

namespace {

// Bucket counts of the set; it starts at the first one not below 100 texts.
const uint32_t primeLadder[] = {
    53u,        97u,        193u,       389u,       769u,        1543u,       3079u,
    6151u,      12289u,     24593u,     49157u,     98317u,      196613u,     393241u,
    786433u,    1572869u,   3145739u,   6291469u,   12582917u,   25165843u,   50331653u,
    100663319u, 201326611u, 402653189u, 805306457u, 1610612741u, 3221225473u, 4294967291u,
};

// Longer texts have a block of their own.
const unsigned blockSize = 65536;
static_assert(blockSize <= ObjectBlocks::smallBlockBytes, "a text that fits a block fits any block");

// Id -> text in chunks that never move, so a reader needs no lock: an id is handed out only
// after its slot is written, under the pool's lock.
const unsigned idChunkBits = 16;
const uint32_t idChunkSize = 1u << idChunkBits;
const uint32_t idChunks = (internedIdLimit + idChunkSize - 1) / idChunkSize;

class NamePool {
    // A text's entry: the text (NUL-ended), then its node right after it, so that a look-up
    // that reaches a node reads its text from the same place.
    struct Node {
        Node* next;
        uint32_t hash;
        uint32_t id;
        uint32_t length;
        // How far before the node its text starts.
        uint32_t back;
        char* text() { return reinterpret_cast<char*>(this) - back; }
        const char* text() const { return reinterpret_cast<const char*>(this) - back; }
    };

public:
    NamePool() : buckets(primeTableSize(100), nullptr) {}

    const char* intern(const char* text) { return find(text, std::strlen(text))->text(); }
    uint32_t id(const char* text, size_t length) { return find(text, length)->id; }

    // The node of the first `length` bytes of `text` (which need not end there), made when new.
    const Node* find(const char* text, size_t length) {
        std::lock_guard<std::mutex> hold(lock);
        uint32_t h = 0;
        for (size_t i = 0; i < length; ++i) h = 5 * h + static_cast<uint32_t>(static_cast<signed char>(text[i]));
        for (const Node* n = buckets[h % buckets.size()]; n; n = n->next)
            if (n->hash == h && n->length == length && std::memcmp(n->text(), text, length) == 0) return n;

        if (count >= internedIdLimit) throw std::length_error("interned string pool full");
        if (length >= (size_t(1) << 31)) throw std::length_error("interned string too long");
        if (count + 1 > buckets.size()) grow(primeTableSize(static_cast<uint32_t>(count + 1)));
        Node* node = newEntry(length);
        char* copy = node->text();
        std::memcpy(copy, text, length);
        copy[length] = '\0';
        node->hash = h;
        node->id = static_cast<uint32_t>(count);
        node->length = static_cast<uint32_t>(length);
        std::atomic<const char**>& chunk = texts[node->id >> idChunkBits];
        if (!chunk.load(std::memory_order_relaxed)) {
            idChunkStore.emplace_back(new const char*[idChunkSize]);
            chunk.store(idChunkStore.back().get(), std::memory_order_release);
        }
        chunk.load(std::memory_order_relaxed)[node->id & (idChunkSize - 1)] = copy;
        Node*& head = buckets[h % buckets.size()];
        node->next = head;
        head = node;
        ++count;
        return node;
    }

    const char* text(uint32_t id) const {
        return texts[id >> idChunkBits].load(std::memory_order_acquire)[id & (idChunkSize - 1)];
    }

    char* allocateLocked(size_t size) {
        std::lock_guard<std::mutex> hold(lock);
        return allocate(size);
    }

private:

    char* allocate(size_t size) {
        if (size > blockSize) {
            // Too long for any block: a block of its own, and the current one stays in use.
            blocks.emplace_back(new char[size]);
            return blocks.back().get();
        }
        if (left < size) nextTextBlock();
        char* out = position;
        const size_t step = (size + 3) & ~size_t(3);
        position += step;
        left -= static_cast<uint32_t>(step);
        return out;
    }

    void nextTextBlock() {
        std::size_t bytes = 0;
        pooledBlocks.push_back(ObjectBlocks::nextBlock(textBlocks++, bytes));
        position = static_cast<char*>(pooledBlocks.back());
        left = static_cast<uint32_t>(bytes);
    }

    // Room for a text of `length` bytes and its NUL, then its node at a node's alignment.
    // Entries come from the same blocks as the bytes of poolAllocate, one after the other.
    Node* newEntry(size_t length) {
        const auto bytesAt = [length](const char* at) {
            const uintptr_t textEnd = reinterpret_cast<uintptr_t>(at) + length + 1;
            const uintptr_t nodeAt = (textEnd + alignof(Node) - 1) & ~uintptr_t(alignof(Node) - 1);
            return static_cast<size_t>(nodeAt - reinterpret_cast<uintptr_t>(at)) + sizeof(Node);
        };
        char* text = nullptr;
        size_t bytes = 0;
        if (length + 1 + alignof(Node) + sizeof(Node) > blockSize) {
            // Too long for any block: a block of its own (new[] aligns it for any object).
            bytes = (length + 1 + alignof(Node) - 1) / alignof(Node) * alignof(Node) + sizeof(Node);
            blocks.emplace_back(new char[bytes]);
            text = blocks.back().get();
        } else {
            if (left < bytesAt(position)) nextTextBlock();
            bytes = bytesAt(position);
            text = allocate(bytes);
        }
        Node* node = new (text + bytes - sizeof(Node)) Node;
        node->back = static_cast<uint32_t>(bytes - sizeof(Node));
        return node;
    }

    void grow(uint32_t size) {
        std::vector<Node*> fresh(size, nullptr);
        for (Node* chain : buckets) {
            while (chain) {
                Node* next = chain->next;
                Node*& head = fresh[chain->hash % size];
                chain->next = head;
                head = chain;
                chain = next;
            }
        }
        buckets.swap(fresh);
    }


    std::mutex lock;
    std::vector<Node*> buckets;
    size_t count = 0;
    // Every block stays listed here, so leak checkers see them as reachable. Entries (a text
    // and its node) and the bytes of poolAllocate come from blocks of ObjectBlocks::nextBlock
    // (small ones first, then huge pages); one longer than a small block has a block of its own.
    std::vector<std::unique_ptr<char[]>> blocks;
    std::vector<void*> pooledBlocks;
    size_t textBlocks = 0;
    char* position = nullptr;
    uint32_t left = 0;
    std::atomic<const char**> texts[idChunks] = {};
    std::vector<std::unique_ptr<const char*[]>> idChunkStore;
};

// Built on first use and never destroyed: names are interned from static initialisers and
// may still be read from static destructors.
NamePool& pool() {
    static NamePool* const instance = new NamePool;
    return *instance;
}

}  // namespace

uint32_t primeTableSize(uint32_t wanted) {
    for (uint32_t p : primeLadder)
        if (p >= wanted) return p;
    return primeLadder[sizeof primeLadder / sizeof primeLadder[0] - 1];
}

// Bytes are taken as signed chars: 200 counts as -56.
uint32_t internHash(const char* text) {
    uint32_t h = 0;
    for (const char* p = text; *p; ++p) h = 5 * h + static_cast<uint32_t>(static_cast<signed char>(*p));
    return h;
}

const char* internString(const char* text) { return pool().intern(text); }

uint32_t internStringId(const char* text, size_t length) { return pool().id(text, length); }

const char* internedText(uint32_t id) { return pool().text(id); }

char* poolAllocate(unsigned size) { return pool().allocateLocked(size); }
