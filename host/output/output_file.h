// OutputFile: one output of a run (--csv, --svg, --audio), written so that it never destroys
// what is at its path and never leaves a cut file under its name.
//
//   - Nothing there, or a regular file: the output is written to a new temporary file beside the
//     target (".NAME.atshost-N", in the same folder, so the rename stays on one file system) and
//     renamed onto the target by Commit, in one step; an output that fails or is interrupted
//     never reaches the target's name, and its temporary file is removed. A link to a regular
//     file is followed, so the link stays and the file it leads to is replaced.
//   - A character device or a pipe (/dev/null, /dev/stdout, a shell's >(...), NUL, CON), and any
//     path that leads into the system's own locations (/dev, /proc): written through, opened
//     without waiting (a FIFO that no program reads is refused, not waited on); never replaced
//     or removed.
//   - A folder, a block device, a socket, or a path whose folder does not exist: refused.
// Check looks at a path without opening or changing anything; Open makes the temporary file (or
// opens the device) before the run, so a run never ends in a refusal; Write and Commit report
// failures instead of hiding them.
//
// Host thread. The caller owns the object; destroying it without Commit discards the output.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform_output_stream.h"

class OutputFile {
  public:
    enum class Way { Replace, WriteThrough };

    // How `path` (absolute) would be written, or nothing with the reason in `problem` ("... is a
    // folder"). Opens nothing and changes nothing.
    static std::optional<Way> Check(const std::string& path, std::string& problem);

    // Whether the outputs `a` and `b` (absolute) would land in one file.
    static bool SameTarget(const std::string& a, const std::string& b);

    // Opens the output at `path` (absolute): nothing, with `problem` set, when Check refuses it
    // or the temporary file cannot be made.
    static std::unique_ptr<OutputFile> Open(const std::string& path, std::string& problem);

    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Appends `bytes`. After the first failure it writes nothing more and returns false; Commit
    // then reports it.
    bool Write(std::string_view bytes);

    // Completes the output: closes it and, for a file, renames the temporary file onto the
    // target. False, with the reason in `problem`, when anything failed on the way (the
    // temporary file is then removed and the target left as it was).
    bool Commit(std::string& problem);

    const std::string& Path() const { return _path; }
    Way HowWritten() const { return _way; }

  private:
    OutputFile(std::string path, std::string target, std::string temporary, Way way,
               PlatformOutputStream stream);
    void Discard();

    std::string _path;       // as given
    std::string _target;     // the file that is replaced (a link followed)
    std::string _temporary;  // Replace: the file written
    Way _way;
    PlatformOutputStream _stream;
    std::string _failure;
    bool _done = false;
};
