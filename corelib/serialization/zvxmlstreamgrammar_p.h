// The XML stream reader's LALR(1) parse tables, generated from
// tools/xmlgrammar/xmlstream.y. An action is 0 for an error, s + 1 for a shift
// to state s and -(r + 1) for a reduction by rule r; a state's default
// reduction fills every terminal it has no other action for.
#ifndef ZVXMLSTREAMGRAMMAR_P_H
#define ZVXMLSTREAMGRAMMAR_P_H

namespace ZvXmlGrammar {

enum Terminal {
    EndOfInput, BadCharacter, Space, LessThan, GreaterThan, Ampersand, Hash, Apostrophe, QuotationMark,
    LeftBracket, RightBracket, LeftParen, RightParen, Bar, Equals, Percent, Slash, Colon, Semicolon,
    Comma, Minus, Plus, Star, Dot, Question, Exclamation, Letter, Digit, CdataOpen, KwDoctype, KwElement,
    KwAttlist, KwEntity, KwNotation, KwSystem, KwPublic, KwNdata, KwRequired, KwImplied, KwFixed,
    KwEmpty, KwAny, KwPcdata, NonCharacter, EntityTextStart, EntityTextEnd, UndeclaredEntityMark,
    KwCdata, KwId, KwIdref, KwIdrefs, KwEntities, KwNmtoken, KwNmtokens, XmlDeclOpen, KwVersion,
    ReservedTerminal
};

constexpr int TerminalCount = 57;
constexpr int NonterminalCount = 86;
constexpr int StateCount = 431;
constexpr int RuleCount = 274;
constexpr int AcceptState = 5;

extern const short actionTable[StateCount * TerminalCount];
extern const unsigned short gotoTable[StateCount * NonterminalCount];
extern const bool reduceOnly[StateCount];
extern const unsigned char ruleLhs[RuleCount];
extern const unsigned char ruleLength[RuleCount];

} // namespace ZvXmlGrammar

#endif // ZVXMLSTREAMGRAMMAR_P_H
