// The respack run: options, collections, output. main() calls it after
// fixing the hash seed; the result is the exit status.
#ifndef RESPACKDRIVER_H
#define RESPACKDRIVER_H

int runResourceCompiler(int argc, char **argv);

#endif // RESPACKDRIVER_H
