// The texts of `atshost check`, and of the run's header, which the check shows too.
#include "host/messages/catalogue.h"

const std::vector<CatalogueEntry>& Catalogue::CheckTable() {
    static const std::vector<CatalogueEntry> table = {
        // The header of a run and of a check.
        {"header.plugin", "plug-in: {path}", "プラグイン：{path}"},
        {"header.copy", "vehicle folder: a copy of {folder}", "車両フォルダ：{folder} のコピー"},
        {"header.copy_and_one", "vehicle folder: a copy of {folder} (and 1 other file of it)",
         "車両フォルダ：{folder} のコピー（ほかに 1 個のファイルも）"},
        {"header.copy_and_many",
         "vehicle folder: a copy of {folder} (and {count} other files of it)",
         "車両フォルダ：{folder} のコピー（ほかに {count} 個のファイルも）"},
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
         "loaded: Load, SetVehicleSpec, Initialize and {frames} frames; version {version}",
         "読み込み：Load、SetVehicleSpec、Initialize と {frames} "
         "フレームを実行しました（バージョン "
         "{version}）"},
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
    return table;
}
