// The texts of `atshost check`, and of the run's header, which the check shows too.
#include "host/messages/catalogue.h"

// Entries are found by their whole key across all rooms, so the part before the dot does not tell
// the table: "check.summary" stands in the commands' table, while "folder.", "output." and
// "scenario_file." texts stand here. A key must therefore be new in every table, not just in this
// one. The commands' table is joined before this one, so a key in both would give the commands'
// text.
const std::vector<CatalogueEntry>& Catalogue::CheckTable() {
    // Neighbouring literals are joined, so a piece must carry the blank before the next word. A
    // comma forgotten between English and Japanese still compiles and leaves Japanese null. Some
    // fields bring their own punctuation: "{position}error: {text}" needs a position such as
    // "a.txt:3: " or an empty one, and "{at}expected" likewise, whereas "{at}: '{value}'" adds the
    // colon itself. {kind} takes a "folder.kind_" text with its article. Counts have separate
    // texts for one and for more: "check.one_error" and "check.warnings" with count 2, put into
    // "check.result", read "result: 1 error, 2 warnings".
    static const std::vector<CatalogueEntry> table = {
        // The header of a run and of a check.
        {"header.plugin", "plug-in: {path}", "プラグイン：{path}"},
        {"header.copy", "vehicle folder: a copy of {folder}", "車両フォルダ：{folder} のコピー"},
        // What else of the folder the copy holds: one file, or {count} (2 or more) files.
        {"header.copy_and_one",
         "vehicle folder: a copy of {folder} (the plug-in, its settings and 1 other file)",
         "車両フォルダ：{folder} のコピー（プラグインと設定ファイル、ほかにファイル 1 個）"},
        {"header.copy_and_many",
         "vehicle folder: a copy of {folder} (the plug-in, its settings and {count} other files)",
         "車両フォルダ：{folder} のコピー（プラグインと設定ファイル、ほかにファイル {count} 個）"},
        // The same for a plug-in without settings files.
        {"header.copy_plugin_and_one",
         "vehicle folder: a copy of {folder} (the plug-in and 1 other file)",
         "車両フォルダ：{folder} のコピー（プラグインと、ほかにファイル 1 個）"},
        {"header.copy_plugin_and_many",
         "vehicle folder: a copy of {folder} (the plug-in and {count} other files)",
         "車両フォルダ：{folder} のコピー（プラグインと、ほかにファイル {count} 個）"},
        {"header.folder_warning", "vehicle folder: warning: {warning}",
         "車両フォルダ：注意：{warning}"},
        {"header.no_settings", "settings: none", "設定ファイル：なし"},
        {"header.settings", "settings: {name}{padding}{origin}",
         "設定ファイル：{name}{padding}{origin}"},
        {"header.from_plugin_folder", "from the plug-in's folder", "プラグインのフォルダから"},
        {"header.from_beside_folder", "from outside the plug-in's folder, named by a setting",
         "プラグインのフォルダの外から（設定が指すファイル）"},
        {"header.from_scenario", "from the scenario, {detail}", "シナリオから（{detail}）"},
        {"header.scenario_line", "line {line}: {path}", "{line} 行目：{path}"},
        {"header.builtin_sample", "built-in sample (the plug-in's folder has none)",
         "内蔵サンプル（プラグインのフォルダにないため）"},
        {"header.not_exported", "not exported: {names} (the host skips these calls)",
         "エクスポートされていない呼び出し：{names}（ホストはこれらを呼びません）"},

        // Loading the plug-in: what the file is when it cannot be one.
        {"plugin.missing_file", "The plug-in file does not exist: {path}",
         "プラグインのファイルがありません：{path}"},
        {"plugin.not_library",
         "{path} is not a plug-in library (neither a Windows DLL nor a shared library): give the "
         "path of the plug-in's DLL",
         "{path} はプラグインのライブラリではありません。Windows の DLL でも共有ライブラリでも"
         "ありません。プラグインの DLL のパスを指定してください"},
        {"plugin.other_processor",
         "{path} is a Windows DLL for another processor than x86 or x64; the simulator and "
         "atshost load only 32-bit and 64-bit x86 DLLs",
         "{path} は x86・x64 以外のプロセッサ用の Windows DLL です。シミュレータと atshost が"
         "読み込めるのは、32 ビットと 64 ビットの x86 用 DLL だけです"},
        {"plugin.dll_on_native",
         "{path} is a {bits}-bit Windows DLL; this atshost loads native libraries (.so): run the "
         "DLL with the {bits}-bit atshost.exe (tools\\win{bits}) on Windows or under Wine",
         "{path} は {bits} ビットの Windows DLL です。この atshost が読み込むのはネイティブの"
         "ライブラリ（.so）です。Windows か Wine で {bits} ビットの atshost.exe（tools\\win{bits}）"
         "を使ってください"},
        {"folder.kind_character_device", "a character device", "キャラクタデバイス"},
        {"folder.kind_pipe", "a FIFO (named pipe)", "FIFO（名前付きパイプ）"},
        {"folder.kind_block_device", "a block device", "ブロックデバイス"},
        {"folder.kind_socket", "a socket", "ソケット"},
        {"folder.kind_missing", "nothing (it leads nowhere)",
         "存在しないもの（行き先がありません）"},
        {"folder.kind_other", "neither a file nor a folder", "ファイルでもフォルダでもないもの"},
        {"folder.subject_link", "The link {path}", "リンク {path}"},
        {"folder.subject_named", "{subject} (named by {at})", "{subject}（{at} で指定）"},
        {"folder.link_to_special",
         "{subject} leads to {target}, {kind}. atshost copies files and folders only, and follows "
         "a link only to a file or a folder; remove the link or the setting, or put the file it "
         "stands for in its place",
         "{subject} の行き先 {target} は{kind}です。atshost がコピーするのはファイルとフォルダだけ"
         "で、リンクもファイルかフォルダへのものしかたどりません。リンクか設定を消すか、その場所に"
         "本来のファイルを置いてください"},
        {"folder.is_special",
         "{subject} is {kind}. atshost copies files and folders only, and follows a link only to "
         "a file or a folder; remove the link or the setting, or put the file it stands for in its "
         "place",
         "{subject}は{kind}です。atshost がコピーするのはファイルとフォルダだけで、リンクも"
         "ファイルかフォルダへのものしかたどりません。リンクか設定を消すか、その場所に本来の"
         "ファイルを置いてください"},
        {"folder.system_location",
         "{subject} leads to {target}, a location of the system, where no vehicle's file lies; "
         "atshost copies nothing from there. Remove the link, or the setting that names it",
         "{subject} の行き先 {target} はシステムの場所で、車両のファイルはありません。atshost は"
         "そこからは何もコピーしません。リンクか、それを指す設定を消してください"},
        {"folder.dangling_link",
         "The link {path} leads to {target}, which does not exist: left out of the copy",
         "リンク {path} の行き先 {target} は存在しないため、コピーしません"},
        {"folder.not_a_file", "{path} is {kind}, not a file: left out of the copy",
         "{path} はファイルではなく{kind}のため、コピーしません"},
        {"folder.too_deep",
         "{path} lies {depth} folders below the plug-in's folder: atshost copies {levels} "
         "levels, and leaves out this folder and any other that deep",
         "{path} はプラグインのフォルダから {depth} 階層下にあります。atshost がコピーするのは "
         "{levels} 階層までなので、このフォルダと同じ深さのフォルダはコピーしません"},
        {"folder.copied_already",
         "{path} leads back to a folder copied already: left out, so that each folder is copied "
         "once",
         "{path} はコピー済みのフォルダに戻るため、二度コピーしないよう除きます"},
        {"folder.link_copied_already",
         "{path} leads back to a folder copied already ({target}): left out, so that each folder "
         "is copied once",
         "{path} はコピー済みのフォルダ（{target}）に戻るため、二度コピーしないよう除きます"},
        {"folder.copy_leaves", "The copy of {path} would leave the run's folder",
         "{path} のコピー先が実行用のフォルダの外になってしまいます"},
        {"folder.path_too_long",
         "The copy of {path} would lie at {copy}, a path of {length} characters; Windows opens no "
         "path longer than {longest} characters, so the simulator and the plug-in could not open "
         "it either. Shorten the names of its folders or its own name",
         "{path} のコピー先 {copy} は {length} 文字のパスになります。Windows は {longest} 文字を"
         "超えるパスを開けないため、シミュレータもプラグインも開けません。フォルダ名かファイル名を"
         "短くしてください"},
        {"folder.cannot_create", "The folder cannot be created: {folder}",
         "フォルダを作れません: {folder}"},
        {"folder.grew",
         "The files to copy from the plug-in's folder {path} grew past {bytes} while they were "
         "copied (at {file}); atshost copies at most {bytes}: run it on a folder that holds only "
         "the vehicle's files, and not while another program writes into them",
         "プラグインのフォルダ {path} からコピーするファイルが、{file} "
         "のコピー中に {bytes} を超えました。atshost がコピーするのは {bytes} "
         "までです。車両のファイルだけを入れた"
         "フォルダで、ほかのプログラムが書き込んでいないときに実行してください"},
        {"folder.file_not_copied", "The file {path} cannot be copied to {file}: {reason}",
         "ファイル {path} を {file} にコピーできません: {reason}"},
        {"folder.absolute_path",
         "{at}: '{value}' is an absolute path: the plug-in reads that file where it lies, not a "
         "copy, and the vehicle works only where that path exists; give it relative to the "
         "plug-in's folder",
         "{at}: '{value}' は絶対パスです。プラグインはコピーではなくその場所のファイルを読むため、"
         "車両はそのパスがある環境でしか動きません。プラグインのフォルダからの相対パスで書いて"
         "ください"},
        {"folder.names_outside_folder",
         "{at}: '{value}' names the folder {path} outside the plug-in's folder: atshost copies "
         "only the files that settings name outside it, never a whole folder",
         "{at}: '{value}' はプラグインのフォルダの外にあるフォルダ {path} を指しています。"
         "atshost がフォルダの外からコピーするのは設定が指すファイルだけで、フォルダごとは"
         "コピーしません"},
        {"vehicle.plugin_is_folder",
         "{path} is a folder, not a plug-in: give the path of the plug-in's DLL inside it",
         "{path} はフォルダで、プラグインではありません。その中にあるプラグインの DLL のパスを"
         "指定してください"},
        {"vehicle.no_temporary_folder", "No temporary folder can be created for the run",
         "実行用の一時フォルダを作れません"},
        {"vehicle.folder_not_created", "The vehicle folder cannot be created: {folder}",
         "車両フォルダを作れません: {folder}"},
        {"vehicle.name_leaves", "The file name {file} would leave the vehicle folder",
         "ファイル名 {file} は車両フォルダの外を指しています"},
        {"vehicle.file_not_written", "The file cannot be written: {file}",
         "ファイルを書き込めません: {file}"},
        {"vehicle.plugin_not_copied", "The plug-in cannot be copied to {file}",
         "プラグインを {file} にコピーできません"},
        {"vehicle.not_removed",
         "the run's temporary folder {folder} could not be removed ({reason}); remove it by hand",
         "実行用の一時フォルダ {folder} を削除できなかったので、手で削除してください（{reason}）"},
        {"output.stdout_failed",
         "atshost: standard output cannot be written: the report is missing or cut short",
         "atshost: 標準出力に書き込めません。結果の一部または全部が出力されていません"},
        {"output.is_folder", "{path} is a folder: give the name of a file in it",
         "{path} はフォルダです。その中のファイル名を指定してください"},
        {"output.is_block_device",
         "{path} is a block device (a disk): atshost writes no output onto one",
         "{path} はブロックデバイス（ディスク）です。atshost はそこには出力を書き込みません"},
        {"output.is_socket", "{path} is a socket: atshost writes no output into one",
         "{path} はソケットです。atshost はそこには出力を書き込みません"},
        {"output.is_other", "{path} is neither a file, a device nor a pipe",
         "{path} はファイルでもデバイスでもパイプでもありません"},
        {"output.dangling_link",
         "{path} is a link to {target}, which does not exist: give the file's own path",
         "{path} は存在しない {target} へのリンクです。ファイルそのもののパスを指定してください"},
        {"output.no_folder", "the folder {folder} does not exist: create it first",
         "フォルダ {folder} がありません。先に作ってください"},
        {"output.cannot_open", "{path} cannot be opened: {reason}",
         "{path} を開けません: {reason}"},
        {"output.cannot_make",
         "{path} cannot be written: no file can be made in {folder} ({reason})",
         "{path} を書き込めません。{folder} にファイルを作れません（{reason}）"},
        {"output.completed_already", "{path} was completed already", "{path} は書き込み済みです"},
        {"output.cannot_write", "cannot write {path}: {reason}",
         "{path} を書き込めません: {reason}"},
        {"recorder.no_trace_folder", "cannot make the folder {folder} for the Recorder's traces",
         "Recorder のトレースを置くフォルダ {folder} を作れません"},
        {"recorder.trace_not_copied", "cannot copy the trace {file} to {folder}",
         "トレース {file} を {folder} にコピーできません"},
        {"scenario_file.unreadable", "The scenario file cannot be read: {path}",
         "シナリオファイルを読めません: {path}"},
        {"scenario_file.charset", "{path}:1: {problem}", "{path}:1: {problem}"},
        // A header line whose character set is unknown, empty or stands after a comma, in a
        // scenario or a settings file (HeaderLineText).
        {"text.header_charset",
         "the header line '{line}' names no character set known here: write one such as "
         "shift_jis or utf-8 right after its colon, with no blank around it, or remove the line "
         "and save the file as UTF-8",
         "ヘッダ行 '{line}' の文字コードが分かりません。コロンのすぐ後に shift_jis や utf-8 "
         "のように空白を入れずに書くか、この行を消してファイルを UTF-8 で保存してください"},
        {"scenario_file.no_builtin", "There is no built-in scenario {name}",
         "内蔵のシナリオ {name} はありません"},
        {"scenario_file.no_builtin_sample", "{at}expected a built-in sample '{path}'",
         "{at}内蔵のサンプル '{path}' がありません"},
        {"scenario_file.unreadable_named", "{at}expected a readable file at '{path}'",
         "{at}'{path}' に読めるファイルがありません"},
        {"folder.too_big",
         "The plug-in's folder {path} holds more than {bytes} or {files} files to copy. atshost "
         "runs a copy of the folder's own files, of the subfolders its settings files name and of "
         "the files they name outside it; put the plug-in and its settings into a folder of their "
         "own (the vehicle's folder) and run it from there",
         "プラグインのフォルダ {path} のコピーするファイルが {bytes} または {files} "
         "個を超えています。"
         "atshost は、フォルダ自身のファイル、設定ファイルが指すサブフォルダ、設定ファイルが指す"
         "フォルダ外のファイルをコピーして実行します。プラグインとその設定ファイルを専用のフォルダ"
         "（車両のフォルダ）に入れ、そこから実行してください"},
        {"plugin.other_width",
         "{path} is a {bits}-bit DLL; use the {bits}-bit atshost.exe "
         "(tools\\win{bits})",
         "{path} は {bits} ビットの DLL です。{bits} ビットの atshost.exe（tools\\win{bits}）を"
         "使ってください"},
        {"plugin.linux_library",
         "{path} is a Linux shared library, not a Windows DLL: give the plug-in's .dll file",
         "{path} は Linux の共有ライブラリで、Windows の DLL ではありません。プラグインの .dll "
         "ファイルを指定してください"},
        {"plugin.other_width_native",
         "{path} is a {bits}-bit library; this atshost is {host}-bit: build the plug-in for this "
         "platform",
         "{path} は {bits} ビットのライブラリですが、この atshost は {host} ビットです。この"
         "プラットフォーム用にプラグインをビルドしてください"},
        {"plugin.cannot_load", "The plug-in cannot be loaded: {path}: {reason}",
         "プラグインを読み込めません：{path}：{reason}"},
        {"plugin.no_exports",
         "{path} exports none of the sixteen calls of the ATS plug-in interface (Load, Elapse, "
         "...): it is not a plug-in of this interface",
         "{path} は ATS プラグインの 16 個の呼び出し（Load、Elapse など）を 1 つもエクスポート"
         "していません。このインターフェースのプラグインではありません"},
        {"plugin.no_elapse",
         "{path} lacks the export Elapse, which the host calls every frame: it cannot run as a "
         "plug-in",
         "{path} には、ホストが毎フレーム呼ぶ Elapse のエクスポートがありません。プラグインとして"
         "動かせません"},

        // `check`.
        {"check.checking", "check: {path}", "チェック：{path}"},
        {"check.folder_left", "warning: {problem}", "注意：{problem}"},
        {"check.loaded", "loaded: Load, SetVehicleSpec, Initialize and {frames} frames",
         "読み込み：Load、SetVehicleSpec、Initialize と {frames} フレームを実行しました"},
        {"check.loaded_version",
         "loaded: Load, SetVehicleSpec, Initialize and {frames} frames; interface {version}",
         "読み込み：Load、SetVehicleSpec、Initialize と {frames} "
         "フレームを実行しました（インターフェース {version}）"},
        {"check.as_miravel", "settings checked as Miravel's: {file} and the table it names",
         "Miravel の設定としてチェックしたもの：{file} と、そこで指定されている表"},
        {"check.as_korvane", "settings checked as Korvane's: {file}",
         "Korvane の設定としてチェックしたもの：{file}"},
        {"check.not_checked",
         "settings not checked: atshost knows the settings files of Miravel and Korvane",
         "設定はチェックしていません：atshost が知っているのは Miravel と Korvane "
         "の設定ファイルです"},
        {"check.finding_error", "{position}error: {text}", "{position}エラー：{text}"},
        {"check.finding_warning", "{position}warning: {text}", "{position}警告：{text}"},
        {"check.finding_note", "{position}note: {text}", "{position}注意：{text}"},
        // A folder checked in one go.
        {"check.folder_heading", "== {name} ==", "== {name} =="},
        {"check.folder_skipped", "skipped: {reason}", "チェックしませんでした：{reason}"},
        {"check.folder_failed", "error: {reason}", "エラー：{reason}"},
        {"check.folder_empty",
         "{folder} holds no plug-in (.dll file): give the folder that holds the plug-ins, or one "
         "plug-in's .dll",
         "{folder} にはプラグイン（.dll ファイル）がありません。プラグインのあるフォルダか、"
         "プラグインの .dll を指定してください"},
        // Under a run's verdict: the settings mistakes that change what the plug-in does.
        {"check.run_settings_line", "  {position}{text}", "  {position}{text}"},
        {"check.run_settings_one",
         "settings: 1 mistake changes what the plug-in does (run 'atshost check' on {plugin} for "
         "every finding):",
         "設定：プラグインの動きを変えてしまう誤りが 1 件あります（すべての指摘は {plugin} に "
         "'atshost check' を実行すると表示されます）："},
        {"check.run_settings",
         "settings: {count} mistakes change what the plug-in does (run 'atshost check' on {plugin} "
         "for every finding):",
         "設定：プラグインの動きを変えてしまう誤りが {count} 件あります（すべての指摘は {plugin} "
         "に 'atshost check' を実行すると表示されます）："},
        {"check.plugin_reports", "    the plug-in reports: {line}",
         "    プラグイン自身の報告：{line}"},
        {"check.plugin_error", "plug-in: error: {line}", "プラグイン：エラー：{line}"},
        {"check.plugin_warning", "plug-in: warning: {line}", "プラグイン：警告：{line}"},
        {"check.clean", "result: clean, no error and no warning",
         "結果：問題ありません（エラーも警告もありません）"},
        {"check.result", "result: {errors}, {warnings}", "結果：{errors}、{warnings}"},
        {"check.one_error", "1 error", "エラー 1 件"},
        {"check.errors", "{count} errors", "エラー {count} 件"},
        {"check.one_warning", "1 warning", "警告 1 件"},
        {"check.warnings", "{count} warnings", "警告 {count} 件"},
    };
    // The table is built at the first call and stays until the program ends, so the reference can
    // be kept. An entry holds only pointers to string literals; copying entries into the joined
    // list therefore copies no text, and the copies point to the same characters.
    return table;
}
