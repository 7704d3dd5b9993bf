// formgen's run: the command line, the output and one form compiled or its
// dependencies listed. Returns the exit status.
#ifndef FORMGEN_FORMGEN_H
#define FORMGEN_FORMGEN_H

int runFormgen(int argc, char **argv);

#endif // FORMGEN_FORMGEN_H
