/*
 * Builds a shell command from a program and its arguments, each single-quoted, and runs it with
 * std::system. stdout and stderr are redirected to files in a scratch folder, and both are read
 * back into a ProcessResult. The scratch folder and its files are removed when runProgram returns.
 */
#pragma once

// Runs a program the way a user's shell would, and collects what it printed.

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "support/tempfolder.h"

namespace tavelin::test {

struct ProcessResult {
    int status = -1;
    std::string out, err;
};

inline std::string shellQuoted(const std::string& s)
{
    std::string q = "'";
    for (char c : s) {
        // Inside single quotes only the quote itself needs care: it closes the quoting, adds an
        // escaped quote and reopens, so it's becomes 'it'\''s'.
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

inline ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args)
{
    TempFolder scratch;
    std::string command = shellQuoted(program);
    for (const std::string& a : args)
        command += " " + shellQuoted(a);
    const auto outFile = scratch / "out";
    const auto errFile = scratch / "err";
    command += " >" + shellQuoted(outFile.string()) + " 2>" + shellQuoted(errFile.string());
    ProcessResult r;
    const int raw = std::system(command.c_str());
    // A program killed by a signal, or a failed std::system call, leaves status -1; otherwise it
    // is the exit code, 0 to 255.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    auto slurp = [](const std::filesystem::path& p) {
        // A missing output file reads as an empty string.
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    r.out = slurp(outFile);
    r.err = slurp(errFile);
    return r;
}

} // namespace tavelin::test
