#include "driver/cobbledriver.h"

int main(int argc, char **argv)
{
    return runCobble(argc, argv);
}
