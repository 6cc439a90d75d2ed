// `recovery list` and `recovery discard`: the designer's recovery copies, seen and cleared without
// a window. Neither touches a map of the user or the settings file.

#include "cli/clicontext.h"
#include "cli/commands.h"
#include "cli/recoverycommands.h"
#include "model/privatefolder.h"
#include "model/recoverystore.h"

#include <iostream>

namespace tavelin {

namespace fs = std::filesystem;

namespace {

// The recovery folder when there is one to read; an empty path when there is none yet (nothing
// to list); nothing, with the reason on stderr, when it is not safe to read.
std::optional<fs::path> readableRecoveryFolder()
{
    const std::optional<fs::path> folder = defaultRecoveryFolder();
    if (!folder) {
        std::cerr << "tavelin-cli: neither XDG_STATE_HOME nor HOME names an absolute folder\n";
        return std::nullopt;
    }
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(*folder, ec)))
        return fs::path();
    if (const std::string problem = privateFolderProblem(*folder); !problem.empty()) {
        std::cerr << "tavelin-cli: the recovery folder is not used: " << folder->string() << " " << problem << "\n";
        return std::nullopt;
    }
    return folder;
}

}  // namespace

int runRecoveryList(CliContext&, const std::vector<std::string>& args)
{
    if (!args.empty())
        return usageError("recovery list takes no arguments");
    const std::optional<fs::path> folder = readableRecoveryFolder();
    if (!folder)
        return ExitFile;
    if (folder->empty())
        return ExitOk;
    for (const RecoveryCopy& copy : listRecoveryCopies(*folder)) {
        const std::string original = copy.info.original.empty() ? RecoveryUntitled : copy.info.original;
        std::cout << recoveryTimeText(copy.info.savedAt) << "\t" << original << "\t" << copy.map.string() << "\n";
    }
    return ExitOk;
}

int runRecoveryDiscard(CliContext&, const std::vector<std::string>& args)
{
    if (args.size() != 1)
        return usageError("recovery discard needs `all` or the PATH of one copy");
    const std::optional<fs::path> folder = readableRecoveryFolder();
    if (!folder)
        return ExitFile;
    const std::vector<RecoveryCopy> copies = folder->empty() ? std::vector<RecoveryCopy>{} : listRecoveryCopies(*folder);
    const bool all = args[0] == "all";
    const fs::path wanted = fs::absolute(args[0]).lexically_normal();
    bool found = false;
    int status = ExitOk;
    for (const RecoveryCopy& copy : copies) {
        if (!all && copy.map.lexically_normal() != wanted)
            continue;
        found = true;
        // The copy of a designer still running is its unsaved work of the moment.
        if (copy.running) {
            std::cerr << "tavelin-cli: " << copy.map.string() << " is kept by a designer that is running\n";
            if (!all)
                return ExitUsage;
            continue;
        }
        if (const std::string error = discardRecoveryCopy(copy); !error.empty()) {
            std::cerr << "tavelin-cli: " << error << "\n";
            status = ExitFile;
            continue;
        }
        std::cout << "discarded " << copy.map.string() << "\n";
    }
    if (!all && !found) {
        std::cerr << "tavelin-cli: " << args[0] << " is not a recovery copy (see `tavelin-cli recovery list`)\n";
        return ExitUsage;
    }
    return status;
}

}  // namespace tavelin
