/*
 * Drives a copy of the built library the way a host would and records what each frame writes.
 * Handle and vehicle spec calls go both to the library and to a model of the expected handles, so
 * a test can compare the two after a frame. Settings files must be written before Load, and frames
 * come after Initialize.
 */
#include "tests/miravel_vehicle.h"

#include <filesystem>
#include <sstream>

#include "runtime/ats_host_entry_points.h"

namespace {

// A slot counts as written when it no longer holds Sentinel, so writing Sentinel itself would go
// unnoticed.
std::vector<int> Written(const std::vector<int32_t>& slots) {
    std::vector<int> written;
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] != MiravelVehicle::Sentinel) written.push_back(static_cast<int>(i));
    return written;
}

}  // namespace

MiravelVehicle::MiravelVehicle(const std::string& builtLibrary) {
    _libraryName = std::filesystem::u8path(builtLibrary).filename().u8string();
    std::string copy = _folder.CopyLibrary(builtLibrary, _libraryName);
    _folder.AttachLog();
    _exports = std::make_unique<PluginExports>(copy);
}

std::string MiravelVehicle::GoodParameters() const {
    return "[" + _libraryName + "]\nStStopPatternTablePath = pattern.csv\n";
}

std::string MiravelVehicle::GoodPattern() {
    return "0,0\n50,25\n100,45\n200,65\n400,95\n";
}

void MiravelVehicle::WriteGoodFiles() {
    _folder.Write("PluginParameters.txt", GoodParameters());
    _folder.Write("pattern.csv", GoodPattern());
}

// Attaches the log again on each load; a test that wants none calls Exports().Load() directly.
void MiravelVehicle::Load() {
    _folder.AttachLog();
    _exports->Load();
}

void MiravelVehicle::SetVehicleSpec(const AtsVehicleSpec& vehicleSpec) {
    _expected.OnSetVehicleSpec(vehicleSpec);
    _exports->SetVehicleSpec(vehicleSpec);
}

void MiravelVehicle::SetPower(int32_t position) {
    _expected.OnSetPower(position);
    _exports->SetPower(position);
}

void MiravelVehicle::SetBrake(int32_t position) {
    _expected.OnSetBrake(position);
    _exports->SetBrake(position);
}

void MiravelVehicle::SetReverser(int32_t position) {
    _expected.OnSetReverser(position);
    _exports->SetReverser(position);
}

std::vector<int> MiravelVehicle::Frame::PanelWritten() const {
    return Written(Panel);
}

std::vector<int> MiravelVehicle::Frame::SoundWritten() const {
    return Written(Sound);
}

// Both arrays start afresh, so a value kept from an earlier frame reads as unwritten.
MiravelVehicle::Frame MiravelVehicle::Elapse(const AtsVehicleState& state) {
    Frame frame;
    frame.Panel.assign(ArrayLength, Sentinel);
    frame.Sound.assign(ArrayLength, Sentinel);
    frame.Handles = _exports->Elapse(state, frame.Panel.data(), frame.Sound.data());
    return frame;
}

MiravelVehicle::Frame MiravelVehicle::Elapse(int32_t time, double location) {
    AtsVehicleState state{};
    state.Time = time;
    state.Location = location;
    return Elapse(state);
}

// Leaves writing the files and Dispose to the caller, and returns the second frame.
MiravelVehicle::Frame MiravelVehicle::DriveOneRun() {
    Load();
    SetVehicleSpec(TestVehicleSpec);
    _exports->Initialize(0);
    SetPower(3);
    SetReverser(1);
    Elapse(1000, 100.0);
    return Elapse(1016, 100.0);
}

std::vector<std::string> MiravelVehicle::ErrorLinesSince(std::uintmax_t offset) const {
    std::vector<std::string> errors;
    std::istringstream lines(_folder.LogSince(offset));
    for (std::string line; std::getline(lines, line);) {
        for (const char* name : AtsHostEntryPointNames) {
            // Only a prefix match counts: "Load: PluginParameters.txt:3: ..." is an error,
            // "PluginParameters.txt:3: ..." a warning.
            if (line.rfind(std::string(name) + ": ", 0) == 0) errors.push_back(line);
        }
    }
    return errors;
}
