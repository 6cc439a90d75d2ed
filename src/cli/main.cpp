#include "cli/commands.h"

int main(int argc, char** argv)
{
    return tavelin::runCli(argc, argv);
}
