    /* Continues the enumerators of Paint::Color after Blue = 4, giving 5. */
    Cyan,
