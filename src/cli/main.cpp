#include "cli/commands.h"
#include "model/scratchfolder.h"
#include "model/terminationsignals.h"

#include <thread>
#include <unistd.h>

int main(int argc, char** argv)
{
    // Ctrl-C, SIGTERM or a closed terminal end the command without leaving its scratch folders
    // behind; a file being written is an unnamed one until it is complete, so it vanishes by itself.
    tavelin::TerminationSignals heldSignals;
    std::thread([&heldSignals] {
        const int signal = heldSignals.wait();
        tavelin::removeScratchFoldersOf(::getpid());
        ::_exit(128 + signal);
    }).detach();
    return tavelin::runCli(argc, argv);
}
