// The generator of MSBuild projects: the Visual Studio generator with the
// MSBuild writer in place of the older format's one.
#ifndef VCXPROJGENERATOR_H
#define VCXPROJGENERATOR_H

#include "generators/win32/vcprojgenerator.h"
#include "generators/win32/vcxprojectwriter.h"

class VcxprojGenerator : public VcprojGenerator
{
public:
    ~VcxprojGenerator() override = default;
    VCProjectWriter *newProjectWriter() override { return new VCXProjectWriter; }
};

#endif
