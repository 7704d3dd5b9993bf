/*
 * Hands the command line to runFormgen and returns its result as the exit status.
 */
#include "formgen.h"

int main(int argc, char **argv)
{
    return runFormgen(argc, argv);
}
