// A readable form of a token stream, one item per line, blocks and argument
// lists indented. Every unit shows up in it (kinds, flags, hashes, lengths,
// line numbers), so two dumps are equal exactly when the streams are.
#ifndef TOKENDUMP_H
#define TOKENDUMP_H

#include "text/zvstring.h"

#include <string>

namespace tokendump {

std::string dump(const ZvString &tokens);

// "0001 0009 2AD7 ...": the raw units in hexadecimal, for short streams.
std::string hexUnits(const ZvString &tokens);

} // namespace tokendump

#endif // TOKENDUMP_H
