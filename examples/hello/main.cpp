#include "greeting.h"

#include <cstdio>

int main()
{
    std::puts(greeting());
    return 0;
}
