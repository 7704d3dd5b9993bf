// The walks of the tree printer: a visitor that sees every node through its
// pre- and post-visit hooks.
#include "treedump.h"

#include "astvisitor.h"

namespace ZvmlTreeDump {

using namespace ZvmlJS;
using namespace ZvmlJS::AST;

// A null value adds nothing, while an empty value that is not null still prints as field="", so
// the dump keeps the two apart.
void Line::text(const char *field, const ZvStringRef &value)
{
    if (value.isNull())
        return;
    m_text += ZvString::fromLatin1(" ") + ZvString::fromLatin1(field) + ZvString::fromLatin1("=\"") + value.toString()
        + ZvString::fromLatin1("\"");
}

// Zero is left out, so a field missing from a line means 0 and not that the node lacks it.
void Line::integer(const char *field, int value)
{
    if (value)
        m_text += ZvString::fromLatin1(" %1=%2").arg(ZvString::fromLatin1(field)).arg(value);
}

// Zero of either sign is left out; a NaN compares unequal to 0 and is printed.
void Line::number(const char *field, double value)
{
    if (value != 0)
        m_text += ZvString::fromLatin1(" %1=%2").arg(ZvString::fromLatin1(field)).arg(value);
}

void Line::flag(const char *field, bool value)
{
    if (value)
        m_text += ZvString::fromLatin1(" %1").arg(ZvString::fromLatin1(field));
}

namespace {

ZvString where(const SourceLocation &location)
{
    return ZvString::fromLatin1("%1:%2").arg(location.startLine).arg(location.startColumn);
}

// One visitor serves all three modes. The caller sets the fields its mode reads before the walk:
// m_codeLength for Check, m_counts and m_size for Count.
class Walker : public Visitor
{
public:
    enum Mode { Dump, Check, Count };
    explicit Walker(Mode mode) : m_mode(mode) {}

    bool preVisit(Node *node) override
    {
        // Counting needs no locations, so the nodes are not asked for them in that mode.
        const SourceLocation first = m_mode == Count ? SourceLocation() : node->firstSourceLocation();
        const SourceLocation last = m_mode == Count ? SourceLocation() : node->lastSourceLocation();
        if (m_mode == Dump) {
            Line line;
            describe(node, line);
            m_lines.append(ZvString(m_depth * 2, ZvChar(' ')) + line.result() + ZvString::fromLatin1(" [")
                           + where(first) + ZvString::fromLatin1(" ") + where(last) + ZvString::fromLatin1("]"));
        } else if (m_mode == Check) {
            // An end equal to the code length is still inside: with 10 units of code, a location
            // at 7 of length 3 passes. The cast makes the comparison unsigned, so the code length
            // must not be negative.
            const bool inside = first.end() <= std::uint32_t(m_codeLength) && last.end() <= std::uint32_t(m_codeLength);
            // Equal offsets pass, as when a node's first and last locations are the same token.
            if (!inside || first.offset > last.offset) {
                Line line;
                describe(node, line);
                m_lines.append(line.result() + ZvString::fromLatin1(" first %1+%2 last %3+%4")
                                                   .arg(first.offset)
                                                   .arg(first.length)
                                                   .arg(last.offset)
                                                   .arg(last.length));
            }
        } else if (node->kind >= 0 && node->kind < m_size) {
            // The count is added to what the array already holds, so the caller clears it first,
            // or leaves it to sum several trees. Kinds outside the array are passed over.
            ++m_counts[node->kind];
        }
        // Raised before the extra parts below are visited, so they are indented as children of
        // this node; postVisit lowers it again.
        ++m_depth;
        // The parts the walk itself leaves out: annotations, versions and
        // signal parameters.
        if (UiObjectMember *member = node->asUiObjectMember())
            Node::accept(member->annotations, this);
        // The kind test is what makes the static_cast valid.
        if (node->kind == Kind_UiImport)
            Node::accept(static_cast<UiImport *>(node)->version, this);
        if (node->kind == Kind_UiPublicMember)
            Node::accept(static_cast<UiPublicMember *>(node)->parameters, this);
        // The walk goes on to the node's ordinary children, whose lines therefore follow those of
        // the extra parts above.
        return true;
    }
    void postVisit(Node *) override { --m_depth; }
    void recursionDepthError() override { m_depthExceeded = true; }

    Mode m_mode;
    int m_depth = 0;
    int m_codeLength = 0;
    int *m_counts = nullptr;
    int m_size = 0;
    ZvStringList m_lines;
    bool m_depthExceeded = false;
};

} // namespace

ZvString dump(Node *root)
{
    Walker walker(Walker::Dump);
    Node::accept(root, &walker);
    // The newline stands between lines only; the last one has none, and the caller adds it.
    return walker.m_lines.join(ZvChar('\n'));
}

ZvStringList badLocations(Node *root, int codeLength)
{
    Walker walker(Walker::Check);
    walker.m_codeLength = codeLength;
    Node::accept(root, &walker);
    return walker.m_lines;
}

void countKinds(Node *root, int *counts, int size)
{
    Walker walker(Walker::Count);
    walker.m_counts = counts;
    walker.m_size = size;
    Node::accept(root, &walker);
}

} // namespace ZvmlTreeDump
