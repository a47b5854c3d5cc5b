// The texts of `atshost listen`: its help, the lines it shows and why it ends.
#include "host/messages/catalogue.h"

// Hands out the texts for listening to the debugger channel, each entry a key followed by its
// English and its Japanese text. Both exit statuses in the help are placeholders, {interrupted}
// and {held}, so the numbers are not written down here. The last entry has a status. key but
// stands here because it reports the same held channel as listen.held.
const std::vector<CatalogueEntry>& Catalogue::ListenTable() {
    // Adjacent literals join into one string with nothing between them, so a piece that ends in
    // mid-sentence carries its own space. The comma between the two languages matters: without it
    // the English and the Japanese would become one text. For time 10:15:02, process 4312 and text
    // hello, listen.line reads "10:15:02 [4312] hello".
    static const std::vector<CatalogueEntry> table = {
        {"listen.summary", "shows what the plug-ins in the simulator write to the debugger channel",
         "シミュレータの中のプラグインがデバッガ向けの出力に書いた内容を表示します"},
        {"listen.description",
         "Shows what programs write to the Windows debugger channel (OutputDebugString), line by "
         "line as it comes, as a debug-output viewer does: start it in a console window, then the "
         "simulator. Each line is led by the time it came and the process id of the program that "
         "wrote it. Miravel writes its errors there even without MIRAVEL_LOG, and every log line "
         "with MIRAVEL_LOG=debug. Ctrl-C ends it (exit status {interrupted}); exit status {held} "
         "when another debug-output viewer holds the channel already.",
         "Windows のデバッガ向けの出力（OutputDebugString）に書かれた内容を、デバッグ出力の"
         "ビューアと同じように、届いた順に 1 行ずつ表示します。コマンドプロンプトで起動してから、"
         "シミュレータを起動してください。各行の先頭には、届いた時刻と、書き込んだプログラムの"
         "プロセス ID が付きます。Miravel は MIRAVEL_LOG を設定していなくてもエラーをここに書き、"
         "MIRAVEL_LOG=debug のときはログのすべての行をここに書きます。Ctrl-C "
         "で終了し、終了コードは "
         "{interrupted} です。ほかのデバッグ出力のビューアがすでに使っているときは、終了コード "
         "{held} で終わります。"},
        {"listen.listening",
         "listening to the debugger channel: start the simulator now (Ctrl-C ends)",
         "デバッガ向けの出力を待ち受けています。シミュレータを起動してください（Ctrl-C で終了し"
         "ます）"},
        {"listen.line", "{time} [{process}] {text}", "{time} [{process}] {text}"},
        {"listen.stopped", "stopped listening (Ctrl-C)", "待ち受けを終了しました（Ctrl-C）"},
        {"listen.held",
         "another program holds the debugger channel (a debug-output viewer, or a second "
         "'atshost listen'): close it, then start 'atshost listen' again",
         "ほかのプログラム（デバッグ出力のビューアか、もう一つの 'atshost listen'）がデバッガ向けの"
         "出力を使っています。そのプログラムを閉じてから、もう一度 'atshost listen' "
         "を起動してください"},
        {"listen.unavailable", "cannot listen to the debugger channel: {reason}",
         "デバッガ向けの出力を待ち受けられません：{reason}"},
        {"listen.windows_only",
         "'listen' is for atshost.exe on Windows: it shows the Windows debugger channel, where the "
         "plug-ins in the simulator write",
         "'listen' は Windows の atshost.exe で使うコマンドです（表示するのは、シミュレータの中の"
         "プラグインが書く Windows のデバッガ向けの出力です）"},
        {"status.channel_held",
         "listen: another program holds the debugger channel (or Windows refused it)",
         "listen：ほかのプログラムがデバッガ向けの出力を使っている（または Windows が拒否した）"},
    };
    // The reference stays good after the call because the table is static.
    return table;
}
