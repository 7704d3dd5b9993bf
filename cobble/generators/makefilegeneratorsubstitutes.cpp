// Substitution files: templates ("name.in", or a group with .input and
// .output) turned into files with the project's variables filled in and
// "!!IF" conditions applied. A produced file is written only when its
// contents change, and then replaced atomically.
#include "generators/makefilegenerator.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "io/zvfile.h"
#include "io/zvreplacingwriter.h"
#include "text/zvbytearray.h"

#include <cstring>
#include <vector>

namespace {

bool startsWith(const ZvString &line, const char *prefix)
{
    return line.startsWith(ZvString::fromLatin1(prefix));
}

// The line without its first `skip` characters and its last one.
ZvString conditionOf(const ZvString &line, int skip)
{
    return line.mid(skip, line.length() - skip - 1);
}

} // namespace

// Takes the entries one by one: finds the input and output paths, builds the new contents in
// memory, and writes them only if they differ from the file on disk. An entry that fails gets a
// warning and is passed over, so the remaining ones are still produced.
void MakefileGenerator::processSubstitutes()
{
    const VariableMap &outer = m_project->scopes().first();
    for (const ProString &entry : m_project->lookupValues(ProVarName("COBBLE_SUBSTITUTES"))) {
        const ZvString s = entry.toString();
        const ProVarName inputVar(s + ZvString::fromLatin1(".input"));
        const ProVarName outputVar(s + ZvString::fromLatin1(".output"));
        // Asks whether the variable is set at all, not whether it has a value. One that is set but
        // empty therefore counts as present and is reported by the check for exactly one value.
        const bool hasInput = outer.contains(inputVar);
        const bool hasOutput = outer.contains(outputVar);
        ZvString in;
        ZvString out;
        if (!hasInput && !hasOutput) {
            in = fixifyPath(s, PathFixToProject);
            // The path fixed to the project is tried first; if no such file exists, the name is
            // fixed up without that flag.
            if (!fileExists(in))
                in = fixifyPath(s, PathFixNone);
            if (!in.endsWith(ZvString::fromLatin1(".in"))) {
                warnMessage(Option::WarnLogic, "Substitute '%s' does not end with '.in'", in.toLatin1().constData());
                continue;
            }
            // Dropping the three characters of ".in" gives the output name: "config.h.in" produces
            // "config.h".
            out = fixifyPath(in.left(in.length() - 3), PathFixFromOutput | PathFixToProject);
        } else if (hasInput != hasOutput) {
            warnMessage(Option::WarnLogic, "Substitute '%s' has only one of .input and .output",
                        s.toLatin1().constData());
            continue;
        } else {
            const ProStringList inputs = m_project->lookupValues(inputVar);
            const ProStringList outputs = m_project->lookupValues(outputVar);
            if (inputs.size() != 1) {
                warnMessage(Option::WarnLogic, "Substitute '%s.input' does not have exactly one value",
                            s.toLatin1().constData());
                continue;
            }
            if (outputs.size() != 1) {
                warnMessage(Option::WarnLogic, "Substitute '%s.output' does not have exactly one value",
                            s.toLatin1().constData());
                continue;
            }
            in = fixifyPath(inputs.first().toString(), PathFixToProject);
            out = fixifyPath(outputs.first().toString(), PathFixFromOutput | PathFixToProject);
        }
        const bool verbatim = m_project->lookupValues(ProVarName(s + ZvString::fromLatin1(".CONFIG"))).contains("verbatim");

        ZvFile input(in);
        if (!input.open(ZvIODevice::ReadOnly)) {
            warnMessage(Option::WarnLogic, "Cannot open substitute for input '%s'", in.toLatin1().constData());
            continue;
        }
        ZvByteArray contents;
        // Verbatim contents are copied byte for byte. Otherwise the text is read and written back
        // as Latin-1, which maps each byte to one character, so bytes outside the directives and
        // expansions survive.
        if (verbatim) {
            contents = input.readAll();
        } else {
            // 0 copying, 1 done with this block, 2 no branch copied yet.
            std::vector<int> stack;
            ZvString text;
            const ZvByteArray bytes = input.readAll();
            int line = 0;
            for (int at = 0; at < bytes.size();) {
                // `end` is one past the newline, or the end of the data for a last line without
                // one, so the newline is part of the line and is copied with it.
                int end = bytes.indexOf('\n', at);
                end = end < 0 ? bytes.size() : end + 1;
                const char *begin = bytes.constData() + at;
                // A line counts only up to its first zero byte: "ab", a zero and "cd" contribute
                // just "ab".
                const void *zero = std::memchr(begin, 0, size_t(end - at));
                const int length = zero ? int(static_cast<const char *>(zero) - begin) : end - at;
                const ZvString current = ZvString::fromLatin1(begin, length);
                at = end;
                ++line;
                // Looking at the innermost state is enough, because a block opened inside skipped
                // text starts as done and can never copy.
                const bool copying = stack.empty() || stack.back() == 0;
                if (startsWith(current, "!!IF ")) {
                    if (copying) {
                        const bool holds = m_project->evaluateText(conditionOf(current, 5), in, line)
                                == CobbleEvaluator::ResultTrue;
                        stack.push_back(holds ? 0 : 2);
                    } else {
                        // The condition is not evaluated inside skipped text. State 1 also keeps
                        // this block's own else branches from being taken, while its end marker
                        // still pops the right level.
                        stack.push_back(1);
                    }
                } else if (startsWith(current, "!!ELIF ")) {
                    if (stack.empty()) {
                        warnMessage(Option::WarnLogic, "(%s:%d): Unexpected else condition", in.toLatin1().constData(),
                                    line);
                    } else if (stack.back() == 2) {
                        // Evaluated only while no branch has been taken. A false first condition
                        // gives 2, a true one here turns it to 0, and the next else branch then
                        // turns it to 1, so at most one branch is copied.
                        if (m_project->evaluateText(conditionOf(current, 7), in, line) == CobbleEvaluator::ResultTrue)
                            stack.back() = 0;
                    } else if (stack.back() == 0) {
                        stack.back() = 1;
                    }
                } else if (startsWith(current, "!!ELSE")) {
                    if (stack.empty())
                        warnMessage(Option::WarnLogic, "(%s:%d): Unexpected else condition", in.toLatin1().constData(),
                                    line);
                    else if (stack.back() == 2)
                        stack.back() = 0;
                    else if (stack.back() == 0)
                        stack.back() = 1;
                } else if (startsWith(current, "!!ENDIF")) {
                    if (stack.empty())
                        warnMessage(Option::WarnLogic, "(%s:%d): Unexpected endif", in.toLatin1().constData(), line);
                    else
                        stack.pop_back();
                } else if (copying) {
                    // Directive lines end in one of the branches above, so they do not reach the
                    // output themselves.
                    text += m_project->expandText(current, in, line).toString();
                }
            }
            contents = text.toLatin1();
        }
        input.close();

        // An unchanged file is not touched and keeps its time stamp, so make does not rebuild what
        // depends on it.
        ZvFile existing(out);
        if (existing.exists() && existing.open(ZvIODevice::ReadOnly)) {
            const bool same = existing.readAll() == contents;
            existing.close();
            if (same) {
                // The lists are filled here as well as after a write: the template still counts as
                // an included file and the product still has to go at distclean, whether or not it
                // was rewritten this time.
                m_project->values(ProVarName("COBBLE_INTERNAL_INCLUDED_FILES")).append(ProString(in));
                m_project->values(ProVarName("COBBLE_DISTCLEAN")).append(ProString(ZvFileInfo(out).absoluteFilePath()));
                continue;
            }
        }
        const int slash = out.lastIndexOf(ZvChar(u'/'));
        // No directory is made for a name without a slash or one directly under the root.
        if (slash > 0)
            makeDirectory(out.left(slash));
        // Replaced in one step: a failed write leaves the old file whole.
        ZvReplacingWriter writer(out);
        // A failed output is not entered in the lists below, and the loop goes on with the next
        // entry.
        if (!writer.write(contents)) {
            warnMessage(Option::WarnLogic, "Cannot open substitute for output '%s'", out.toLatin1().constData());
            continue;
        }
        m_project->values(ProVarName("COBBLE_INTERNAL_INCLUDED_FILES")).append(ProString(in));
        m_project->values(ProVarName("COBBLE_DISTCLEAN")).append(ProString(ZvFileInfo(out).absoluteFilePath()));
    }
}
