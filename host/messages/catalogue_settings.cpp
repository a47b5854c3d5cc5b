// The texts of the settings checks (Miravel's and Korvane's files, the characters that look right
// but are not what the plug-ins read), and the names of the plug-ins' slots as the summary, the
// timeline and the chart show them.
#include "host/messages/catalogue.h"

// Serves findings that are put together from parts: short names of slots, numbers and characters,
// the fixes, and the sentences with {slot}, {what}, {place} or {fix} to take them. With {what}
// from settings.a_panel_slot and the example 12, settings.miravel_not_integer ends "write a panel
// slot from 0 to 255, for example '12'"; in Japanese the particle after {what} is already in the
// sentence, so the part must stay a bare noun phrase. Miravel's slot names use the bare key after
// slot., Korvane's have Korvane. in between, which keeps the two plug-ins' keys apart.
const std::vector<CatalogueEntry>& Catalogue::SettingsTable() {
    // {place} stands after the character's name in English but before it in Japanese, so
    // stray.after starts with a space in one and ends in a particle in the other. For U+3000 after
    // Bell, stray.replace_space gives "replace the full-width space U+3000 after 'Bell' with a
    // normal one". Several fixes are chained: stray.list turns A and B into "A, B", then
    // stray.last adds C as "A, B and C". {cut} likewise brings its own space in English; it covers
    // Shift_JIS characters whose second byte is 0x7C, the '|', such as ポ (0x83 0x7C).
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

        // Slots and numbers as the findings name them.
        {"settings.panel_slot", "panel slot {index}", "パネル {index}"},
        {"settings.sound_slot", "sound slot {index}", "サウンド {index}"},
        {"settings.beacon_number", "beacon number {number}", "地上子番号 {number}"},
        {"settings.no_lamp", "no such lamp", "表示灯なし"},
        {"settings.false", "false", "false"},
        {"settings.no_table", "no stop-pattern table", "停止パターン表なし"},
        {"settings.a_beacon_number", "a beacon number", "地上子番号"},
        {"settings.a_panel_slot", "a panel slot from 0 to 255", "0～255 のパネル番号"},
        {"settings.a_sound_slot", "a sound slot from 0 to 255", "0～255 のサウンド番号"},
        {"settings.other_on_line", "{key} (line {line})", "{key}（{line} 行目）"},
        {"settings.other_by_default", "{key} (by default)", "{key}（既定値）"},

        // Reading a settings file.
        {"settings.is_folder", "{name} is a folder, not a file",
         "{name} はフォルダで、ファイルではありません"},
        {"settings.unreadable", "{name} cannot be read", "{name} を読めません"},
        {"settings.fix_header_charset",
         "name the character set after a colon at the end of the header line (line 1), as in "
         "'{header}', or save the file as UTF-8",
         "ヘッダ行（1 行目）の最後にコロンに続けて文字コードを書くか（'{header}' のように）、"
         "ファイルを UTF-8 で保存してください"},
        {"settings.fix_add_header",
         "add the line '{header}' above the first line, or save the "
         "file as UTF-8",
         "1 行目の上に '{header}' という行を加えるか、ファイルを UTF-8 で保存してください"},
        {"settings.shift_jis_line",
         "'{quoted}' is Shift_JIS text, and nothing names the file's character set, so {reader} "
         "reads it as UTF-8 and sees '{sees}' instead{cut}; {fix}",
         "'{quoted}' は Shift_JIS の文字ですが、ファイルの文字コードがどこにも書かれていないため、"
         "{reader} は UTF-8 として読み、'{sees}' と解釈します{cut}。{fix}"},
        {"settings.shift_jis_cut",
         " (the second byte of '{quoted}' is '|', which starts a "
         "comment there)",
         "（'{quoted}' の 2 バイト目が '|' なので、そこからコメントになります）"},
        {"settings.shift_jis_comment_line", "line {lines}", "{lines} 行目"},
        {"settings.shift_jis_comment_lines", "lines {lines}", "{lines} 行目"},
        {"settings.line_list", "{list}, {number}", "{list}、{number}"},
        {"settings.shift_jis_comment_lines_more", "lines {lines} and more", "{lines} 行目ほか"},
        {"settings.shift_jis_comments",
         "the comments ({lines}) are Shift_JIS text, and nothing names the file's character set; "
         "{reader} reads the file as UTF-8 and skips comments, so this changes nothing, but "
         "Japanese in a setting would be misread: {fix}",
         "コメント（{lines}）は Shift_JIS の文字ですが、ファイルの文字コードがどこにも書かれて"
         "いません。{reader} はファイルを UTF-8 として読み、コメントは読み飛ばすので影響は"
         "ありませんが、設定に日本語を書くと誤って読まれます。{fix}"},

        // Characters that look right but are not what the plug-ins read.
        {"stray.full_width_space", "full-width space", "全角スペース"},
        {"stray.no_break_space", "no-break space", "ノーブレークスペース"},
        {"stray.invisible", "invisible character", "見えない文字"},
        {"stray.zero_width_space", "zero-width space", "ゼロ幅スペース"},
        {"stray.after", " after '{text}'", "'{text}' の後の"},
        {"stray.before", " before '{text}'", "'{text}' の前の"},
        {"stray.replace_space", "replace the {name} {code}{place} with a normal one",
         "{place}{name}（{code}）を半角スペースにしてください"},
        {"stray.remove", "remove the {name} {code}{place}",
         "{place}{name}（{code}）を消してください"},
        {"stray.full_width",
         "replace the full-width '{wide}' ({code}){place} with the normal "
         "'{normal}'",
         "{place}全角の '{wide}'（{code}）を半角の '{normal}' にしてください"},
        {"stray.full_width_run",
         "replace the full-width '{wide}' ({code} and on){place} with the normal '{normal}'",
         "{place}全角の '{wide}'（{code} ほか）を半角の '{normal}' にしてください"},
        {"stray.list", "{list}, {fix}", "{list}。{fix}"},
        {"stray.last", "{list} and {fix}", "{list}。{fix}"},

        // Miravel's PluginParameters.txt and its stop-pattern table.
        {"settings.miravel_file_missing",
         "not in the plug-in's folder; Miravel needs it (for the stop-pattern table at "
         "least); start from the sample (atshost samples FOLDER)",
         "プラグインのフォルダにありません。Miravel "
         "には（少なくとも停止パターン表のために）"
         "このファイルが必要です。サンプル（atshost samples FOLDER）から始めてください"},
        {"settings.section_twice",
         "the section [{section}] is there twice; Miravel refuses the file: merge the two",
         "セクション [{section}] が 2 つあります。Miravel はこのファイルを読み込みません。1 つに"
         "まとめてください"},
        {"settings.section_look_alike",
         "{quoted} is not the section [{plugin}], so Miravel reads none of the settings under it: "
         "{fix}",
         "{quoted} はセクション [{plugin}] ではないので、Miravel はその下の設定を 1 "
         "つも読みません。"
         "{fix}"},
        {"settings.no_equals_fix",
         "{quoted} is no 'key = value' line; Miravel refuses the file: "
         "{fix}",
         "{quoted} は 'キー = 値' の行ではありません。Miravel "
         "はこのファイルを読み込みません。{fix}"},
        {"settings.no_equals",
         "{quoted} is no 'key = value' line; Miravel refuses the file: write 'key = value' or "
         "make it a comment with ';'",
         "{quoted} は 'キー = 値' の行ではありません。Miravel はこのファイルを読み込みません。"
         "'キー = 値' の形で書くか、';' を付けてコメントにしてください"},
        {"settings.miravel_not_key",
         "{quoted} is not '{key}' to Miravel, which does not read it and keeps {default}: {fix}",
         "{quoted} は Miravel には '{key}' と読めません。この行は読まれず、{default} のままです。"
         "{fix}"},
        {"settings.miravel_unknown_hint",
         "{quoted} is not read by Miravel, so it changes nothing; did you mean {nearest}?",
         "{quoted} は Miravel が読まないキーなので、何も変わりません。{nearest} のことですか？"},
        {"settings.miravel_unknown",
         "{quoted} is not read by Miravel, so it changes nothing; the guide lists the keys it "
         "reads",
         "{quoted} は Miravel が読まないキーなので、何も変わりません。Miravel が読むキーはガイドに"
         "あります"},
        {"settings.miravel_not_integer",
         "{entry} is not a whole number; Miravel stops at Load and brakes: write {what}, for "
         "example '{example}'",
         "{entry} は整数ではありません。Miravel は Load "
         "で故障状態になり、ブレーキをかけます。{what}を"
         "書いてください（例：'{example}'）"},
        {"settings.miravel_not_integer_fix",
         "{entry} is not a whole number; Miravel stops at Load and brakes: {fix}",
         "{entry} は整数ではありません。Miravel は Load "
         "で故障状態になり、ブレーキをかけます。{fix}"},
        {"settings.panel_out_of_range",
         "{entry} is no slot: the panel's slots run from 0 to 255; Miravel stops at Load and "
         "brakes: write one of them",
         "{entry} はパネル番号として使えません。パネル番号は 0～255 です。Miravel は Load で"
         "故障状態になり、ブレーキをかけます。0～255 の番号を書いてください"},
        {"settings.sound_out_of_range",
         "{entry} is no slot: the sound's slots run from 0 to 255; Miravel stops at Load and "
         "brakes: write one of them",
         "{entry} はサウンド番号として使えません。サウンド番号は 0～255 です。Miravel は Load で"
         "故障状態になり、ブレーキをかけます。0～255 の番号を書いてください"},
        {"settings.not_boolean",
         "{entry} is neither true nor false; Miravel stops at Load and brakes: write 'true' or "
         "'false'",
         "{entry} は true でも false でもありません。Miravel は Load で故障状態になり、ブレーキを"
         "かけます。'true' か 'false' を書いてください"},
        {"settings.not_boolean_fix",
         "{entry} is neither true nor false; Miravel stops at Load and brakes: {fix}",
         "{entry} は true でも false でもありません。Miravel は Load で故障状態になり、ブレーキを"
         "かけます。{fix}"},
        {"settings.beacon_shared",
         "{key} uses {slot}, as {other} does: a beacon of that number acts as both; give each its "
         "own number unless both are meant",
         "{key} は {other}と同じ{slot} です。この番号の地上子は両方として働きます。両方のつもりで"
         "なければ、別々の番号にしてください"},
        {"settings.failure_lamp_shared",
         "{key} uses {slot}, as {other} does: Miravel lights the failure lamp over {shared} there "
         "when it fails, and {shared} shows nothing else then; give each its own slot",
         "{key} は {other}と同じ{slot} です。Miravel は故障するとそこに {shared} に代えて"
         "故障表示灯を点灯し、その間 {shared} はほかに何も表示しません。別々の番号にしてください"},
        {"settings.slot_shared",
         "{key} uses {slot}, as {other} does: Miravel keeps the slot for {shared}, and {key} "
         "never shows; give each its own slot",
         "{key} は {other}と同じ{slot} です。Miravel はこの番号を {shared} に使うので、{key} は"
         "表示されません。別々の番号にしてください"},
        {"settings.miravel_key_twice",
         "{key} is given again (first on line {first}); Miravel refuses a file that gives a key "
         "twice: keep one of the lines",
         "{key} が 2 回書かれています。最初は {first} 行目です。同じキーが 2 回あるファイルを "
         "Miravel "
         "は読み込みません。どちらか 1 行だけを残してください"},
        {"settings.miravel_no_section",
         "has no section [{plugin}]; Miravel reads only the section named after its own file: "
         "name the section line [{plugin}]",
         "セクション [{plugin}] がありません。Miravel "
         "は自分のファイル名のセクションだけを読みます。"
         "セクションの行を [{plugin}] にしてください"},
        {"settings.no_table_key",
         "[{plugin}] has no StStopPatternTablePath; Miravel needs its stop-pattern table: add "
         "'StStopPatternTablePath = StopPattern.txt' and the table beside the DLL",
         "[{plugin}] に StStopPatternTablePath がありません。Miravel には停止パターン表が必要です。"
         "'StStopPatternTablePath = StopPattern.txt' を書き足し、DLL の横に表を置いてください"},
        {"settings.table_path_empty",
         "StStopPatternTablePath is empty; give the table's path relative to the plug-in's "
         "folder, for example 'StStopPatternTablePath = StopPattern.txt'",
         "StStopPatternTablePath が空です。停止パターン表のパスを、プラグインのフォルダからの"
         "相対パスで書いてください（例：'StStopPatternTablePath = StopPattern.txt'）"},
        {"settings.table_missing",
         "the stop-pattern table {path} does not exist; correct StStopPatternTablePath (relative "
         "to the folder of the DLL) or put the table there",
         "停止パターン表 {path} がありません。StStopPatternTablePath（DLL のあるフォルダからの"
         "相対パス）を直すか、そこに表を置いてください"},
        {"settings.table_missing_in_folder",
         "the stop-pattern table {path} does not exist in the plug-in's folder; correct "
         "StStopPatternTablePath (relative to the folder of the DLL) or put the table there",
         "停止パターン表 {path} がプラグインのフォルダにありません。StStopPatternTablePath（DLL "
         "のあるフォルダからの相対パス）を直すか、そこに表を置いてください"},
        {"settings.table_unreadable", "the stop-pattern table {path} cannot be read: {reason}",
         "停止パターン表 {path} を読めません：{reason}"},
        {"settings.table_delimiter",
         "{quoted} separates its cells by something else than a comma; write 'distance,speed', "
         "for example '50,25'",
         "{quoted} はカンマ以外で区切られています。'距離,速度' "
         "の形で書いてください（例：'50,25'）"},
        {"settings.table_no_speed_example",
         "{quoted} has no speed; write 'distance,speed', for example '50,25'",
         "{quoted} に速度がありません。'距離,速度' の形で書いてください（例：'50,25'）"},
        {"settings.table_no_speed", "{quoted} has no speed; write 'distance,speed'",
         "{quoted} に速度がありません。'距離,速度' の形で書いてください"},
        {"settings.table_header_row",
         "{quoted} is not a row of numbers: the table has no header row; remove the line or make "
         "it a comment with ';'",
         "{quoted} は数値の行ではありません。この表に見出しの行はありません。行を消すか、';' を"
         "付けてコメントにしてください"},
        {"settings.table_not_numbers",
         "{quoted} is not a row of numbers: write 'distance,speed' in metres and km/h",
         "{quoted} は数値の行ではありません。'距離,速度' をメートルと km/h で書いてください"},
        {"settings.table_not_rising",
         "the distance {distance} does not rise from the row before (line {before}); write the "
         "rows with rising distance, from the signal outward",
         "距離 {distance} が前の行（{before} 行目）より大きくなっていません。行は信号機から"
         "遠ざかる順に、距離が大きくなるように並べてください"},
        {"settings.table_no_rows",
         "has 0 rows of distance and speed; a stop pattern needs at least two, starting with '0,0'",
         "距離と速度の行がありません。停止パターンには '0,0' で始まる 2 行以上が必要です"},
        {"settings.table_one_row",
         "has 1 row of distance and speed; a stop pattern needs at least two, starting with '0,0'",
         "距離と速度の行が 1 行しかありません。停止パターンには '0,0' で始まる 2 行以上が必要です"},

        // Korvane's INI file.
        {"settings.korvane_file_missing",
         "not in the plug-in's folder; Korvane creates it at its first load with the "
         "panel slots -1, which show nothing; write it with the slots of your panel (see the "
         "sample)",
         "プラグインのフォルダにありません。Korvane は最初の読み込みでパネル番号 -1（何も"
         "表示しない）のファイルを作ります。運転台のパネル番号を書いたファイルを置いてください"
         "（サンプルを参照）"},
        {"settings.korvane_not_key",
         "{quoted} is not '{key}' to Korvane, which does not read it and keeps its default: {fix}",
         "{quoted} は Korvane には '{key}' "
         "と読めません。この行は読まれず、既定値のままです。{fix}"},
        {"settings.korvane_unknown_hint",
         "{quoted} is not read by Korvane, so it changes nothing; did you mean {nearest}?",
         "{quoted} は Korvane が読まないキーなので、何も変わりません。{nearest} のことですか？"},
        {"settings.korvane_unknown",
         "{quoted} is not read by Korvane, so it changes nothing; it reads PowerPanel, "
         "BrakePanel, ReverserPanel, HoldingSpeedNotchCount and NotchLag",
         "{quoted} は Korvane が読まないキーなので、何も変わりません。Korvane が読むのは "
         "PowerPanel、BrakePanel、ReverserPanel、HoldingSpeedNotchCount、NotchLag です"},
        {"settings.korvane_key_twice",
         "{key} is given again (first on line {first}); the platform reads only the first: "
         "remove one of the lines",
         "{key} が 2 回書かれています。最初は {first} 行目です。INI ファイルの読み取りでは最初の行"
         "だけが使われます。どちらかの行を消してください"},
        {"settings.korvane_not_integer",
         "{entry} is not a whole number; the platform reads it as {read}: write a number, for "
         "example '{example}'",
         "{entry} は整数ではありません。{read} として読まれます。数値を書いてください（例："
         "'{example}'）"},
        {"settings.korvane_negative_lag",
         "{entry}: the lag cannot be negative; write 0 or more milliseconds",
         "{entry}：遅れに負の値は使えません。0 以上のミリ秒を書いてください"},
        {"settings.korvane_slot_range",
         "{entry}: slots outside 0 to 255 show nothing; write a slot from 0 to 255, or -1 to show "
         "nothing on purpose",
         "{entry}：0～255 以外のパネル番号では何も表示されません。0～255 の番号を書くか、表示しない"
         "つもりなら -1 を書いてください"},
        {"settings.korvane_slot_shared",
         "{key} uses panel slot {index}, as {other} (line {line}) does: only one of them shows "
         "(the brake wins over the power, the reverser over both); give each its own slot",
         "{key} は {other}（{line} 行目）と同じパネル {index} です。表示されるのは 1 つだけで、"
         "力行よりブレーキ、その両方よりレバーサが優先されます。別々の番号にしてください"},
        {"settings.korvane_bom_section",
         "the file begins with a byte order mark right before [{section}]: Windows reads the mark "
         "as part of the line, so Korvane finds no [{section}] and keeps its defaults; put a "
         "comment line above it, or save the file without the mark",
         "ファイルの先頭の BOM のすぐ後に [{section}] があります。Windows は BOM を行の一部として"
         "読むので、Korvane は [{section}] を見つけられず、既定値のままになります。その上に"
         "コメントの行を入れるか、BOM なしで保存してください"},
        {"settings.korvane_no_section",
         "has no section [DATA]; Korvane reads its five keys only there",
         "セクション [DATA] がありません。Korvane は 5 つのキーをここからしか読みません"},
    };
    // Several entries state the plug-ins' behaviour as fact and have to follow it: the slot range
    // 0 to 255, Miravel's braking after a bad value, and Korvane's order of reverser over brake
    // over power. Korvane's keys are spelt out in settings.korvane_unknown and counted as five in
    // settings.korvane_no_section, so a sixth key changes both entries in both languages. Texts
    // such as "has no section [DATA]" or "not in the plug-in's folder" have no subject in English
    // and read properly only after a file name. English needs separate entries for one line and
    // several, where the Japanese texts are alike.
    return table;
}
