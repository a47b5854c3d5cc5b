/*
 * Opens the library, looks up each name of ExportNames into a list of addresses, and hands these
 * by index to the typed members only when none is missing. The order of the names and the numbers
 * in the take calls therefore have to change together.
 */
#include "host/plugin_library.h"

#include "platform/platform_library.h"

const std::vector<std::string>& HostPluginLibrary::ExportNames() {
    static const std::vector<std::string> names = {
        "Load",     "Dispose",   "GetPluginVersion", "SetVehicleSpec", "Initialize", "Elapse",
        "SetPower", "SetBrake",  "SetReverser",      "KeyDown",        "KeyUp",      "HornBlow",
        "DoorOpen", "DoorClose", "SetSignal",        "SetBeaconData"};
    return names;
}

HostPluginLibrary::HostPluginLibrary(const std::string& path) {
    std::string reason;
    _library = PlatformLibrary::Open(path, reason);
    if (_library == nullptr) {
        throw HostPluginLoadError("The plug-in cannot be loaded: " + path + ": " + reason);
    }
    std::vector<void*> found;
    std::string missing;
    for (const std::string& name : ExportNames()) {
        void* address = PlatformLibrary::FindExport(_library, name.c_str());
        if (address == nullptr) missing += (missing.empty() ? "" : ", ") + name;
        // A null is stored too, so that indices stay in step with the names while the search goes
        // on.
        found.push_back(address);
    }
    if (!missing.empty()) {
        // The destructor does not run when a constructor throws, so the library has to be closed
        // here.
        PlatformLibrary::Close(_library);
        _library = nullptr;
        throw HostPluginLoadError("The plug-in lacks the export(s) " + missing + ": " + path);
    }
    // Function pointers of different types share one representation on every target we build.
    auto take = [&found](size_t i, auto& function) {
        // The type comes from the member, not from the export: a wrong index would still compile
        // and call one function with another's signature.
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(found[i]);
    };
    take(0, Load);
    take(1, Dispose);
    take(2, GetPluginVersion);
    take(3, SetVehicleSpec);
    take(4, Initialize);
    take(5, Elapse);
    take(6, SetPower);
    take(7, SetBrake);
    take(8, SetReverser);
    take(9, KeyDown);
    take(10, KeyUp);
    take(11, HornBlow);
    take(12, DoorOpen);
    take(13, DoorClose);
    take(14, SetSignal);
    take(15, SetBeaconData);
}

HostPluginLibrary::~HostPluginLibrary() {
    PlatformLibrary::Close(_library);
}
