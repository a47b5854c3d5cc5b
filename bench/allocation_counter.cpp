// Counting replacements for the allocator and the file-opening functions; see allocation_counter.h.
// The fortified inline forms of open() would clash with the definitions below.
#undef _FORTIFY_SOURCE
#include "bench/allocation_counter.h"

#include <dlfcn.h>
#include <fcntl.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>

extern "C" {
// Three process-wide counters are raised by replacements for operator new, the C allocation
// functions and the file-opening functions, which otherwise leave the work to glibc. The allocator
// is reached through its __libc_ names, which stay available although malloc and the rest are
// redefined here; the real opening functions are looked up by name on first use. operator new
// calls __libc_malloc, not malloc, so one request raises one counter and the two allocation counts
// can be added without counting it twice. Releases are passed on uncounted. Readers compare two
// Snapshot results.
void* __libc_malloc(size_t size);
void __libc_free(void* pointer);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void* __libc_valloc(size_t size);
void* __libc_pvalloc(size_t size);
}

// Every replacement must be visible to the libraries the program loads, whatever the build's
// default visibility.
#define COUNTED_EXPORT __attribute__((visibility("default")))

namespace {

// Constant-initialised, so the counters are ready even for allocations made before main or by the
// constructors of other static objects. Relaxed order is enough because each is only a tally and
// guards no other data.
std::atomic<uint64_t> g_operatorNew{0};
std::atomic<uint64_t> g_malloc{0};
std::atomic<uint64_t> g_fileOpens{0};

// Counts the call before trying it, so a failed request counts too. A size of 0 becomes 1 because
// operator new must return a non-null pointer even for an empty request.
void* CountedNew(size_t size) {
    g_operatorNew.fetch_add(1, std::memory_order_relaxed);
    void* pointer = __libc_malloc(size == 0 ? 1 : size);
    if (pointer == nullptr) throw std::bad_alloc();
    return pointer;
}

// Follows the same rules as CountedNew, but takes the block from __libc_memalign. glibc lets such
// a block be released with plain __libc_free, which the aligned operator delete forms rely on.
void* CountedAlignedNew(size_t size, std::align_val_t alignment) {
    g_operatorNew.fetch_add(1, std::memory_order_relaxed);
    void* pointer = __libc_memalign(static_cast<size_t>(alignment), size == 0 ? 1 : size);
    if (pointer == nullptr) throw std::bad_alloc();
    return pointer;
}

void CountMalloc() {
    g_malloc.fetch_add(1, std::memory_order_relaxed);
}

// Called before the real function runs, so the count is of attempts: opening a path that does not
// exist raises it as well.
void CountOpen() {
    g_fileOpens.fetch_add(1, std::memory_order_relaxed);
}

// The C library's own definition of `name`, found past this program.
template <class F>
F Next(const char* name) {
    // RTLD_NEXT starts the search after the object holding this code. A default search could find
    // the replacement itself, which would then call itself without end. F must match the real
    // function's signature, since the cast checks nothing.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// O_TMPFILE shares a bit with O_DIRECTORY, so the whole mask has to match. With O_DIRECTORY alone
// the AND is non-zero but differs from O_TMPFILE, giving false; a looser test would read a mode
// argument the caller never passed.
bool NeedsMode(int flags) {
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

}  // namespace

// The three loads are separate, so while other threads are allocating, the values may belong to
// slightly different moments.
AllocationCounter::Counts AllocationCounter::Snapshot() {
    return Counts{g_operatorNew.load(std::memory_order_relaxed),
                  g_malloc.load(std::memory_order_relaxed),
                  g_fileOpens.load(std::memory_order_relaxed)};
}

// Building this text allocates through operator new and so raises the live counters. The object's
// own values are copies and do not change, but a later Snapshot includes that work.
std::string AllocationCounter::Counts::ToString() const {
    return std::to_string(OperatorNew) + " operator new, " + std::to_string(Malloc) +
           " malloc-family, " + std::to_string(FileOpens) + " file opens";
}

// Global operator new and delete.
COUNTED_EXPORT void* operator new(size_t size) {
    return CountedNew(size);
}
COUNTED_EXPORT void* operator new[](size_t size) {
    return CountedNew(size);
}
// CountedNew reports failure by throwing, and an exception leaving a noexcept function would end
// the program, so it is turned into the null result that nothrow callers test for.
COUNTED_EXPORT void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedNew(size);
    } catch (...) {
        return nullptr;
    }
}
COUNTED_EXPORT void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedNew(size);
    } catch (...) {
        return nullptr;
    }
}
COUNTED_EXPORT void* operator new(size_t size, std::align_val_t alignment) {
    return CountedAlignedNew(size, alignment);
}
COUNTED_EXPORT void* operator new[](size_t size, std::align_val_t alignment) {
    return CountedAlignedNew(size, alignment);
}
COUNTED_EXPORT void* operator new(size_t size, std::align_val_t alignment,
                                  const std::nothrow_t&) noexcept {
    try {
        return CountedAlignedNew(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
COUNTED_EXPORT void* operator new[](size_t size, std::align_val_t alignment,
                                    const std::nothrow_t&) noexcept {
    try {
        return CountedAlignedNew(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
// All the delete forms below do the same: glibc finds the block's extent from the pointer, so the
// size and alignment arguments are not needed, and null is accepted.
COUNTED_EXPORT void operator delete(void* pointer) noexcept {
    __libc_free(pointer);
}
COUNTED_EXPORT void operator delete[](void* pointer) noexcept {
    __libc_free(pointer);
}
COUNTED_EXPORT void operator delete(void* pointer, size_t) noexcept {
    __libc_free(pointer);
}
COUNTED_EXPORT void operator delete[](void* pointer, size_t) noexcept {
    __libc_free(pointer);
}
COUNTED_EXPORT void operator delete(void* pointer, const std::nothrow_t&) noexcept {
    __libc_free(pointer);
}
COUNTED_EXPORT void operator delete[](void* pointer, const std::nothrow_t&) noexcept {
    __libc_free(pointer);
}
COUNTED_EXPORT void operator delete(void* pointer, std::align_val_t) noexcept {
    __libc_free(pointer);
}
COUNTED_EXPORT void operator delete[](void* pointer, std::align_val_t) noexcept {
    __libc_free(pointer);
}
COUNTED_EXPORT void operator delete(void* pointer, size_t, std::align_val_t) noexcept {
    __libc_free(pointer);
}
COUNTED_EXPORT void operator delete[](void* pointer, size_t, std::align_val_t) noexcept {
    __libc_free(pointer);
}
COUNTED_EXPORT void operator delete(void* pointer, std::align_val_t,
                                    const std::nothrow_t&) noexcept {
    __libc_free(pointer);
}
COUNTED_EXPORT void operator delete[](void* pointer, std::align_val_t,
                                      const std::nothrow_t&) noexcept {
    __libc_free(pointer);
}

extern "C" {

// The C allocation functions.
COUNTED_EXPORT void* malloc(size_t size) {
    CountMalloc();
    return __libc_malloc(size);
}
COUNTED_EXPORT void free(void* pointer) {
    __libc_free(pointer);
}
// Count and size are passed on unmultiplied, which leaves the check for an overflowing product to
// the C library.
COUNTED_EXPORT void* calloc(size_t count, size_t size) {
    CountMalloc();
    return __libc_calloc(count, size);
}
// Each call counts once, also when the block shrinks or stays in place.
COUNTED_EXPORT void* realloc(void* pointer, size_t size) {
    CountMalloc();
    return __libc_realloc(pointer, size);
}
COUNTED_EXPORT void* memalign(size_t alignment, size_t size) {
    CountMalloc();
    return __libc_memalign(alignment, size);
}
COUNTED_EXPORT void* aligned_alloc(size_t alignment, size_t size) {
    CountMalloc();
    return __libc_memalign(alignment, size);
}
COUNTED_EXPORT int posix_memalign(void** result, size_t alignment, size_t size) {
    CountMalloc();
    // A power of two has a single bit set, so ANDing it with itself minus one gives 0: 64 & 63 is
    // 0 and passes, 24 & 23 is 16 and is refused. The call has already been counted by then.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* pointer = __libc_memalign(alignment, size);
    // Errors are returned, not put in errno, and *result is written only on success.
    if (pointer == nullptr) return ENOMEM;
    *result = pointer;
    return 0;
}
COUNTED_EXPORT void* valloc(size_t size) {
    CountMalloc();
    return __libc_valloc(size);
}
COUNTED_EXPORT void* pvalloc(size_t size) {
    CountMalloc();
    return __libc_pvalloc(size);
}

// The file-opening functions. The mode argument is there only when the flags create a file.
#define READ_OPEN_MODE(flags, mode)                         \
    mode_t mode = 0;                                        \
    if (NeedsMode(flags)) {                                 \
        va_list arguments;                                  \
        va_start(arguments, flags);                         \
        mode = static_cast<mode_t>(va_arg(arguments, int)); \
        va_end(arguments);                                  \
    }

COUNTED_EXPORT int open(const char* path, int flags, ...) {
    READ_OPEN_MODE(flags, mode);
    CountOpen();
    // The lookup runs once, on the first call, and the static keeps its result. The mode is passed
    // on even when the caller gave none; it is then 0 and the real function ignores it.
    static auto real = Next<int (*)(const char*, int, ...)>("open");
    return real(path, flags, mode);
}
COUNTED_EXPORT int open64(const char* path, int flags, ...) {
    READ_OPEN_MODE(flags, mode);
    CountOpen();
    // Each 64-bit form looks up its own name, so the caller gets the large-file behaviour it asked
    // for.
    static auto real = Next<int (*)(const char*, int, ...)>("open64");
    return real(path, flags, mode);
}
COUNTED_EXPORT int openat(int directory, const char* path, int flags, ...) {
    READ_OPEN_MODE(flags, mode);
    CountOpen();
    static auto real = Next<int (*)(int, const char*, int, ...)>("openat");
    return real(directory, path, flags, mode);
}
COUNTED_EXPORT int openat64(int directory, const char* path, int flags, ...) {
    READ_OPEN_MODE(flags, mode);
    CountOpen();
    static auto real = Next<int (*)(int, const char*, int, ...)>("openat64");
    return real(directory, path, flags, mode);
}
// The mode is an ordinary parameter here, so there are no flags to examine.
COUNTED_EXPORT int creat(const char* path, mode_t mode) {
    CountOpen();
    static auto real = Next<int (*)(const char*, mode_t)>("creat");
    return real(path, mode);
}
COUNTED_EXPORT int creat64(const char* path, mode_t mode) {
    CountOpen();
    static auto real = Next<int (*)(const char*, mode_t)>("creat64");
    return real(path, mode);
}
COUNTED_EXPORT FILE* fopen(const char* path, const char* mode) {
    CountOpen();
    static auto real = Next<FILE* (*)(const char*, const char*)>("fopen");
    return real(path, mode);
}
COUNTED_EXPORT FILE* fopen64(const char* path, const char* mode) {
    CountOpen();
    static auto real = Next<FILE* (*)(const char*, const char*)>("fopen64");
    return real(path, mode);
}

}  // extern "C"
