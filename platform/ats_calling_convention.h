// The calling convention and export decoration of the host's plug-in entry points.
//
// Every export of a plug-in is declared as
//     ATS_EXPORT int32_t ATS_CALL GetPluginVersion() noexcept;
// On 32-bit Windows that is the standard-call convention (the callee removes its arguments) under
// the plain, undecorated name (the build links with --kill-at); on 64-bit Windows the one x64
// convention; natively a plain C function with default visibility, all else in the library hidden.
#pragma once

#if defined(_WIN32)
#define ATS_EXPORT extern "C" __declspec(dllexport)
#if defined(__i386__) || defined(_M_IX86)
#define ATS_CALL __stdcall
#else
#define ATS_CALL
#endif
#else
#define ATS_EXPORT extern "C" __attribute__((visibility("default")))
#define ATS_CALL
#endif
