/*
 * Supplies the English and Japanese wording for replaying a recorded drive and for running a
 * Recorder, as one table that is built on first use and then handed out by reference. The entries
 * follow the course of a replay: the trace's head, the differences between recorded and present
 * files, the way the trace ends, the verdict, and last the errors. The run.recorder_ entries are
 * the reasons and the refusal they fit into, through {reason}. Placeholder names are the contract
 * with whoever fills the texts in, so both languages of an entry must keep the same names.
 */
#include "host/messages/catalogue.h"

// `replay`, and a Recorder in a run: the trace's head, what differs from the recording, the
// comparison's verdict, the Recorder's refusal and the
// replay's errors.
const std::vector<CatalogueEntry>& Catalogue::ReplayTable() {
    // The verdict keeps the words identical and diverged in the Japanese text as well, with the
    // translation in brackets, so one search finds them in either language. {output} takes a name
    // such as "panel slot 3" from replay.output.panel: with recorded 1, now 0, count 4 and frames
    // 900, the English ends "panel slot 3 recorded 1, now 0; 4 of 900 frames differ", while the
    // Japanese puts the 900 before the 4. The hashes are followed by three dots in the text
    // itself, so the value put in is a shortened hash without dots of its own.
    static const std::vector<CatalogueEntry> table = {
        {"replay.trace", "trace: {path} (recorded {started}, {plugin}, {bits}-bit {platform})",
         "記録：{path}（{started} に記録、{plugin}、{bits} ビットの {platform}）"},
        {"replay.title", "replay of the drive recorded {started} with {plugin}",
         "{started} に {plugin} で記録された運転の再生"},
        {"replay.no_differences", "differences from the recording: none", "記録との違い：なし"},
        {"replay.differences", "differences from the recording:", "記録との違い："},
        {"run.recorder_refused",
         "{plugin} refuses to load, as the Recorder does in the simulator: {reason}",
         "{plugin} は読み込みを断ります（シミュレータでも Recorder は同じく断ります）：{reason}"},
        {"run.recorder_no_plugin",
         "there is no such plug-in in {folder}; put the plug-in's DLL there or correct the name",
         "{folder} にそのプラグインがありません。DLL をそこに置くか、名前を直してください"},
        {"run.recorder_itself",
         "that is a Recorder, not the plug-in it records, and it would record itself without end; "
         "name the plug-in's own DLL, for example Plugin = Miravel.dll",
         "これは Recorder 自身で、記録するプラグインではありません。このままでは自分自身を"
         "際限なく呼び続けます。記録するプラグインの DLL を、たとえば Plugin = Miravel.dll "
         "のように書いてください"},
        {"run.recorder_outside",
         "atshost copies {folder} only, and the plug-in is outside it; to run it here, put the "
         "plug-in's DLL beside the Recorder and write Plugin = with its file name alone",
         "atshost がコピーするのは {folder} "
         "だけで、プラグインはその外にあります。ここで動かすには、"
         "DLL を Recorder の隣に置き、Plugin = にはファイル名だけを書いてください"},
        {"replay.settings_note", "recorded in the trace", "記録に入っていたもの"},
        {"replay.difference.library", "the library: recorded {recorded}, now {now}",
         "DLL：記録では {recorded}、今は {now} です"},
        {"replay.difference.build",
         "{name}: recorded {recorded_size} bytes (SHA-256 {recorded_hash}...), now {now_size} "
         "bytes (SHA-256 {now_hash}...): another build of the plug-in",
         "{name}：記録では {recorded_size} バイト（SHA-256 {recorded_hash}...）、今は {now_size} "
         "バイト（SHA-256 {now_hash}...）です。別のビルドのプラグインです"},
        {"replay.difference.omitted",
         "{name}: not in the trace ({size} bytes, over the trace's bound); the one beside the "
         "plug-in is used",
         "{name}：記録に入っていません。{size} バイトで、記録の上限を超えています。"
         "プラグインの隣にあるものを使います"},
        {"replay.difference.missing", "{name}: recorded, missing beside the plug-in now",
         "{name}：記録にはありますが、今はプラグインの隣にありません"},
        {"replay.difference.differs",
         "{name}: differs from the recorded one (--settings-from-trace replays with the recorded "
         "settings)",
         "{name}：記録されたものと違います（--settings-from-trace "
         "を付けると記録された設定で再生します）"},
        {"replay.difference.new", "{name}: beside the plug-in now, not in the recording",
         "{name}：今はプラグインの隣にありますが、記録にはありません"},
        {"replay.ends_early", "replay: the trace ends early: {why}",
         "再生：記録が途中で終わっています：{why}"},
        {"replay.stopped_size",
         "the Recorder stopped recording here (the trace reached MaxMegabytes)",
         "Recorder はここで記録をやめました（記録が MaxMegabytes に達しました）"},
        {"replay.stopped_behind", "the Recorder stopped recording here (the writer fell behind)",
         "Recorder はここで記録をやめました（書き込みが追いつきませんでした）"},
        {"replay.no_dispose",
         "the trace holds no Dispose: the simulator ended without closing the plug-in (killed, "
         "crashed or still running), and the last second of the drive may be missing",
         "記録に Dispose がありません。強制終了、異常終了、または記録中のため、"
         "シミュレータがプラグインを閉じずに終わりました。運転の最後の 1 "
         "秒ほどが欠けていることがあります"},
        {"replay.identical",
         "replay: identical: {frames} frames, every result and slot as recorded",
         "再生：identical（一致）：{frames} フレーム、結果とスロットはすべて記録どおりです"},
        {"replay.diverged",
         "replay: diverged: first at frame {frame} (time {time} ms, location {location} m): "
         "{output} recorded {recorded}, now {now}; {count} of {frames} frames differ",
         "再生：diverged（食い違い）：最初はフレーム {frame}（時刻 {time} ms、位置 {location} m）、"
         "{output}：記録では {recorded}、今は {now} です。{frames} フレーム中 {count} "
         "フレームが違います"},
        {"replay.output.panel", "panel slot {index}", "パネル {index}"},
        {"replay.output.sound", "sound slot {index}", "サウンド {index}"},
        {"replay.replay_disposes", "Dispose() (not in the trace: the replay ends the run)",
         "Dispose()（記録にはありません。再生が運転を終えます）"},
        {"replay.error.trace_unreadable", "cannot read the trace {reason}",
         "記録を読めません：{reason}"},
        {"replay.error.damaged",
         "{path}: {reason}: the trace is damaged; ask for it again, copied whole",
         "{path}：{reason}"
         "：記録が壊れています。ファイルを丸ごとコピーして送り直してもらってください"},
        {"replay.error.no_header",
         "{path}: byte {size}: expected the header record, found the end of the trace{ending}: "
         "nothing of the drive was written (the simulator ended within the recording's first "
         "second, or the file was cut short); record the drive again, or ask for the trace again, "
         "copied whole",
         "{path}：byte {size} で記録が終わっていて、先頭のヘッダー記録（header "
         "record）がありません{ending}。"
         "記録には運転の中身が何も書かれていません。記録を始めて 1 "
         "秒以内にシミュレータが終わったか、"
         "ファイルが途中で切れています。もう一度記録するか、ファイルを丸ごとコピーして送り直して"
         "もらってください"},
        {"replay.error.no_plugin",
         "the recorded plug-in {plugin} is neither beside the trace nor in the folder above it: "
         "give it, as in atshost replay {trace} PLUGIN",
         "記録されたプラグイン {plugin} が、記録の隣にもその一つ上のフォルダーにもありません。"
         "atshost replay {trace} PLUGIN のように指定してください"},
        {"replay.error.expect_unreadable", "cannot read the --expect file {path}",
         "--expect のファイル {path} を読めません"},
        {"replay.error.expect_lines",
         "{path}:{line}: an --expect file holds 'expect' and 'watch' lines only; the rest of the "
         "run comes from the trace",
         "{path}:{line}：--expect のファイルに書けるのは expect 行と watch "
         "行だけです。運転のほかの部分は記録から取ります"},
        {"replay.error.expect_track",
         "{path}:{line}: before=stop-signal needs the track, which a trace does not hold; give "
         "the location in metres instead (before=1200)",
         "{path}:{line}：before=stop-signal "
         "には線路の情報が要りますが、記録には入っていません。代わりに位置をメートルで書いてくださ"
         "い"
         "（before=1200）"},
    };
    // Some texts depend on what is put into them. In replay.error.no_header, {ending} follows the
    // word before it directly and a colon comes right after, so its value must bring its own
    // leading space or punctuation and may be empty. In replay.error.no_plugin, {trace} and
    // {plugin} form part of a command the user can type, and PLUGIN in capitals is left for the
    // user to replace. The words expect, watch, before=stop-signal and --settings-from-trace are
    // input syntax and stay the same in both languages; if the syntax changes, both texts of the
    // entry change with it.
    return table;
}
