// The texts of a run's timeline and chart. Call names, slot values and units stay as they are.
#include "host/messages/catalogue.h"

// Gives the words for the timeline and for the chart from one table; the prefixes timeline. and
// chart. keep the two apart. Some entries are frames for other texts: {returned} in
// timeline.handles_driver has room for the whole of timeline.handles_returned, and {label} in
// chart.passed_at for a text such as "signal 0", which gives "signal 0 at 300 m". A change to the
// inner text therefore has to read well inside its frame too. Entries that are the same in both
// languages, such as timeline.slot_value, still carry both texts.
const std::vector<CatalogueEntry>& Catalogue::OutputTable() {
    // Placeholders have to be matched by name, since the two languages order them differently.
    // With count 5, period 20 and time 12, timeline.folded_from reads " (5 times, every 20 ms,
    // from 12 s)", while the Japanese names the time first and the count last. The English starts
    // with a space because it is tacked on to a line; the Japanese needs none before its
    // full-width bracket. The kind words calls, handles, panel, sound and log are what the user
    // types after --only, so they stay untranslated, and both unknown_kind entries list them: a
    // new kind must be added to all four texts.
    static const std::vector<CatalogueEntry> table = {
        // The timeline.
        {"timeline.scenario", "scenario: {name}", "シナリオ：{name}"},
        {"timeline.scenario_titled", "scenario: {name} ({title})", "シナリオ：{name}（{title}）"},
        {"timeline.time", "time", "時刻"},
        {"timeline.location", "location", "位置"},
        {"timeline.speed", "speed", "速度"},
        {"timeline.handles", "handles", "ハンドル"},
        {"timeline.what", "what", "出来事"},
        {"timeline.handles_returned",
         "returned brake {brake}, power {power}, reverser {reverser}, constant speed {constant}",
         "返したハンドル：ブレーキ {brake}、力行 {power}、レバーサ {reverser}、定速 {constant}"},
        {"timeline.handles_driver",
         "{returned} (driver: brake {brake}, power {power}, reverser {reverser})",
         "{returned}（運転士：ブレーキ {brake}、力行 {power}、レバーサ {reverser}）"},
        {"timeline.emergency_on", "emergency brake on", "非常ブレーキ オン"},
        {"timeline.emergency_on_because", "emergency brake on: {cause}",
         "非常ブレーキ オン：{cause}"},
        {"timeline.emergency_off", "emergency brake off", "非常ブレーキ オフ"},
        // The driver's own handle at emergency hides whether the plug-in demands it.
        {"timeline.emergency_hidden",
         "emergency brake hidden by the driver's own: the plug-in's can no longer be seen",
         "非常ブレーキ：運転士がかけた非常ブレーキに隠れ、プラグインの指令は確認できなくなりまし"
         "た"},
        {"timeline.emergency_off_seen", "emergency brake no longer demanded, seen again",
         "非常ブレーキの指令はもうありません（再び確認できるようになりました）"},
        {"timeline.emergency_still_on", "emergency brake still demanded, seen again",
         "非常ブレーキはまだ指令されています（再び確認できるようになりました）"},
        {"timeline.slot_value", "{slot} = {value}", "{slot} = {value}"},
        {"timeline.log", "log: {line}", "ログ：{line}"},
        // The line that closes a steady run as the run goes, led by the time of its last event.
        {"timeline.folded_from", " ({count} times, every {period} ms, from {time} s)",
         "（{time} 秒から {period} ms ごとに {count} 回）"},
        {"timeline.unknown_kind",
         "--only: '{word}' is no kind of event (kinds: calls, handles, panel, sound, log)",
         "--only：'{word}' "
         "という出来事の種類はありません（種類：calls、handles、panel、sound、log）"},
        {"timeline.unknown_kind_nearest",
         "--only: '{word}' is no kind of event (did you mean '{nearest}'? kinds: calls, handles, "
         "panel, sound, log)",
         "--only：'{word}' という出来事の種類はありません（'{nearest}' のことですか？ 種類：calls、"
         "handles、panel、sound、log）"},

        // The chart.
        {"chart.title", "{title}", "{title}"},
        {"chart.what_ran", "{plugin} — {scenario}", "{plugin} — {scenario}"},
        {"chart.passed_signal", "signal {aspect}", "信号 {aspect}"},
        {"chart.passed_beacon", "beacon {type}", "地上子 {type}"},
        // A Miravel run's beacon by the kinds its settings put on the number, "long, start-up
        // mode".
        {"chart.passed_beacon_kinds", "beacon {type} ({kinds})", "地上子 {type}：{kinds}"},
        {"chart.passed_beacon_unused", "beacon {type} (unused)", "地上子 {type}：未使用"},
        {"chart.beacon_kind_joint", ", ", "・"},
        {"chart.beacon_kind.Long", "long", "ロング"},
        {"chart.beacon_kind.Short", "short", "直下"},
        {"chart.beacon_kind.SpeedLimitBySignal", "ATS-ST pattern", "ATS-ST パターン"},
        {"chart.beacon_kind.SpeedLimitImmediately", "immediate speed check", "即時速度照査"},
        {"chart.beacon_kind.SpeedLimitByPoint", "speed check with warning", "警報付き速度照査"},
        {"chart.beacon_kind.IllegalDeparturePreventionTimerStart", "departure timer start",
         "誤出発防止タイマー開始"},
        {"chart.beacon_kind.IllegalDeparturePrevention", "departure check", "誤出発防止照査"},
        {"chart.beacon_kind.InitializationMode", "start-up mode", "起動モード"},
        {"chart.passed_at", "{label} at {location} m", "{label}（{location} m）"},
        {"chart.stop_signal_at", "stop signal at {location} m", "停止信号（{location} m）"},
        {"chart.limit", "ATS-ST limit {speed} km/h", "ATS-ST 照査速度 {speed} km/h"},
        {"chart.speed_axis", "speed (km/h)", "速度（km/h）"},
        {"chart.notch_axis", "notch", "ノッチ"},
        {"chart.driver_lane", "driver", "運転士"},
        {"chart.time_axis", "time (s)", "時刻（秒）"},
        {"chart.location_axis", "location (m)", "位置（m）"},
        {"chart.bell", "bell", "ベル"},
        {"chart.red_lamp", "red lamp", "赤色灯"},
        {"chart.emergency_brake", "emergency brake", "非常ブレーキ"},
        {"chart.action_brake", "brake {notch}", "ブレーキ {notch}"},
        {"chart.action_brake_emergency", "brake EB", "ブレーキ 非常"},
        {"chart.action_power", "power {notch}", "力行 {notch}"},
        {"chart.action_reverser", "reverser {position}", "レバーサ {position}"},
        {"chart.action_horn", "horn", "警笛"},
        {"chart.key_speed", "speed", "速度"},
        {"chart.key_brake_returned", "brake returned", "プラグインが返したブレーキ"},
        {"chart.key_brake_driver", "brake set by the driver", "運転士のブレーキ"},
        {"chart.key_power_returned", "power returned", "プラグインが返した力行"},
        {"chart.key_power_driver", "power set by the driver", "運転士の力行"},
        {"chart.key_beacon", "beacon", "地上子"},
        {"chart.key_signal", "signal passed", "通過した信号"},
        {"chart.key_stop_signal", "stop signal ahead", "前方の停止信号"},
        {"chart.key_limit", "ATS-ST limit", "ATS-ST 照査速度"},
        // The fonts of the chart's texts: in Japanese those that Windows and Linux have for it
        // first, then the generic family.
        {"chart.font_family", "sans-serif",
         "'Yu Gothic', 'YuGothic', Meiryo, 'Noto Sans CJK JP', 'Noto Sans JP', sans-serif"},
    };
    // Beacon kinds are stored as single words plus a joint, so that any number of them can be
    // strung together. Long and InitializationMode on beacon 5 make "long, start-up mode" with the
    // English joint and thus "beacon 5 (long, start-up mode)"; the Japanese joint is a middle dot,
    // and a full-width colon takes the place of the brackets. The last part of each
    // chart.beacon_kind. key is the kind's identifier, case included, so renaming a kind means
    // renaming its key here.
    return table;
}
