#include "host/output/csv_writer.h"

#include <array>
#include <set>

#include "host/text/number_text.h"

namespace {

std::string Quoted(const std::string& text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : " | ") + item;
    return out;
}

}  // namespace

std::string CsvWriter::Write(const Scenario& scenario, const RunRecord& record,
                             const RunSummary& summary) {
    std::set<int32_t> panelColumns;
    std::set<int32_t> soundColumns;
    for (const HeldPanelSlot& held : scenario.HeldPanel) panelColumns.insert(held.Index);
    for (const FrameRecord& f : record.Frames) {
        for (const SlotChange& c : f.PanelChanges) panelColumns.insert(c.Index);
        for (const SlotChange& c : f.SoundChanges) soundColumns.insert(c.Index);
    }
    std::string out =
        "frame,time_ms,location_m,speed_kmh,brake,power,reverser,constant_speed,driver_brake,"
        "driver_power,driver_reverser,bell,red_lamp,emergency_brake";
    for (int32_t i : panelColumns) out += ",panel_" + std::to_string(i);
    for (int32_t i : soundColumns) out += ",sound_" + std::to_string(i);
    out += ",calls,log\n";

    std::array<int32_t, AtsHostArrayLength> panel;
    std::array<int32_t, AtsHostArrayLength> sound;
    panel.fill(HostInitialPanelValue);
    sound.fill(HostInitialSoundValue);
    for (size_t n = 0; n < record.Frames.size(); ++n) {
        const FrameRecord& f = record.Frames[n];
        for (const SlotChange& c : f.PanelChanges) panel[c.Index] = c.Value;
        for (const SlotChange& c : f.SoundChanges) sound[c.Index] = c.Value;
        const AtsHandles& h = f.Returned;
        out += std::to_string(n) + "," + std::to_string(f.Time) + "," +
               NumberText::Fixed(f.Location, 3) + "," + NumberText::Fixed(f.Speed, 3) + "," +
               std::to_string(h.Brake) + "," + std::to_string(h.Power) + "," +
               std::to_string(h.Reverser) + "," + std::to_string(h.ConstantSpeed) + "," +
               std::to_string(f.Driver.Brake) + "," + std::to_string(f.Driver.Power) + "," +
               std::to_string(f.Driver.Reverser) + "," + (summary.BellOn[n] ? "1" : "0") + "," +
               (summary.RedLampOn[n] ? "1" : "0") + "," + (summary.EmergencyOn[n] ? "1" : "0");
        for (int32_t i : panelColumns) out += "," + std::to_string(panel[i]);
        for (int32_t i : soundColumns) out += "," + std::to_string(sound[i]);
        out += "," + Quoted(Joined(f.Calls)) + "," + Quoted(Joined(f.Log)) + "\n";
    }
    return out;
}
