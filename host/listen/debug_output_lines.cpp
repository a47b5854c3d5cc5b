/*
 * Splits one debugger message into its lines and gives each the time and process id in front, in
 * the current language's form. The text is walked once from front to back, and each piece is
 * cleared of its line end, made visible and put through the message template before it is appended
 * to the result. No state is kept between messages, so a line cut across two messages comes out as
 * two lines.
 */
#include "host/listen/debug_output_lines.h"

#include "host/messages/messages.h"
#include "host/text/visible_text.h"

std::string DebugOutputLines::Of(const std::string& time, uint32_t processId,
                                 std::string_view text) {
    const std::string process = std::to_string(processId);
    std::string lines;
    // Start of the line being read; it moves past one LF per turn. For "a\nb" it goes 0, 2, 4, and
    // 4 is past the size of 3, which ends the loop after two lines.
    size_t start = 0;
    // One line per LF; the last line needs none. The message is at most a few kilobytes.
    do {
        size_t end = text.find('\n', start);
        const bool last = end == std::string_view::npos;
        // Without a further LF the line runs to the end of the text. The step below then sets
        // `start` to size + 1, so this turn is the last.
        if (last) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // A CR is dropped only when an LF follows it, as part of the line end. One elsewhere, or
        // at the end of a text without LF, stays and is shown as a code. The test for an empty
        // line comes before back(), which must not be called on an empty view.
        if (!last && !line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The text is made visible after it was split; the other way round, the line ends
        // themselves could be turned into codes. The LF is added outside the template, so the
        // catalogue's text holds none.
        lines += Messages::Text(
                     "listen.line",
                     {{"time", time}, {"process", process}, {"text", VisibleText::Of(line)}}) +
                 "\n";
        // Steps over the LF. When the text ends in one, `start` now equals the size and the loop
        // stops, so "a\n" gives one line and no blank one after it. The test comes at the end of
        // the loop so that an empty text still gives its one line.
        start = end + 1;
    } while (start < text.size());
    return lines;
}
