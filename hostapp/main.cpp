// tallyboard-host: the reference host of the Tallyboard.
#include "HostApplication.h"

int main(int argc, char** argv)
{
    return tallyboard::host::hostMain(argc, argv);
}
