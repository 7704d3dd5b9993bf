/*
 * Passes the command line on; the run's status becomes the exit code.
 */
#include "tsconvert.h"

int main(int argc, char **argv)
{
    return runTsConvert(argc, argv);
}
