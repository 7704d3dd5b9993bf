// Shared by the Unix generator tests: a Unix generator opened up for
// checks, and a fixture that evaluates a project with the values the
// generic preparation leaves and attaches the generator to it.
#ifndef UNIXTEST_H
#define UNIXTEST_H

#include "generatortest.h"

#include "generators/unix/unixmakefilegenerator.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace unixtest {

class UnixTestGenerator : public UnixMakefileGenerator
{
public:
    using UnixMakefileGenerator::dependencyInclusion;
    using UnixMakefileGenerator::targetMode;
    bool failed() const { return m_writeFailed; }
};

// What the generic preparation sets for the built-in compilers.
inline const char *const genericResults = "COBBLE_BUILTIN_COMPILERS = C CXX\nCOBBLE_LANGUAGE_C = c\n"
                                          "COBBLE_LANGUAGE_CXX = c++\n";

class UnixTest : public generatortest::GeneratorTest
{
protected:
    void SetUp() override
    {
        generatortest::GeneratorTest::SetUp();
        Option::dirSeparator = generatortest::qs("/");
    }
    void TearDown() override
    {
        generators.clear();
        generatortest::GeneratorTest::TearDown();
    }

    // Evaluates text in dir and attaches a fresh Unix generator; the
    // generator stays alive as `last` until the next call.
    // before edits the evaluated project first, for values the project
    // language cannot spell.
    CobbleProject *attach(const std::string &text, const std::function<void(CobbleProject *)> &before = {},
                          const std::string &dir = ".", const std::string &name = std::string())
    {
        CobbleProject *p = project(text + "\n" + genericResults, dir, name);
        if (before)
            before(p);
        Option::readExtensionSettings(p);
        Option::dirSeparator = generatortest::qs("/");
        auto generator = std::make_unique<UnixTestGenerator>();
        generator->setNoIO(true);
        generator->attachProject(p);
        last = generator.get();
        generators.push_back(std::move(generator));
        return p;
    }

    std::string readFile(const std::string &name) const { return filetest::readFile(at(name)); }

    static std::string vals(CobbleProject *p, const char *name)
    {
        return generatortest::toStd(p->values(ProVarName(name)).join(ZvChar(u'|')));
    }

    std::vector<std::unique_ptr<UnixTestGenerator>> generators;
    UnixTestGenerator *last = nullptr;
};

} // namespace unixtest

#endif // UNIXTEST_H
