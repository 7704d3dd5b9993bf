// Writers that the sub-directory and multiple-build makefiles call and whose
// bodies come with the makefile header and the tool variables: until then
// they write nothing.
#include "generators/makefilegenerator.h"

void MakefileGenerator::writeMakefileHeader(ZvTextStream &) {}

void MakefileGenerator::writeRegenerationRule(ZvTextStream &, bool) {}

void MakefileGenerator::writeExtraVariables(ZvTextStream &) {}
