// Linked into each plug-in DLL (not into programs): gives back, when the DLL is unloaded, what the
// statically linked POSIX-thread runtime took for the thread that loaded it.
//
// The runtime (winpthreads, under libstdc++'s exception handling and thread-local data) allocates
// one TLS index the first time any code of the DLL needs it, and a thread record for the calling
// thread; it never frees either, because it expects to live in its own DLL until the process
// ends. Statically linked into a plug-in that a host loads and unloads again, every load/unload
// cycle leaked one TLS index and a few kilobytes, and after about a thousand cycles TlsAlloc
// failed and the runtime aborted the host process.
//
// Two TLS callbacks of this DLL fix that, around the runtime's own callback (which sorts between
// them, in section .CRT$XLF; the loader runs TLS callbacks in array order for every reason):
// - After it (.CRT$XLY), at process attach: the runtime takes its index at once, for this thread,
//   and the index is noted: it is the lowest free index just before, and this thread's slot in it
//   is then set, which no other thread could have done. At process detach by FreeLibrary (not at
//   process exit) the noted index is freed, after the runtime's own process-detach callback.
// - Before it (.CRT$XLE), at process detach by FreeLibrary: every other TLS callback of the DLL
//   is run with thread detach for the unloading thread, as if that thread left the DLL, so the
//   runtime releases the thread's record and thread-local data before it detaches.
//
// Runs under the loader lock, on the thread that loads or unloads the DLL.
#include <windows.h>
// After windows.h, which it needs.
#include <pthread.h>

extern "C" const IMAGE_TLS_DIRECTORY _tls_used;

namespace __gnu_cxx {
// libstdc++: releases the emergency pool that its exception handling allocated at start-up.
void __freeres();
}  // namespace __gnu_cxx

namespace {

DWORD g_runtimeIndex = TLS_OUT_OF_INDEXES;

// Runs before the runtime's callback.
void NTAPI BeforeRuntime(PVOID module, DWORD reason, PVOID reserved);

// Runs after the runtime's callback: notes its index at attach, frees it at detach.
void NTAPI AfterRuntime(PVOID, DWORD reason, PVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        DWORD probe = TlsAlloc();
        if (probe == TLS_OUT_OF_INDEXES) return;
        TlsFree(probe);
        (void)pthread_self();
        if (TlsGetValue(probe) != nullptr) g_runtimeIndex = probe;
    } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr &&
               g_runtimeIndex != TLS_OUT_OF_INDEXES) {
        TlsFree(g_runtimeIndex);
        g_runtimeIndex = TLS_OUT_OF_INDEXES;
        // No exception of this DLL's code can be in flight while it is being unloaded.
        __gnu_cxx::__freeres();
    }
}

void NTAPI BeforeRuntime(PVOID module, DWORD reason, PVOID reserved) {
    // At process exit (reserved not null) the process takes everything with it.
    if (reason != DLL_PROCESS_DETACH || reserved != nullptr) return;
    if (g_runtimeIndex == TLS_OUT_OF_INDEXES) return;
    auto callbacks = reinterpret_cast<const PIMAGE_TLS_CALLBACK*>(_tls_used.AddressOfCallBacks);
    for (; callbacks != nullptr && *callbacks != nullptr; ++callbacks) {
        if (*callbacks != BeforeRuntime && *callbacks != AfterRuntime)
            (*callbacks)(module, DLL_THREAD_DETACH, nullptr);
    }
}

}  // namespace

extern "C" {
__attribute__((section(".CRT$XLE"), used)) PIMAGE_TLS_CALLBACK platform_dll_runtime_before =
    BeforeRuntime;
__attribute__((section(".CRT$XLY"), used)) PIMAGE_TLS_CALLBACK platform_dll_runtime_after =
    AfterRuntime;
}
