// A small evaluation bench for the evaluator tests: texts parsed by the real
// parser and run by a fresh evaluator with a handler that records every
// message, and readers that print variables as "a|b|c".
#ifndef EVALTEST_H
#define EVALTEST_H

#include "library/cobbleevaluator.h"
#include "library/cobblefilestore.h"
#include "library/cobbleglobals.h"
#include "library/cobbleparser.h"

#include "filetestutil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace evaltest {

using filetest::qs;
using filetest::toStd;

struct Message
{
    int type;
    std::string text;
    std::string file;
    int line;
};

class RecordingHandler : public CobbleHandler
{
public:
    void message(int type, const ZvString &text, const ZvString &fileName, int line) override
    {
        messages.push_back({ type, toStd(text), toStd(fileName), line });
    }
    void fileMessage(int type, const ZvString &text) override { messages.push_back({ type, toStd(text), "", 0 }); }
    void evaluationStarting(ProParsedFile *, ProParsedFile *, EvalFileKind) override {}
    void evaluationFinished(ProParsedFile *) override {}

    // The texts alone, in order.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const Message &m : messages)
            out.push_back(m.text);
        return out;
    }
    std::vector<Message> messages;
};

inline std::string joined(const ProStringList &list)
{
    std::string out;
    for (int i = 0; i < list.size(); ++i) {
        if (i)
            out += '|';
        out += toStd(list.at(i).toString());
    }
    return out;
}

inline std::string joined(const ZvStringList &list)
{
    std::string out;
    for (int i = 0; i < list.size(); ++i) {
        if (i)
            out += '|';
        out += toStd(list.at(i));
    }
    return out;
}

class Evaluation
{
public:
    // Globals are read at construction (the debug level), so set them first.
    explicit Evaluation(int debugLevel = 0)
    {
        globals.debugLevel = debugLevel;
        parser = std::make_unique<CobbleParser>(nullptr, &store, &handler);
        eval = std::make_unique<CobbleEvaluator>(&globals, parser.get(), &store, &handler);
    }
    ~Evaluation()
    {
        eval.reset();
        for (ProParsedFile *pro : files)
            pro->deref();
    }

    // Parses and runs text as the file "name"; the file stays current
    // (for currentFileName and friends) until the next run.
    CobbleEvaluator::EvalResult run(const std::string &text, const std::string &name = "test.pro", int id = 0)
    {
        const ZvString source = qs(text);
        ProParsedFile *pro = parser->parseText(ZvStringRef(&source), id, qs(name), 1);
        EXPECT_TRUE(pro->isOk()) << text;
        files.push_back(pro);
        if (entered)
            eval->leaveFile();
        eval->enterFile(pro);
        entered = true;
        return eval->visitProBlock(pro, reinterpret_cast<const ushort *>(pro->tokens().constData()));
    }

    std::string var(const char *name) const { return joined(eval->lookupValues(ProVarName(name))); }
    bool has(const char *name) const { return eval->scopes().first().contains(ProVarName(name)); }
    ProStringList &values(const char *name) { return eval->values(ProVarName(name)); }

    CobbleGlobals globals;
    CobbleFileStore store;
    RecordingHandler handler;
    std::unique_ptr<CobbleParser> parser;
    std::unique_ptr<CobbleEvaluator> eval;
    std::vector<ProParsedFile *> files;
    bool entered = false;
};

} // namespace evaltest

#endif // EVALTEST_H
