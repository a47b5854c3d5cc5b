// AtsHostEntryPoints: the sixteen entry points of a loaded plug-in library as typed function
// pointers, with the one table of their names, and the step that binds them from a lookup.
//
// Called by whatever loads a plug-in and calls it as the host does: atshost's HostPluginLibrary,
// the Recorder's RecorderWrappedLibrary and the whole-system tests' PluginExports. Each binds once,
// right after the library is loaded, through its own lookup (name to address, null when the library
// does not export the name); the plug-ins themselves never include this header.
//
// Index i of AtsHostEntryPointNames is the same call everywhere, in the order of the interface's
// table: bit i of a found mask, and of a trace's exports mask, is that call. The pointers are
// borrowed from the library and stay valid only while it stays loaded; a missing one is null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/ats_calling_convention.h"
#include "runtime/ats_host_interface.h"

constexpr size_t AtsHostEntryPointCount = 16;

// The export names, in the order of the interface's table.
inline constexpr const char* AtsHostEntryPointNames[AtsHostEntryPointCount] = {
    "Load",     "Dispose",   "GetPluginVersion", "SetVehicleSpec", "Initialize", "Elapse",
    "SetPower", "SetBrake",  "SetReverser",      "KeyDown",        "KeyUp",      "HornBlow",
    "DoorOpen", "DoorClose", "SetSignal",        "SetBeaconData"};

// Bit i set for every entry point of the table.
constexpr uint32_t AtsHostAllEntryPoints = (1u << AtsHostEntryPointCount) - 1;

struct AtsHostEntryPoints {
    using LoadFunction = void(ATS_CALL*)();
    using DisposeFunction = void(ATS_CALL*)();
    using GetPluginVersionFunction = int32_t(ATS_CALL*)();
    using SetVehicleSpecFunction = void(ATS_CALL*)(AtsVehicleSpec);
    using InitializeFunction = void(ATS_CALL*)(int32_t);
    using ElapseFunction = AtsHandles(ATS_CALL*)(AtsVehicleState, int32_t*, int32_t*);
    using IntFunction = void(ATS_CALL*)(int32_t);
    using VoidFunction = void(ATS_CALL*)();
    using SetBeaconDataFunction = void(ATS_CALL*)(AtsBeaconData);

    // Index of Elapse in the table: the one call a plug-in cannot do without.
    static constexpr size_t ElapseIndex = 5;

    // Asks `lookup` (callable as void* lookup(const char* name)) for every name of the table, in
    // the table's order, and sets every pointer to what it answered (null for a missing one).
    // Returns the mask of the entry points found: bit i for AtsHostEntryPointNames[i].
    template <class Lookup>
    uint32_t Bind(Lookup&& lookup) {
        void* found[AtsHostEntryPointCount];
        uint32_t mask = 0;
        for (size_t i = 0; i < AtsHostEntryPointCount; ++i) {
            found[i] = lookup(AtsHostEntryPointNames[i]);
            if (found[i] != nullptr) mask |= 1u << i;
        }
        Take(found[0], Load);
        Take(found[1], Dispose);
        Take(found[2], GetPluginVersion);
        Take(found[3], SetVehicleSpec);
        Take(found[4], Initialize);
        Take(found[ElapseIndex], Elapse);
        Take(found[6], SetPower);
        Take(found[7], SetBrake);
        Take(found[8], SetReverser);
        Take(found[9], KeyDown);
        Take(found[10], KeyUp);
        Take(found[11], HornBlow);
        Take(found[12], DoorOpen);
        Take(found[13], DoorClose);
        Take(found[14], SetSignal);
        Take(found[15], SetBeaconData);
        return mask;
    }

    // The names whose bit is clear in `found`, in the table's order.
    static std::vector<std::string> MissingNames(uint32_t found) {
        std::vector<std::string> missing;
        for (size_t i = 0; i < AtsHostEntryPointCount; ++i) {
            if ((found & (1u << i)) == 0) missing.push_back(AtsHostEntryPointNames[i]);
        }
        return missing;
    }

    LoadFunction Load = nullptr;
    DisposeFunction Dispose = nullptr;
    GetPluginVersionFunction GetPluginVersion = nullptr;
    SetVehicleSpecFunction SetVehicleSpec = nullptr;
    InitializeFunction Initialize = nullptr;
    ElapseFunction Elapse = nullptr;
    IntFunction SetPower = nullptr;
    IntFunction SetBrake = nullptr;
    IntFunction SetReverser = nullptr;
    IntFunction KeyDown = nullptr;
    IntFunction KeyUp = nullptr;
    IntFunction HornBlow = nullptr;
    VoidFunction DoorOpen = nullptr;
    VoidFunction DoorClose = nullptr;
    IntFunction SetSignal = nullptr;
    SetBeaconDataFunction SetBeaconData = nullptr;

  private:
    // Function pointers of different types share one representation on every target we build.
    template <class Function>
    static void Take(void* address, Function& function) {
        function = reinterpret_cast<Function>(address);
    }
};
