#ifndef VN_COMMON_SHAREDLIBRARY_H
#define VN_COMMON_SHAREDLIBRARY_H

#include <string>

// A shared library opened when a work mode first needs it rather than at start-up. Every
// library the executable names is loaded and relocated before main(), with all it depends on:
// the transfer and pattern libraries alone bring in some forty more, which made a
// "--version" cost several times what printing it does. Callers keep one SharedLibrary per
// library in a function-local static, so the library is opened once, by whichever thread
// comes first. A library stays loaded for the life of the process (its exit handlers and
// the pointers taken from it must outlive every caller).
class SharedLibrary {
public:
    // Opens the library of that file name (its soname, looked up as the dynamic loader looks
    // up the executable's own libraries). Failure: error (4,1,1,2) naming the library and
    // the loader's reason.
    explicit SharedLibrary(const char* fileName);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Points `function` at the library's symbol `name`. Failure (a library older than the
    // one the program was built against): error (4,1,1,2) naming the symbol.
    template <class Function>
    void bind(Function*& function, const char* name) const {
        function = reinterpret_cast<Function*>(symbol(name));
    }

    const std::string& fileName() const { return name; }

private:
    void* symbol(const char* symbolName) const;

    std::string name;
    void* handle;
};

#endif
