// Linked into the targets whose parsers run in the system's TinyXML, which is not instrumented:
// a read past a buffer there shows only when what follows is no NUL and the bytes reach an
// intercepted call. Every allocation is filled with non-zero bytes, not only its first 4 KiB.
extern "C" const char* __asan_default_options() {
    return "malloc_fill_byte=190:max_malloc_fill_size=268435456:detect_leaks=0";
}
