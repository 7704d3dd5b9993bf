/*
 * Passes the arguments to runTsCompile and returns its exit code.
 */
#include "tscompile.h"

int main(int argc, char **argv)
{
    return runTsCompile(argc, argv);
}
