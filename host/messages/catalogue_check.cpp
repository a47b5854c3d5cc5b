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
        {"header.from_scenario", "from the scenario, {detail}", "シナリオから（{detail}）"},
        {"header.scenario_line", "line {line}: {path}", "{line} 行目：{path}"},
        {"header.builtin_sample", "built-in sample (the plug-in's folder has none)",
         "内蔵サンプル（プラグインのフォルダにないため）"},
        {"header.not_exported", "not exported: {names} (the host skips these calls)",
         "エクスポートされていない呼び出し：{names}（ホストはこれらを呼びません）"},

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
