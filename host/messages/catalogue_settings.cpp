// The texts of the settings checks, and the names of the plug-ins' slots as the summary, the
// timeline and the chart show them.
#include "host/messages/catalogue.h"

const std::vector<CatalogueEntry>& Catalogue::SettingsTable() {
    static const std::vector<CatalogueEntry> table = {
        // Miravel's slots, by the key that names them in PluginParameters.txt.
        {"slot.WhiteLamp", "white lamp", "白色灯"},
        {"slot.RedLamp", "red lamp", "赤色灯"},
        {"slot.FailureLamp", "failure lamp", "故障表示灯"},
        {"slot.LineE4", "line E4", "E4 線"},
        {"slot.LineA4", "line A4", "A4 線"},
        {"slot.Bell", "bell", "ベル"},
        {"slot.Chime", "chime", "チャイム"},
        {"slot.ChimeLeft", "chime left", "左チャイム"},
        {"slot.ChimeRight", "chime right", "右チャイム"},
        // Korvane's, by the key in its INI file.
        {"slot.Korvane.PowerPanel", "power notch", "力行ノッチ"},
        {"slot.Korvane.BrakePanel", "brake notch", "ブレーキノッチ"},
        {"slot.Korvane.ReverserPanel", "reverser", "レバーサ"},
    };
    return table;
}
