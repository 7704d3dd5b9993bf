#include "archwraplauncher.h"

int main(int argc, char **argv)
{
    return zvRunArchwrap(argc, argv, zvArchwrapSystemProcess());
}
