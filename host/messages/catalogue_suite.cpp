// The texts of `atshost test`: its help, the line of each scenario, the files skipped, the
// total and why a run failed when the run itself could not say.
#include "host/messages/catalogue.h"

// Supplies the wording for running many scenarios at once, from option help and usage errors to
// the result lines. Each entry is a key, the English text and the Japanese text, in that order;
// Messages::Text asks for one by key and Fill replaces its {name} parts. A field name is therefore
// a contract with the code that passes the values: renamed in the table alone, it would show as
// "{?name}". The catalogue tests want the same fields, equally often, in both languages, though
// their order may differ, and a key may occur only once in the whole catalogue.
const std::vector<CatalogueEntry>& Catalogue::SuiteTable() {
    // Adjacent literals join with nothing between them, so a space at a break must stand inside
    // the quotes, while a break inside a Japanese word leaves no trace. Fill knows no plurals,
    // which is why one scenario and several have separate heading keys. The padding after the
    // status word makes {name} start in the tenth column: PASSED is 6 letters and 3 spaces,
    // "skipped" 7 and 2, スキップ four double-width characters and 1. With passed 3, failed 1 and time
    // 2.5, suite.total gives "total: 3 PASSED, 1 FAILED in 2.5 s".
    static const std::vector<CatalogueEntry> table = {
        {"test.summary", "drives PLUGIN through every scenario given, several at once (for CI)",
         "指定したすべてのシナリオで PLUGIN を何件かずつ同時に運転します（CI 向け）"},
        {"test.description",
         "Runs each SCENARIO as `atshost run PLUGIN SCENARIO -q` does, each in a process of its "
         "own with its own copy of the vehicle folder, several at once. A FOLDER stands for every "
         "file in it that reads as a scenario; a file whose first statement is a scenario's but "
         "which has a mistake further down is a FAILED scenario, and every other file is listed "
         "as skipped. Prints one line per scenario in file-name order (PASSED or FAILED, the "
         "wall time, the first reason) and a total. The exit status is the worst of the runs', "
         "in the order 3, 2, 4, 5, 6, 0 (2 also when there is no scenario to run). Ctrl-C stops "
         "every run and removes all their temporary folders.",
         "SCENARIO ごとに `atshost run PLUGIN SCENARIO -q` "
         "と同じ運転を、シナリオごとに別のプロセスで、車両フォルダもそれぞれ別にコピーして、何件か"
         "ずつ同時に行います。FOLDER を指定すると、その中でシナリオとして読めるファイルをすべて運転"
         "します。最初の文はシナリオのものなのに途中に誤りがあるファイルは FAILED "
         "のシナリオとして扱い、それ以外のファイルはスキップしたものとして表示します。結果はファイ"
         "ル"
         "名の順に 1 件 1 行（PASSED か "
         "FAILED、かかった時間、最初の理由）で表示し、最後に合計を表示"
         "します。終了コードは各運転のうち最も悪いもので、悪い順に 3、2、4、5、6、0 です。運転する"
         "シナリオが 1 件もないときも 2 です。Ctrl-C "
         "ですべての運転を止め、一時フォルダをすべて削除し"
         "ます。"},
        {"test.option.jobs",
         "runs at most N scenarios at once (default: the number of processor cores; never more "
         "than the cores or the scenarios)",
         "同時に運転するシナリオを最大 N 件にします（既定はプロセッサのコア数で、コア数とシナリオの"
         "数を超えることはありません）"},
        {"test.option.junit",
         "also writes the results to FILE as a JUnit XML report, for the test reports of CI "
         "services (Jenkins, GitLab, GitHub)",
         "結果を JUnit XML 形式の報告として FILE にも書き出します（Jenkins、GitLab、GitHub など "
         "CI サービスのテスト結果の表示用）"},
        {"test.option.call_timeout",
         "gives every run this limit for one call of the plug-in: a call that does not return "
         "within SECONDS ends that scenario as FAILED (default 10; 0: no limit)",
         "どの運転でも、プラグインの 1 回の呼び出しが SECONDS 秒以内に戻らなければプラグインを強制"
         "終了し、そのシナリオを FAILED にします（既定値は 10 です。0 にすると制限はありません）"},
        {"usage.jobs", "-j: expected a whole number from 1 to {max}, found '{found}'",
         "-j には 1 から {max} までの整数を指定してください（指定されたのは '{found}' です）"},
        {"test.missing", "{path}: no such file or folder",
         "{path} というファイルもフォルダもありません"},
        {"test.folder_unreadable", "{path}: the folder cannot be read",
         "{path}：フォルダを読めません"},
        {"test.nothing", "no scenario to run: {paths}", "運転するシナリオがありません：{paths}"},
        {"test.wrote_junit", "JUnit report: {path}", "JUnit の報告：{path}"},

        // The suite's lines. The words PASSED and FAILED are the same in every language, as in
        // a run's verdict.
        {"suite.heading_one", "testing {plugin} with {count} scenario",
         "{plugin} をシナリオ {count} 件で試します"},
        {"suite.heading_many", "testing {plugin} with {count} scenarios, {jobs} at once",
         "{plugin} をシナリオ {count} 件で試します（同時に {jobs} 件ずつ）"},
        {"suite.passed", "PASSED   {name} {time} s", "PASSED   {name} {time} 秒"},
        {"suite.failed", "FAILED   {name} {time} s  {reason}",
         "FAILED   {name} {time} 秒  {reason}"},
        {"suite.skipped", "skipped  {name} not a scenario",
         "スキップ {name} シナリオではありません"},
        {"suite.skipped_unreadable", "skipped  {name} cannot be read: {reason}",
         "スキップ {name} 読めません：{reason}"},
        {"suite.total", "total: {passed} PASSED, {failed} FAILED in {time} s",
         "合計：PASSED {passed} 件、FAILED {failed} 件（{time} 秒）"},
        {"suite.total_skipped",
         "total: {passed} PASSED, {failed} FAILED, {skipped} skipped in {time} s",
         "合計：PASSED {passed} 件、FAILED {failed} 件、スキップ {skipped} 件（{time} 秒）"},
        {"suite.total_interrupted",
         "interrupted (Ctrl-C) with {done} of {count} scenarios done; every run's temporary "
         "folder is removed",
         "Ctrl-C で中断しました。シナリオ {count} 件のうち {done} 件が終わっていました。運転用の"
         "一時フォルダはすべて削除しました"},
        {"suite.interrupted", "interrupted (Ctrl-C)", "中断しました（Ctrl-C）"},
        {"suite.exit_status", "atshost run ended with exit status {status}",
         "atshost run が終了コード {status} で終わりました"},
        {"suite.crashed", "the run ended abnormally ({cause}): the plug-in may have crashed",
         "運転が異常終了しました（{cause}）：プラグインがクラッシュしたのかもしれません"},
        {"suite.output_too_long", "(the run wrote more than {bytes} bytes here; none kept)",
         "（運転がここに {bytes} バイトを超えて書いたので、何も残していません）"},
        {"suite.no_temporary", "no temporary folder could be made for the runs",
         "運転用の一時フォルダを作れませんでした"},
        {"suite.not_started", "the run could not be started: {reason}",
         "運転を始められませんでした：{reason}"},
    };
    // The reference is to the one table, built on the first call; C++ makes that initialisation
    // safe even when two threads arrive together. The vector is const and lives until static
    // objects are destroyed at exit, so pointers to its entries hold until then, but not in
    // destructors that run later.
    return table;
}
