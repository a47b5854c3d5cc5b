// ABI host: loads a plug-in DLL through the real Windows loader, finds the sixteen entry points by
// their plain names and calls each through a pointer of the host's signature. On 32-bit Windows
// every call goes through a small assembly thunk that compares the stack pointer before the
// arguments are pushed with the one after the call returns, so that each export is seen to remove
// exactly its argument bytes (standard call), including the hidden result address of Elapse.
//
// Usage: abi_host PLUGIN.dll   (exit status 0 when every check passes)
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/ats_host_interface.h"

namespace {

int g_failures = 0;

void Check(bool ok, const std::string& what) {
    if (!ok) {
        ++g_failures;
        std::printf("FAILED: %s\n", what.c_str());
    } else {
        std::printf("ok: %s\n", what.c_str());
    }
}

}  // namespace

#if defined(__i386__)
// uint32_t AbiCallStdcall(fn, args, argBytes, int32_t* stackDelta): copies argBytes of args onto
// the stack, calls fn, and stores how far the stack pointer after the call differs from where it
// stood before the arguments were copied (0 when the callee removed exactly argBytes). Returns eax.
extern "C" uint32_t __cdecl AbiCallStdcall(const void* fn, const void* args, uint32_t argBytes,
                                           int32_t* stackDelta);
__asm__(
    ".text\n"
    ".globl _AbiCallStdcall\n"
    "_AbiCallStdcall:\n"
    "    pushl %ebp\n"
    "    movl %esp, %ebp\n"
    "    pushl %esi\n"
    "    pushl %edi\n"
    "    pushl %ebx\n"
    "    movl %esp, %ebx\n"      // stack pointer before the arguments
    "    movl 16(%ebp), %ecx\n"  // argBytes
    "    subl %ecx, %esp\n"
    "    movl %esp, %edi\n"
    "    movl 12(%ebp), %esi\n"  // args
    "    cld\n"
    "    rep movsb\n"
    "    call *8(%ebp)\n"
    "    movl %esp, %ecx\n"
    "    subl %ebx, %ecx\n"
    "    movl 20(%ebp), %edx\n"
    "    movl %ecx, (%edx)\n"
    "    movl %ebx, %esp\n"
    "    popl %ebx\n"
    "    popl %edi\n"
    "    popl %esi\n"
    "    popl %ebp\n"
    "    ret\n");

namespace {

// Calls `fn` with the argument bytes `args` and checks the callee removed exactly those bytes.
uint32_t Call(const char* name, FARPROC fn, const std::vector<uint8_t>& args) {
    int32_t delta = 12345;
    uint32_t eax = AbiCallStdcall(reinterpret_cast<const void*>(fn), args.data(),
                                  static_cast<uint32_t>(args.size()), &delta);
    Check(delta == 0, std::string(name) + " removes " + std::to_string(args.size()) +
                          " argument bytes (stack off by " + std::to_string(delta) + ")");
    return eax;
}

template <class T>
void Append(std::vector<uint8_t>& bytes, const T& value) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof(T));
}

}  // namespace
#endif

namespace {

struct Exports {
    FARPROC Load, Dispose, GetPluginVersion, SetVehicleSpec, Initialize, Elapse, SetPower, SetBrake,
        SetReverser, KeyDown, KeyUp, HornBlow, DoorOpen, DoorClose, SetSignal, SetBeaconData;
};

using VoidFn = void(__stdcall*)();
using IntFn = int32_t(__stdcall*)();
using IntArgFn = void(__stdcall*)(int32_t);
using SpecFn = void(__stdcall*)(AtsVehicleSpec);
using BeaconFn = void(__stdcall*)(AtsBeaconData);
using ElapseFn = AtsHandles(__stdcall*)(AtsVehicleState, int32_t*, int32_t*);

// FARPROC to the entry point's real signature (through void*, which the compiler does not warn on).
template <class F>
F As(FARPROC fn) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(fn));
}

int32_t Version(const Exports& e) {
#if defined(__i386__)
    return static_cast<int32_t>(Call("GetPluginVersion", e.GetPluginVersion, {}));
#else
    return As<IntFn>(e.GetPluginVersion)();
#endif
}

void CallVoid(const char* name, FARPROC fn) {
#if defined(__i386__)
    Call(name, fn, {});
#else
    (void)name;
    As<VoidFn>(fn)();
#endif
}

void CallInt(const char* name, FARPROC fn, int32_t value) {
#if defined(__i386__)
    std::vector<uint8_t> args;
    Append(args, value);
    Call(name, fn, args);
#else
    (void)name;
    As<IntArgFn>(fn)(value);
#endif
}

void CallSpec(FARPROC fn, const AtsVehicleSpec& vehicleSpec) {
#if defined(__i386__)
    std::vector<uint8_t> args;
    Append(args, vehicleSpec);
    Call("SetVehicleSpec", fn, args);
#else
    As<SpecFn>(fn)(vehicleSpec);
#endif
}

void CallBeacon(FARPROC fn, const AtsBeaconData& beacon) {
#if defined(__i386__)
    std::vector<uint8_t> args;
    Append(args, beacon);
    Call("SetBeaconData", fn, args);
#else
    As<BeaconFn>(fn)(beacon);
#endif
}

AtsHandles CallElapse(FARPROC fn, const AtsVehicleState& state, int32_t* panel, int32_t* sound) {
#if defined(__i386__)
    AtsHandles result{-1, -1, -1, -1};
    std::vector<uint8_t> args;
    Append(args, &result);  // the hidden result address comes first
    Append(args, state);
    Append(args, panel);
    Append(args, sound);
    uint32_t eax = Call("Elapse", fn, args);
    Check(eax == reinterpret_cast<uintptr_t>(&result), "Elapse returns the result address");
    return result;
#else
    return As<ElapseFn>(fn)(state, panel, sound);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: abi_host PLUGIN.dll\n");
        return 2;
    }
    HMODULE module = LoadLibraryA(argv[1]);
    if (module == nullptr) {
        std::printf("FAILED: LoadLibrary(%s): error %lu\n", argv[1], GetLastError());
        return 1;
    }
    Exports e{};
    struct Named {
        const char* name;
        FARPROC* slot;
    };
    const Named names[] = {
        {"Load", &e.Load},
        {"Dispose", &e.Dispose},
        {"GetPluginVersion", &e.GetPluginVersion},
        {"SetVehicleSpec", &e.SetVehicleSpec},
        {"Initialize", &e.Initialize},
        {"Elapse", &e.Elapse},
        {"SetPower", &e.SetPower},
        {"SetBrake", &e.SetBrake},
        {"SetReverser", &e.SetReverser},
        {"KeyDown", &e.KeyDown},
        {"KeyUp", &e.KeyUp},
        {"HornBlow", &e.HornBlow},
        {"DoorOpen", &e.DoorOpen},
        {"DoorClose", &e.DoorClose},
        {"SetSignal", &e.SetSignal},
        {"SetBeaconData", &e.SetBeaconData},
    };
    for (const Named& n : names) {
        *n.slot = GetProcAddress(module, n.name);
        Check(*n.slot != nullptr, std::string("export ") + n.name + " found by its plain name");
    }
    if (g_failures != 0) return 1;

    std::vector<int32_t> panel(256, 0);
    std::vector<int32_t> sound(256, 0);
    Check(Version(e) == 131072, "GetPluginVersion before Load is 131072");
    CallVoid("Load", e.Load);
    CallSpec(e.SetVehicleSpec, AtsVehicleSpec{8, 5, 1, 6, 10});
    CallInt("Initialize", e.Initialize, 0);
    AtsVehicleState state{};
    state.Location = 100.0;
    state.Time = 1000;
    AtsHandles first = CallElapse(e.Elapse, state, panel.data(), sound.data());
    Check(first.Brake == 0 && first.Power == 0 && first.Reverser == 0 && first.ConstantSpeed == 0,
          "Elapse before any handle call returns all 0");
    CallInt("SetBrake", e.SetBrake, 3);
    CallInt("SetPower", e.SetPower, 2);
    CallInt("SetReverser", e.SetReverser, 1);
    CallInt("KeyDown", e.KeyDown, 0);
    CallInt("KeyUp", e.KeyUp, 0);
    CallInt("HornBlow", e.HornBlow, 0);
    CallVoid("DoorOpen", e.DoorOpen);
    CallVoid("DoorClose", e.DoorClose);
    CallInt("SetSignal", e.SetSignal, 1);
    CallBeacon(e.SetBeaconData, AtsBeaconData{44, 1, 10.0f, 0});
    state.Time = 1016;
    AtsHandles second = CallElapse(e.Elapse, state, panel.data(), sound.data());
    Check(
        second.Brake == 3 && second.Power == 2 && second.Reverser == 1 && second.ConstantSpeed == 0,
        "after SetBrake(3), SetPower(2), SetReverser(1) Elapse returns 3, 2, 1, 0 (got " +
            std::to_string(second.Brake) + ", " + std::to_string(second.Power) + ", " +
            std::to_string(second.Reverser) + ", " + std::to_string(second.ConstantSpeed) + ")");
    CallVoid("Dispose", e.Dispose);
    Check(Version(e) == 131072, "GetPluginVersion after Dispose is 131072");
    FreeLibrary(module);
    std::printf("%s\n", g_failures == 0 ? "ABI host: all checks passed" : "ABI host: FAILED");
    return g_failures == 0 ? 0 : 1;
}
