/*
 * Hands the command line to runTsCollect() and returns its result.
 */
#include "tscollect.h"

int main(int argc, char **argv)
{
    return runTsCollect(argc, argv);
}
