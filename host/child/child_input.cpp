/*
 * Turns a run's place, the scenario parts that drive it and the message language into one string
 * of bytes and back. Nothing in the bytes names a field: Encode and Decode agree only by handling
 * the same fields in the same order and with the same types, so a change to one needs its match in
 * the other. Lists travel as a count followed by the items.
 */
#include "host/child/child_input.h"

#include "host/child/byte_text.h"

namespace {

void PutNumbers(ByteWriter& w, const std::vector<double>& values) {
    w.Put<uint32_t>(static_cast<uint32_t>(values.size()));
    for (double v : values) w.Put(v);
}

std::vector<double> GetNumbers(ByteReader& r) {
    std::vector<double> values(r.GetCount(sizeof(double)));
    for (double& v : values) v = r.Get<double>();
    return values;
}

}  // namespace

std::string ChildInput::Encode(const RunPlace& place, const Scenario& s, MessageLanguage language) {
    ByteWriter w;
    w.Put(static_cast<uint8_t>(language));
    for (const std::string* text : {&place.PluginCopy, &place.GivenPath, &place.VehiclePath,
                                    &place.LogPath, &place.CapturePath}) {
        w.PutText(*text);
    }
    w.Put(s.Vehicle);
    PutNumbers(w, s.PowerAcceleration);
    PutNumbers(w, s.BrakeDeceleration);
    for (double v :
         {s.EmergencyDeceleration, s.CoastingDeceleration, s.StartLocation, s.StartSpeed}) {
        w.Put(v);
    }
    // A braced list in a range-for must hold a single type, so the flag travels as an int32_t, 1
    // or 0.
    for (int32_t v :
         {s.StartTime, s.InitialHandlePosition, s.Step, s.StartBrake, s.StartPower, s.StartReverser,
          s.EndTime, static_cast<int32_t>(s.EndWhenStopped), s.EndAfterStop}) {
        w.Put(v);
    }
    w.Put<uint32_t>(static_cast<uint32_t>(s.Signals.size()));
    for (const ScenarioSignal& x : s.Signals) w.Put(x);
    w.Put<uint32_t>(static_cast<uint32_t>(s.Beacons.size()));
    for (const ScenarioBeacon& x : s.Beacons) w.Put(x);
    w.Put<uint32_t>(static_cast<uint32_t>(s.Actions.size()));
    for (const DriverAction& x : s.Actions) w.Put(x);
    w.Put<uint32_t>(static_cast<uint32_t>(s.HeldPanel.size()));
    for (const HeldPanelSlot& x : s.HeldPanel) w.Put(x);
    return w.Take();
}

bool ChildInput::Decode(const char* data, size_t size, RunPlace& place, Scenario& s,
                        MessageLanguage& language) {
    ByteReader r(data, size);
    const uint8_t languageByte = r.Get<uint8_t>();
    // Refused before the cast, so language never holds a value past Pseudo.
    if (languageByte > static_cast<uint8_t>(MessageLanguage::Pseudo)) return false;
    language = static_cast<MessageLanguage>(languageByte);
    for (std::string* text : {&place.PluginCopy, &place.GivenPath, &place.VehiclePath,
                              &place.LogPath, &place.CapturePath}) {
        *text = r.GetText();
    }
    s.Vehicle = r.Get<AtsVehicleSpec>();
    s.PowerAcceleration = GetNumbers(r);
    s.BrakeDeceleration = GetNumbers(r);
    for (double* v :
         {&s.EmergencyDeceleration, &s.CoastingDeceleration, &s.StartLocation, &s.StartSpeed}) {
        *v = r.Get<double>();
    }
    int32_t endWhenStopped = 0;
    for (int32_t* v :
         {&s.StartTime, &s.InitialHandlePosition, &s.Step, &s.StartBrake, &s.StartPower,
          &s.StartReverser, &s.EndTime, &endWhenStopped, &s.EndAfterStop}) {
        *v = r.Get<int32_t>();
    }
    s.EndWhenStopped = endWhenStopped != 0;
    // decltype(item) is a reference here, and decay_t strips it to the plain item type for Get.
    auto list = [&r](auto& items) {
        items.resize(r.GetCount(sizeof(items[0])));
        for (auto& item : items) item = r.Get<std::decay_t<decltype(item)>>();
    };
    list(s.Signals);
    list(s.Beacons);
    list(s.Actions);
    list(s.HeldPanel);
    // The reads above are not checked one by one, so when this returns false place and s may
    // already be partly overwritten. Bytes left over count as damage too.
    return r.Good() && r.AtEnd();
}
