// The project's GUID, and the makefile variables that extra-compiler
// commands may name but a Visual Studio build does not have.
#include "generators/win32/vcprojgenerator.h"
#include "generators/xmloutput.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "tools/zvcryptographichash.h"

#include <cstdio>

namespace {

ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

// A name-based identifier: the digest's first 16 bytes in memory order
// (fields little-endian), then the version and variant bits. Null when
// the digest's bytes are all zero.
ZvUuid uuidFromDigest(const ZvByteArray &digest)
{
    const uchar *b = reinterpret_cast<const uchar *>(digest.constData());
    ZvUuid id;
    id.data1 = uint(b[0]) | uint(b[1]) << 8 | uint(b[2]) << 16 | uint(b[3]) << 24;
    id.data2 = ushort(b[4] | b[5] << 8);
    id.data3 = ushort(b[6] | b[7] << 8);
    for (int i = 0; i < 8; ++i)
        id.data4[i] = b[8 + i];
    if (id.isNull())
        return id;
    id.data3 = ushort((id.data3 & 0x0fff) | 0x3000);
    id.data4[0] = uchar((id.data4[0] & 0x3f) | 0x80);
    return id;
}

} // namespace

ZvUuid VcprojGenerator::projectGuid(const ZvString &fileName)
{
    CobbleProject *p = project();
    ZvUuid id(p->firstValue(ProVarName("GUID")).toString());
    bool failed = false;
    if (id.isNull() || !fileName.isEmpty()) {
        const ZvString source =
                fileName.isEmpty() ? p->firstValue(ProVarName("COBBLE_MAKEFILE")).toString() : fileName;
        const ZvString path = Option::fixPathString(
                source, Option::FixEnvVars | Option::FixPathCanonicalize | Option::FixPathToTargetSeparators);
        // A path held as UTF-8 bytes is hashed as those bytes.
        const ZvByteArray bytes = zvHeldBytesAreUtf8(path) ? path.toLatin1() : path.toUtf8();
        id = uuidFromDigest(ZvCryptographicHash::hash(bytes, ZvCryptographicHash::Sha1));
        failed = id.isNull();
    }
    if (id.isNull() || failed) {
        id = ZvUuid::createUuid();
        std::fprintf(stderr,
                     "cobble couldn't create a GUID based on filepath, and we couldn't\nfind a valid GUID in the .pro "
                     "file (Consider adding\n'GUID = %s'  to the .pro file)\n",
                     id.toString().toUpper().toLatin1().constData());
    }
    p->values(ProVarName("GUID")) = ProStringList(ProString(id.toString().toUpper()));
    return id;
}

ZvString VcprojGenerator::projectIdentifier(const ZvString &fileName)
{
    CobbleProject *p = project();
    const ProVarName uuid("COBBLE_UUID");
    if (!p->isEmpty(uuid))
        return p->firstValue(uuid).toString();
    const bool given = !ZvUuid(p->firstValue(ProVarName("GUID")).toString()).isNull();
    return projectGuid(given ? ZvString() : fileName).toString().toUpper();
}

ZvString VcprojGenerator::expandExtraCompilerVariables(const ZvString &text, const ZvStringList &inputs,
                                                       const ZvStringList &outputs, ExpandQuoting quoting)
{
    CobbleProject *p = project();
    ZvString result = MakefileGenerator::expandExtraCompilerVariables(text, inputs, outputs, quoting);
    ProStringList &defines = p->values(ProVarName("VCPROJ_MAKEFILE_DEFINES"));
    if (defines.isEmpty()) {
        const ZvString d = latin1(" -D");
        defines.append(ProString(joinVariable(ProVarName("PRL_EXPORT_DEFINES"), d, d, ZvString())
                                 + joinVariable(ProVarName("DEFINES"), d, d, ZvString())));
    }
    result.replace(latin1("$(DEFINES)"), defines.first().toString());
    ProStringList &incpath = p->values(ProVarName("VCPROJ_MAKEFILE_INCPATH"));
    if (incpath.isEmpty()) {
        const ZvString joined = joinedValue(ProVarName("MSVCPROJ_INCPATH"));
        if (!joined.isEmpty())
            incpath.append(ProString(joined));
    }
    result.replace(latin1("$(INCPATH)"), incpath.join(ZvChar(u' ')));
    return result;
}
