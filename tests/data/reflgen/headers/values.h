    /* Sits inside Paint::Color after Red, so Green is 1. */
    Green,
    Blue = 4,
