// The texts of atshost's command line: help, usage, usage errors, `samples`, progress and the
// messages of main.
#include "host/messages/catalogue.h"

// Fields are filled by name, so the two languages may use them in a different order: with done 12
// and total 60, "run.progress" names 12 first in English and 60 first in Japanese. A renamed field
// must be changed in both templates and in the code that fills it. The exit statuses in the long
// descriptions are fields such as {ok} and {plugin_error}, not digits, whereas limits such as the
// default of 10 seconds and the range 0 to 86400 are written out and must be kept in step with the
// code by hand.
const std::vector<CatalogueEntry>& Catalogue::CommandsTable() {
    // Several texts are parts of others. "usage.did_you_mean" wraps a finished problem: "unknown
    // option '--cvs'; did you mean '--csv'?". "run.outputs_same_file" writes the dashes itself, so
    // its fields are bare names such as csv and svg. {call} in the "run." failures takes a
    // "run.call." text, and the Japanese templates put no blanks around it: the export's text
    // brings its own, so Elapse stands apart from the words beside it, while the library's steps
    // join them directly. A blank trimmed there would run the name into the sentence.
    static const std::vector<CatalogueEntry> table = {
        // The general help.
        {"help.title",
         "atshost {version}: tries a train plug-in with a scenario, without the simulator.",
         "atshost {version}：シミュレータを使わずに、列車のプラグインをシナリオで試します。"},
        {"help.usage", "usage: atshost COMMAND [OPTIONS] [OPERANDS]",
         "使い方：atshost COMMAND [OPTIONS] [OPERANDS]"},
        {"help.commands", "commands:", "コマンド："},
        {"help.help_summary",
         "shows this help, or a command's options (also: atshost COMMAND --help)",
         "このヘルプか、コマンドのオプションを表示します（atshost COMMAND --help でも同じです）"},
        {"help.version_summary", "prints the version of atshost",
         "atshost のバージョンを表示します"},
        {"help.lang_summary",
         "the language of atshost's messages (also: ATSHOST_LANG; otherwise the system's)",
         "atshost のメッセージの言語（ATSHOST_LANG "
         "でも指定できます。指定がなければシステムの言語）"},
        // The exit statuses: the heading, then one text for each (a later line of a text is
        // indented under its first).
        {"help.statuses", "exit statuses:", "終了コード："},
        {"status.ok",
         "the command did what it was asked; for run: PASSED, no error from the plug-in and\n"
         "every expectation met; for check: no errors",
         "成功：run では PASSED（プラグインのエラーがなく、expect がすべて満たされた）、\n"
         "check では誤りなし"},
        {"status.usage_error",
         "the command line is wrong (the usage follows the message); for check: errors found\n"
         "(with --strict: also warnings)",
         "コマンドラインの誤り（メッセージの後に使い方を表示）、check では誤りがあった\n"
         "（--strict のときは警告も）"},
        {"status.scenario_error", "the scenario is faulty (nothing ran)",
         "シナリオの誤り（何も実行されません）"},
        {"status.plugin_error", "the plug-in cannot be loaded (nothing ran)",
         "プラグインを読み込めない（何も実行されません）"},
        {"status.output_error", "an output file or the vehicle folder cannot be written",
         "出力ファイルか車両フォルダを書き込めない"},
        {"status.plugin_failed", "FAILED: the plug-in wrote an error (it is in its failed state)",
         "FAILED：プラグインがエラーを書いた（プラグインは故障状態）"},
        {"status.expectation_not_met", "FAILED: an expectation of the scenario was not met",
         "FAILED：シナリオの expect が満たされなかった"},
        {"status.replay_diverged",
         "replay: the plug-in did not return what was recorded (the first divergence is named)",
         "replay：プラグインが記録と違う結果を返した（最初に食い違ったところを表示）"},
        {"status.interrupted", "interrupted (Ctrl-C); the run's temporary folder is removed",
         "中断（Ctrl-C）：運転の一時フォルダは削除されます"},

        // A command's usage.
        {"usage.synopsis", "usage: atshost {command} [OPTIONS]",
         "使い方：atshost {command} [OPTIONS]"},
        {"usage.options", "options:", "オプション："},
        {"usage.problem", "{who}: {problem}", "{who}: {problem}"},
        {"usage.no_command", "no command given", "コマンドが指定されていません"},
        {"usage.unknown_command", "unknown command '{name}'",
         "'{name}' というコマンドはありません"},
        {"usage.unknown_option", "unknown option '{name}'",
         "'{name}' というオプションはありません"},
        {"usage.did_you_mean", "{problem}; did you mean '{nearest}'?",
         "{problem}。'{nearest}' のことですか？"},
        {"usage.help_operand", "expected one command name, found '{found}'",
         "コマンド名を 1 つ指定してください（指定されたのは '{found}' です）"},
        {"usage.takes_no_value", "{option} takes no value", "{option} は値を取りません"},
        {"usage.needs_value", "{option} needs {value}", "{option} には {value} が必要です"},
        // How messages name a scenario built into atshost.
        {"scenario.builtin", "built-in {name}", "内蔵の {name}"},
        {"usage.csv_bom", "--csv-bom needs --csv FILE",
         "--csv-bom は --csv FILE と一緒に指定してください"},
        {"usage.expected_operands", "expected {operands}", "{operands} を指定してください"},
        {"usage.unexpected_operand", "unexpected '{operand}' ({command} takes {operands})",
         "'{operand}' は余分です（{command} が取るのは {operands} です）"},
        {"usage.no_operands", "no operands", "オペランドなし"},
        {"usage.lang", "--lang: expected en or ja, found '{found}'",
         "--lang には en か ja を指定してください（指定されたのは '{found}' です）"},
        {"usage.x_axis", "--x: expected time or distance, found '{found}'",
         "--x には time か distance を指定してください（指定されたのは '{found}' です）"},
        {"option.help", "shows this help and does nothing else",
         "このヘルプを表示し、ほかには何もしません"},

        // `run`.
        {"run.summary", "drives PLUGIN through SCENARIO, or the built-in default scenario",
         "PLUGIN を SCENARIO（省略すると内蔵の既定シナリオ）どおりに運転します"},
        {"run.description",
         "Copies PLUGIN's folder (its files and the subfolders its settings name) into a "
         "temporary vehicle folder, loads PLUGIN from there and drives it through SCENARIO, or "
         "through the built-in default scenario (whose sample settings fill in only what the "
         "folder lacks). Prints the timeline and a summary that starts with PASSED or FAILED.",
         "PLUGIN "
         "のフォルダ（その中のファイルと、設定ファイルが名前を挙げているサブフォルダ）を一時的な"
         "車両フォルダにコピーし、そこから PLUGIN を読み込んで SCENARIO "
         "どおりに運転します。SCENARIO を"
         "省略すると内蔵の既定シナリオで運転し、そのサンプル設定はフォルダにないものだけを補います"
         "。"
         "タイムラインと、PASSED か FAILED で始まるまとめを表示します。"},
        {"run.option.csv", "writes every frame to FILE (CSV, UTF-8)",
         "すべてのフレームを FILE に書き出します（CSV、UTF-8）"},
        {"run.option.csv_bom",
         "begins the CSV with a byte order mark, so that Excel opens it as UTF-8",
         "CSV の先頭に BOM を付けます（Excel が UTF-8 として開けるように）"},
        {"run.option.svg", "writes a chart of the run to FILE (SVG)",
         "運転のグラフを FILE に書き出します（SVG）"},
        {"run.option.audio",
         "writes what the plug-in plays to FILE (WAV), in simulation time (native atshost only)",
         "プラグインが鳴らす音をシミュレーション時間で FILE に書き出します（WAV、ネイティブ版の "
         "atshost のみ）"},
        {"run.option.quiet", "prints the summary only, without the timeline",
         "タイムラインを省き、まとめだけを表示します"},
        {"run.option.x", "the chart's horizontal axis: the time (the default) or the location",
         "グラフの横軸：時刻（既定）か位置"},
        {"run.option.all_events",
         "shows every event on its own line (otherwise a run of identical events at a steady "
         "period, such as a chime stroke, shows once with its count and period)",
         "出来事を 1 回ずつ別の行に表示します（指定しないと、チャイムの打音のように一定の間隔で続く"
         "同じ出来事は、回数と間隔を添えて 1 行にまとめます）"},
        {"run.option.only",
         "shows only these kinds of event in the timeline, separated by commas: calls, handles, "
         "panel, sound, log",
         "タイムラインに表示する出来事の種類をカンマで区切って指定します：calls、handles、panel、"
         "sound、log"},
        {"run.option.call_timeout",
         "ends the plug-in when one call does not return within SECONDS (default 10; 0: no "
         "limit)",
         "1 回の呼び出しが SECONDS 秒以内に戻らないとき、プラグインを強制終了します（既定値は 10 "
         "です。0 にすると制限はありません）"},
        {"run.option.in_process",
         "runs the plug-in inside atshost's own process, for a debugger (a crash or a hang of the "
         "plug-in then ends atshost)",
         "プラグインを atshost "
         "自身のプロセスの中で動かします。デバッガ向けです（プラグインが落ちたり"
         "止まったりすると、atshost も一緒に終わります）"},
        // A plug-in that crashed or hung in its own process: the call and the frame's time, the
        // platform's words for the cause in brackets.
        {"run.crashed_in", "FAILED: the plug-in crashed ({cause}) in {call} at {time} s",
         "FAILED：プラグインが {time} 秒の{call}中に異常終了しました（{cause}）"},
        {"run.crashed_after", "FAILED: the plug-in crashed ({cause}) after {call} at {time} s",
         "FAILED：プラグインが {time} 秒の{call}のあとで異常終了しました（{cause}）"},
        {"run.hung",
         "FAILED: the plug-in did not return from {call} at {time} s within {limit} s "
         "(--call-timeout); atshost ended it",
         "FAILED：プラグインが {time} 秒の{call}から {limit} 秒以内に戻らなかったため、atshost "
         "が強制終了しました（--call-timeout）"},
        // A child that went no further between calls (stopped from outside, or hung after
        // clearing the record of its call).
        {"run.stalled",
         "FAILED: after {call} at {time} s the plug-in's process went no further within {limit} "
         "s (--call-timeout); atshost ended it",
         "FAILED：{time} 秒の{call}のあと、プラグインのプロセスが {limit} "
         "秒以内に先へ進まなかったため、atshost が強制終了しました（--call-timeout）"},
        // A child that wrote over the memory the parent reads the run from.
        {"run.damaged",
         "FAILED: around {call} at {time} s the plug-in wrote over the memory in which atshost "
         "follows the run; atshost ended it",
         "FAILED：{time} 秒の{call}のころ、atshost が走行を追うためのメモリをプラグインが書き換えた"
         "ため、atshost が強制終了しました"},
        // An export by its name; in Japanese set off from the words around it by spaces, as the
        // library's steps, written in Japanese, are not.
        {"run.call.export", "{name}", " {name} "},
        {"run.call.load_library", "loading the library", "ライブラリの読み込み"},
        {"run.call.unload_library", "unloading the library", "ライブラリの解放"},
        {"run.call.starting", "starting", "起動"},
        {"usage.call_timeout",
         "--call-timeout: expected a number of seconds from 0 to 86400, "
         "found '{found}'",
         "--call-timeout には 0 から 86400 までの秒数を指定してください（指定されたのは "
         "'{found}' です）"},
        {"run.audio_windows",
         "--audio works with the native atshost only: on Windows the plug-in plays through "
         "DirectSound to the sound card. Run the native build, e.g.\n"
         "  build/native/host/atshost run PLUGIN.so SCENARIO --audio FILE.wav",
         "--audio はネイティブ版の atshost でだけ使えます。Windows ではプラグインの音は "
         "DirectSound "
         "を通してサウンドカードへ出ます。ネイティブ版を実行してください。例：\n"
         "  build/native/host/atshost run PLUGIN.so SCENARIO --audio FILE.wav"},
        {"run.audio_progress", "audio: rendered {done} s of at most {total} s",
         "音声：{done} 秒分を書き出しました（最長 {total} 秒）"},
        // The line on a terminal while a long run goes, rewritten in place.
        {"run.progress", "simulated {done} s of {total} s, {fps} frames/s, done in about {left} s",
         "{total} 秒中 {done} 秒まで、毎秒 {fps} フレーム、あと約 {left} 秒"},
        {"run.audio_silent",
         "note: {path} is silent: the plug-in played no sound through the software audio device",
         "お知らせ：{path} "
         "は無音です。プラグインはソフトウェアの音声デバイスで音を鳴らしませんでした"},
        {"run.option.traces",
         "where the traces of a Recorder in the plug-in's folder are copied (default: traces in "
         "the current folder)",
         "プラグインのフォルダーにある Recorder "
         "が書いた記録（トレース）のコピー先（既定：現在のフォルダーの "
         "traces）"},
        {"run.wrote_trace", "trace: {path}", "記録（トレース）：{path}"},
        {"replay.summary",
         "replays a Recorder's TRACE with the recorded plug-in or PLUGIN and compares",
         "Recorder の記録 TRACE を記録時のプラグインか PLUGIN で再生して比べます"},
        {"replay.description",
         "Hands the plug-in recorded in TRACE (found beside the trace or in the folder above it), "
         "or PLUGIN, exactly the recorded calls in their order, in a copy of its folder as run "
         "does, and compares what it returns with what was recorded, frame by frame. Names every "
         "difference between the recorded library and settings and those in use before it "
         "starts; ends with 'identical' or the first divergence. Exit status {ok} identical, "
         "{diverged} diverged ({failed} when the plug-in wrote an error).",
         "TRACE に記録されたプラグイン（記録の隣か、その一つ上のフォルダーにあるもの）か PLUGIN "
         "に、記録された"
         "呼び出しをそのままの順で渡します。run "
         "と同じくフォルダーのコピーで動かし、返した結果を記録とフレームごとに"
         "比べます。始める前に、記録時と今の DLL と設定の違いをすべて示し、最後に "
         "identical（一致）か最初の"
         "食い違いを表示します。終了コードは一致で {ok}、食い違いで "
         "{diverged}（プラグインがエラーを書いたときは {failed}）です。"},
        {"replay.option.settings_from_trace",
         "puts the recorded settings files in the copy instead of the folder's",
         "フォルダーの設定ファイルの代わりに、記録された設定ファイルをコピーに置きます"},
        {"replay.option.expect", "checks the 'expect' lines of FILE against the replay",
         "FILE の expect 行を再生結果に照らして確かめます"},
        {"run.wrote_csv", "csv: {path}", "CSV：{path}"},
        {"run.folder_left", "warning: {problem}", "注意：{problem}"},
        {"run.interrupted", "interrupted; the run's temporary folder is removed",
         "中断しました。実行用の一時フォルダは削除しました"},
        {"run.interrupted_folder_left", "interrupted; {problem}", "中断しました。{problem}"},
        {"run.outputs_interrupted", "interrupted; no output was written",
         "中断しました。出力ファイルは書き込んでいません"},
        {"run.outputs_same_file",
         "--{first} and --{second} name one file, {path}: give each output a file of its own",
         "--{first} と --{second} が同じファイル {path} "
         "を指しています。出力ごとに別のファイルを指定してください"},
        {"run.wrote_svg", "svg: {path}", "グラフ（SVG）：{path}"},
        {"run.wrote_audio", "audio: {path}", "音声（WAV）：{path}"},

        // `check`.
        {"check.summary", "loads PLUGIN as the simulator would and checks its settings",
         "PLUGIN をシミュレータと同じように読み込み、設定をチェックします"},
        {"check.description",
         "Loads PLUGIN from a copy of its folder as the simulator would, runs a few frames and "
         "reports what the plug-in reports; for Miravel and Korvane, told apart by what the "
         "plug-in is (its version resource, else what it does), it also checks their settings "
         "files and names file, line, cause and what to do. PLUGIN may be a folder: every plug-in "
         "in it is checked under its own heading. Exit status {ok} when clean, {check_failed} on "
         "errors "
         "(with --strict on warnings too), {plugin_error} when PLUGIN cannot be loaded; for a "
         "folder the worst of "
         "them. 'atshost PLUGIN' (as when a DLL or a folder is dropped on atshost.exe) is the "
         "same.",
         "PLUGIN をフォルダのコピーからシミュレータと同じように読み込み、数フレーム動かして、"
         "プラグインが報告したことを示します。Miravel と Korvane については（どちらであるかは"
         "ファイルのバージョン情報、なければ動作から判断します）設定ファイルも調べ、ファイル名、"
         "行番号、原因、直し方を示します。PLUGIN にはフォルダも指定でき、その中のプラグインを"
         "一つずつ見出しを付けてチェックします。終了コードは、問題がなければ {ok}、誤りがあれば "
         "{check_failed}（--strict のときは警告でも同じ）、PLUGIN を読み込めなければ "
         "{plugin_error} で、フォルダのときは"
         "その中で最も悪いものです。'atshost PLUGIN'（DLL やフォルダを atshost.exe にドロップ"
         "したとき）も同じです。"},
        {"check.option.strict", "fails on warnings too", "警告があっても不合格にします"},

        // `samples`.
        {"samples.summary", "writes the built-in sample settings and scenarios into FOLDER",
         "内蔵のサンプル設定とシナリオを FOLDER に書き出します"},
        {"samples.description",
         "Writes the built-in sample settings and scenarios into FOLDER (created if missing), to "
         "start a vehicle's settings or scenarios from; files that are there already are kept "
         "unless --force is given.",
         "内蔵のサンプル設定とシナリオを FOLDER（なければ作ります）に書き出します。車両の設定や"
         "シナリオを書き始めるときのひな形です。コメントは日本語で、ファイルは UTF-8（BOM 付き）"
         "です。英語のコメントのものは --lang en で書き出せます。すでにあるファイルは、--force "
         "を付けない限りそのまま残します。"},
        {"samples.option.force", "overwrites files that are there already",
         "すでにあるファイルを上書きします"},
        {"samples.wrote", "wrote {path}", "{path} を書き出しました"},
        {"samples.kept", "kept {path} (it is there already)",
         "{path} はすでにあるので、そのまま残しました"},
        {"samples.kept_one",
         "1 file was kept as it is; run 'atshost samples --force {folder}' to overwrite it with "
         "the samples",
         "1 個のファイルをそのまま残しました。サンプルで上書きするには 'atshost samples --force "
         "{folder}' を実行してください"},
        {"samples.kept_many",
         "{count} files were kept as they are; run 'atshost samples --force {folder}' to "
         "overwrite them with the samples",
         "{count} 個のファイルをそのまま残しました。サンプルで上書きするには 'atshost samples "
         "--force {folder}' を実行してください"},

        // Errors of any command, after "atshost: ".
        {"error.line", "atshost: {message}", "atshost: {message}"},
        {"error.cannot_write", "cannot write {path}", "{path} を書き込めません"},
        {"error.cannot_write_because", "cannot write {path}: {reason}",
         "{path} を書き込めません：{reason}"},

        // main.
        {"main.press_enter", "Press Enter to close this window.",
         "Enter キーを押すとこのウィンドウを閉じます。"},
    };
    // The same table is returned at each call. Its entries must stay constant after the first
    // call: the joined list is a copy made once, so a later change here would not reach the lookup
    // by key.
    return table;
}
