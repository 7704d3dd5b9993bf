/* The grammar of the declarative language and its scripts. Only bison's
   tables are used: tools/xmlgrammar/generate_tables.py turns `bison --xml`
   into lexicon/zvmljs/zvmljsgrammar_p.cpp, and the reduce actions live in
   lexicon/zvmljs/parser*.cpp, one case per production. Token numbers are the
   lexer's token kinds; rule and state numbers are bison's. The precedences
   below resolve the grammar's only shift/reduce conflicts and nothing else
   (the generator checks that):
   - after "function" or "function *" inside an object body, a following name
     makes a member function or generator, while "as" goes on as an expression;
   - "required on X {}" is an on-binding of the type named required;
   - "<" after a type name opens type arguments;
   - "else" belongs to the nearest "if". */

%define lr.type lalr
%expect 0
%start Start

%token tkEndOfFile 0
%token tkBitAnd 1 "&"
%token tkLogicalAnd 2 "&&"
%token tkBitAndAssign 3 "&="
%token tkBreak 4 "break"
%token tkCase 5 "case"
%token tkCatch 6 "catch"
%token tkColon 7 ":"
%token tkComma 8 ","
%token tkContinue 9 "continue"
%token tkDefault 10 "default"
%token tkDelete 11 "delete"
%token tkDivide 12 "/"
%token tkDivideAssign 13 "/="
%token tkDo 14 "do"
%token tkDot 15 "."
%token tkElse 16 "else"
%token tkAssign 17 "="
%token tkEqual 18 "=="
%token tkStrictEqual 19 "==="
%token tkFinally 20 "finally"
%token tkFor 21 "for"
%token tkFunctionStar 22
%token tkFunction 23 "function"
%token tkGreaterEqual 24 ">="
%token tkGreater 25 ">"
%token tkShiftRight 26 ">>"
%token tkShiftRightAssign 27 ">>="
%token tkUnsignedShiftRight 28 ">>>"
%token tkUnsignedShiftRightAssign 29 ">>>="
%token tkIdentifier 30
%token tkIf 31 "if"
%token tkIn 32 "in"
%token tkInstanceof 33 "instanceof"
%token tkLeftBrace 34 "{"
%token tkLeftBracket 35 "["
%token tkLessEqual 36 "<="
%token tkLeftParen 37 "("
%token tkLess 38 "<"
%token tkShiftLeft 39 "<<"
%token tkShiftLeftAssign 40 "<<="
%token tkMinus 41 "-"
%token tkMinusAssign 42 "-="
%token tkDecrement 43 "--"
%token tkNew 44 "new"
%token tkNot 45 "!"
%token tkNotEqual 46 "!="
%token tkStrictNotEqual 47 "!=="
%token tkNumericLiteral 48
%token tkBitOr 49 "|"
%token tkVersionNumber 50
%token tkBitOrAssign 51 "|="
%token tkLogicalOr 52 "||"
%token tkPlus 53 "+"
%token tkPlusAssign 54 "+="
%token tkIncrement 55 "++"
%token tkQuestion 56 "?"
%token tkRightBrace 57 "}"
%token tkRightBracket 58 "]"
%token tkRemainder 59 "%"
%token tkRemainderAssign 60 "%="
%token tkReturn 61 "return"
%token tkRightParen 62 ")"
%token tkSemicolon 63 ";"
%token tkAutomaticSemicolon 64
%token tkStar 65 "*"
%token tkPower 66 "**"
%token tkPowerAssign 67 "**="
%token tkStarAssign 68 "*="
%token tkStringLiteral 69
%token tkProperty 70 "property"
%token tkSignal 71 "signal"
%token tkReadonly 72 "readonly"
%token tkSwitch 73 "switch"
%token tkThis 74 "this"
%token tkThrow 75 "throw"
%token tkTilde 76 "~"
%token tkTry 77 "try"
%token tkTypeof 78 "typeof"
%token tkVar 79 "var"
%token tkVoid 80 "void"
%token tkWhile 81 "while"
%token tkWith 82 "with"
%token tkBitXor 83 "^"
%token tkBitXorAssign 84 "^="
%token tkNull 85 "null"
%token tkTrue 86 "true"
%token tkFalse 87 "false"
%token tkConst 88 "const"
%token tkLet 89 "let"
%token tkAt 90 "@"
%token tkDebugger 91 "debugger"
%token tkReservedWord 92
%token tkMultilineStringLiteral 93
%token tkComment 94
%token tkUnconditionalSemicolon 95
%token tkArrow 96 "=>"
%token tkCoalesce 97 "??"
%token tkEnum 98 "enum"
%token tkEllipsis 99 "..."
%token tkYield 100 "yield"
%token tkSuper 101 "super"
%token tkClass 102 "class"
%token tkExtends 103 "extends"
%token tkStatic 104 "static"
%token tkExport 105 "export"
%token tkFrom 106 "from"
%token tkRequired 107 "required"
%token tkComponent 108 "component"
%token tkNoSubstitutionTemplate 109
%token tkTemplateHead 110
%token tkTemplateMiddle 111
%token tkTemplateTail 112
%token tkPublic 113 "public"
%token tkImport 114 "import"
%token tkPragma 115 "pragma"
%token tkAs 116 "as"
%token tkOf 117 "of"
%token tkGet 118 "get"
%token tkSet 119 "set"
%token tkError 120
%token tkStartUiProgram 121
%token tkStartUiObjectMember 122
%token tkStartStatement 123
%token tkStartExpression 124
%token tkStartScript 125
%token tkStartModule 126
%token tkForceDeclaration 127
%token tkForceBlock 128
%token tkForLookaheadOk 129
%token tkOn 130
%token tkSpare131 131
%token tkSpare132 132
%token tkSpare133 133

%precedence tkIdentifier "property" "signal" "readonly" tkOn "get" "set" "from" "static" "of" "required" "component"
%precedence PrecMemberFunction
%precedence "as"
%precedence PrecTypeName
%precedence "<"
%precedence PrecIfWithoutElse
%precedence "else"

%%

Start: tkStartUiProgram UiProgram
     | tkStartUiObjectMember AnnotatedUiObjectMember
     | tkStartStatement Statement
     | tkStartExpression ExpressionNoIn
     | tkStartScript Script
     | tkStartModule Module
     ;

/* Declarative documents */

UiProgram: UiHeaderItemsOpt UiRootMember ;
UiHeaderItemsOpt: Empty | UiHeaderItemList ;
Empty: %empty ;
UiHeaderItemList: UiPragma | UiImport | UiHeaderItemList UiPragma | UiHeaderItemList UiImport ;
UiPragma: "pragma" UiPragmaName Semicolon ;
UiPragmaName: JsIdentifier ;
UiImportHead: "import" UiImportTarget ;
UiImportTarget: MemberExpression ;
UiImport: UiImportHead Semicolon
        | UiImportHead UiVersionSpecifier Semicolon
        | UiImportHead UiVersionSpecifier "as" UiIdentifier Semicolon
        | UiImportHead "as" UiIdentifier Semicolon
        ;
UiVersionSpecifier: tkVersionNumber "." tkVersionNumber | tkVersionNumber ;
UiRootMember: UiRootObject ;
UiRootObject: UiAnnotationList UiObjectDefinition | UiObjectDefinition ;
UiAnnotation: "@" UiAnnotationBody ;
UiAnnotationBody: UiAnnotationName UiObjectInitializer ;
UiAnnotationName: tkIdentifier | UiAnnotationName "." tkIdentifier ;
UiAnnotationList: UiAnnotation | UiAnnotationList UiAnnotation ;
UiObjectDefinition: UiQualifiedId UiObjectInitializer ;
UiObjectInitializer: "{" "}" | "{" UiObjectMemberList "}" ;
UiObjectMemberList: AnnotatedUiObjectMember | UiObjectMemberList AnnotatedUiObjectMember ;
AnnotatedUiObjectMember: UiAnnotationList UiObjectMember | UiObjectMember ;
UiArrayMemberList: UiObjectDefinition | UiArrayMemberList "," UiObjectDefinition ;
UiQualifiedId: MemberExpression ;
UiObjectMember: UiObjectDefinition
              | UiQualifiedId ":" StatementLookahead "[" UiArrayMemberList "]"
              | UiQualifiedId ":" StatementLookahead UiQualifiedId UiObjectInitializer
              | UiQualifiedId tkOn UiQualifiedId UiObjectInitializer
              | UiQualifiedId ":" UiScriptStatement
              ;
UiScriptStatement: StatementLookahead tkForceDeclaration ExpressionStatement
                 | StatementLookahead tkForceBlock Block
                 | StatementLookahead tkForceBlock UiObjectLiteralStatement
                 | StatementLookahead EmptyStatement
                 | StatementLookahead ExpressionStatement
                 | StatementLookahead IfStatement
                 | StatementLookahead WithStatement
                 | StatementLookahead SwitchStatement
                 | StatementLookahead TryStatement
                 ;
UiObjectLiteralStatement: "{" StatementLookahead UiObjectLiteralPropertyList "}" Semicolon
                        | "{" StatementLookahead UiObjectLiteralPropertyList "," "}" Semicolon
                        ;
UiObjectLiteralPropertyList: UiObjectLiteralProperty | UiObjectLiteralPropertyList "," UiObjectLiteralProperty ;
UiObjectLiteralProperty: UiObjectLiteralPropertyName ":" AssignmentExpression ;
UiObjectLiteralPropertyName: tkStringLiteral | tkNumericLiteral ;
UiObjectMember: "signal" tkIdentifier "(" UiParameterListOpt ")" Semicolon
              | "signal" tkIdentifier Semicolon
              ;
UiParameterListOpt: %empty | UiParameterList ;
UiParameterList: UiIdentifier ":" UiPropertyType
               | UiPropertyType UiIdentifier
               | UiParameterList "," UiIdentifier ":" UiPropertyType
               | UiParameterList "," UiPropertyType UiIdentifier
               ;
UiPropertyType: "var" | tkReservedWord | tkIdentifier | UiPropertyType "." tkIdentifier ;
UiListPropertyDeclaration: "property" tkIdentifier "<" UiPropertyType ">" UiIdentifier Semicolon ;
UiPropertyDeclaration: "property" UiPropertyType UiIdentifier Semicolon ;
UiPropertyScriptBinding: "property" UiPropertyType UiIdentifier ":" UiScriptStatement SemicolonOpt ;
UiListPropertyArrayBinding: "property" tkIdentifier "<" UiPropertyType ">" UiIdentifier ":" "[" UiArrayMemberList "]" Semicolon ;
UiPropertyObjectBinding: "property" UiPropertyType UiIdentifier ":" StatementLookahead UiQualifiedId UiObjectInitializer Semicolon ;
UiObjectMember: UiListPropertyDeclaration
              | UiPropertyDeclaration
              | UiPropertyScriptBinding
              | UiListPropertyArrayBinding
              | UiPropertyObjectBinding
              | UiRequiredDeclaration
              | "readonly" UiListPropertyDeclaration
              | "readonly" UiPropertyScriptBinding
              | "readonly" UiListPropertyArrayBinding
              | "readonly" UiPropertyObjectBinding
              | "default" UiPropertyDeclaration
              | "default" UiListPropertyDeclaration
              | "default" UiPropertyScriptBinding
              | "required" UiPropertyDeclaration
              | "default" "required" UiPropertyDeclaration
              | "required" "default" UiPropertyDeclaration
              ;
UiRequiredDeclaration: "required" UiIdentifier Semicolon ;
SemicolonOpt: %empty | Semicolon ;
Semicolon: ";" | tkAutomaticSemicolon ;
UiObjectMember: GeneratorDeclaration | UiFunctionDeclaration | VariableStatement ;
UiFunctionDeclaration: FunctionKeyword BindingIdentifier "(" FormalParameters ")" TypeAnnotationOpt FunctionLBrace FunctionBody FunctionRBrace ;
UiObjectMember: "enum" tkIdentifier "{" UiEnumMemberList "}" ;
UiEnumMemberList: tkIdentifier
                | tkIdentifier "=" tkNumericLiteral
                | UiEnumMemberList "," tkIdentifier
                | UiEnumMemberList "," tkIdentifier "=" tkNumericLiteral
                ;
UiObjectMember: "component" tkIdentifier ":" UiObjectDefinition ;
UiIdentifier: tkIdentifier | "property" | "signal" | "readonly" | tkOn | "get" | "set" | "from" | "of" | "required" | "component" ;
JsIdentifier: tkIdentifier | "property" | "signal" | "readonly" | tkOn | "get" | "set" | "from" | "static" | "of" | "as"
            | "required" %prec PrecMemberFunction
            | "component" ;
IdentifierReference: JsIdentifier ;
BindingIdentifier: IdentifierReference ;
StatementLookahead: %empty ;
Type: UiQualifiedId "<" TypeArgumentList ">" | UiQualifiedId %prec PrecTypeName | tkReservedWord ;
TypeArgumentList: Type | TypeArgumentList "," Type ;
TypeAnnotation: ":" Type ;
TypeAnnotationOpt: TypeAnnotation | %empty ;

/* Expressions and patterns */

PrimaryExpression: "this" | IdentifierReference | Literal | ArrayLiteral | ObjectLiteral | FunctionExpression
                 | ClassExpression | GeneratorExpression | RegularExpressionLiteral | TemplateLiteral
                 | CoverParenthesizedExpressionAndArrowParameterList ;
Literal: "null" | "true" | "false" | tkNumericLiteral | tkStringLiteral | tkMultilineStringLiteral ;
RegularExpressionLiteral: "/" | "/=" ;
TemplateLiteral: tkNoSubstitutionTemplate | tkTemplateHead ExpressionNoIn TemplateSpans ;
TemplateSpans: tkTemplateTail | tkTemplateMiddle ExpressionNoIn TemplateSpans ;
ArrayLiteral: "[" ElisionOpt "]" | "[" ElementList "]" | "[" ElementList "," ElisionOpt "]" ;
ElementList: AssignmentExpression
           | Elision AssignmentExpression
           | ElisionOpt SpreadElement
           | ElementList "," ElisionOpt AssignmentExpression
           | ElementList "," ElisionOpt SpreadElement
           ;
Elision: "," | Elision "," ;
ElisionOpt: %empty | Elision ;
SpreadElement: "..." AssignmentExpressionNoIn ;
ObjectLiteral: "{" "}" | "{" PropertyDefinitionList "}" | "{" PropertyDefinitionList "," "}" ;
PropertyDefinitionList: PropertyDefinition | PropertyDefinitionList "," PropertyDefinition ;
PropertyDefinition: IdentifierReference | CoverInitializedName | PropertyName ":" AssignmentExpression | MethodDefinition ;
CoverInitializedName: IdentifierReference Initializer ;
PropertyName: LiteralPropertyName | ComputedPropertyName ;
LiteralPropertyName: IdentifierName | tkStringLiteral | tkNumericLiteral ;
ComputedPropertyName: "[" AssignmentExpression "]" ;
IdentifierName: IdentifierReference | ReservedIdentifier ;
ReservedIdentifier: "break" | "case" | "catch" | "continue" | "default" | "delete" | "do" | "else" | "enum"
                  | "false" | "finally" | "for" | "function" | "if" | "in" | "instanceof" | "new" | "null"
                  | "return" | "switch" | "this" | "throw" | "true" | "try" | "typeof" | "var" | "void"
                  | "while" | "const" | "let" | "debugger" | tkReservedWord | "super" | "with" | "class"
                  | "extends" | "export" | "import" ;
Initializer: "=" AssignmentExpression ;
InitializerOpt: %empty | Initializer ;
InitializerNoIn: "=" AssignmentExpressionNoIn ;
InitializerNoInOpt: %empty | InitializerNoIn ;
MethodDefinition: PropertyName "(" UniqueFormalParameters ")" TypeAnnotationOpt FunctionLBrace FunctionBody FunctionRBrace
                | "*" PropertyName GeneratorLParen UniqueFormalParameters ")" TypeAnnotationOpt FunctionLBrace GeneratorBody GeneratorRBrace
                | "get" PropertyName "(" ")" TypeAnnotationOpt FunctionLBrace FunctionBody FunctionRBrace
                | "set" PropertyName "(" PropertySetParameterList ")" TypeAnnotationOpt FunctionLBrace FunctionBody FunctionRBrace
                ;
PropertySetParameterList: FormalParameter ;
MemberExpression: PrimaryExpression
                | MetaProperty
                | MemberExpression "[" Expression "]"
                | SuperKeyword "[" Expression "]"
                | MemberExpression "." IdentifierName
                | SuperKeyword "." IdentifierName
                | MemberExpression TemplateLiteral
                | "new" MemberExpression "(" ArgumentListOpt ")"
                ;
SuperKeyword: "super" ;
MetaProperty: NewTarget ;
NewTarget: "new" "." tkIdentifier ;
NewExpression: MemberExpression | "new" NewExpression ;
CallExpression: MemberExpression "(" ArgumentListOpt ")"
              | SuperKeyword "(" ArgumentListOpt ")"
              | CallExpression "(" ArgumentListOpt ")"
              | CallExpression "[" Expression "]"
              | CallExpression "." IdentifierName
              | CallExpression TemplateLiteral
              ;
ArgumentListOpt: %empty | ArgumentList | ArgumentList "," ;
ArgumentList: AssignmentExpression
            | "..." AssignmentExpression
            | ArgumentList "," AssignmentExpression
            | ArgumentList "," "..." AssignmentExpression
            ;
LeftHandSideExpression: NewExpression | CallExpression ;
UpdateExpression: LeftHandSideExpression
                | LeftHandSideExpression "++"
                | LeftHandSideExpression "--"
                | "++" UnaryExpression
                | "--" UnaryExpression
                ;
UnaryExpression: UpdateExpression
               | "delete" UnaryExpression
               | "void" UnaryExpression
               | "typeof" UnaryExpression
               | "+" UnaryExpression
               | "-" UnaryExpression
               | "~" UnaryExpression
               | "!" UnaryExpression
               ;
ExponentiationExpression: UnaryExpression | UpdateExpression "**" ExponentiationExpression ;
MultiplicativeExpression: ExponentiationExpression
                        | MultiplicativeExpression MultiplicativeOperator ExponentiationExpression ;
MultiplicativeOperator: "*" | "/" | "%" ;
AdditiveExpression: MultiplicativeExpression
                  | AdditiveExpression "+" MultiplicativeExpression
                  | AdditiveExpression "-" MultiplicativeExpression ;
ShiftExpression: AdditiveExpression
               | ShiftExpression "<<" AdditiveExpression
               | ShiftExpression ">>" AdditiveExpression
               | ShiftExpression ">>>" AdditiveExpression ;
RelationalExpression: ShiftExpression
                    | RelationalExpression RelationalOperator ShiftExpression
                    | RelationalExpression "in" ShiftExpression
                    | AsExpression ;
RelationalExpressionNoIn: ShiftExpression
                        | RelationalExpressionNoIn RelationalOperator ShiftExpression
                        | AsExpressionNoIn ;
RelationalOperator: "<" | ">" | "<=" | ">=" | "instanceof" ;
AsExpression: RelationalExpression "as" Type ;
AsExpressionNoIn: RelationalExpressionNoIn "as" Type ;
EqualityExpression: RelationalExpression | EqualityExpression EqualityOperator RelationalExpression ;
EqualityExpressionNoIn: RelationalExpressionNoIn | EqualityExpressionNoIn EqualityOperator RelationalExpressionNoIn ;
EqualityOperator: "==" | "!=" | "===" | "!==" ;
BitwiseANDExpression: EqualityExpression | BitwiseANDExpression "&" EqualityExpression ;
BitwiseANDExpressionNoIn: EqualityExpressionNoIn | BitwiseANDExpressionNoIn "&" EqualityExpressionNoIn ;
BitwiseXORExpression: BitwiseANDExpression | BitwiseXORExpression "^" BitwiseANDExpression ;
BitwiseXORExpressionNoIn: BitwiseANDExpressionNoIn | BitwiseXORExpressionNoIn "^" BitwiseANDExpressionNoIn ;
BitwiseORExpression: BitwiseXORExpression | BitwiseORExpression "|" BitwiseXORExpression ;
BitwiseORExpressionNoIn: BitwiseXORExpressionNoIn | BitwiseORExpressionNoIn "|" BitwiseXORExpressionNoIn ;
LogicalANDExpression: BitwiseORExpression | LogicalANDExpression "&&" BitwiseORExpression ;
LogicalANDExpressionNoIn: BitwiseORExpressionNoIn | LogicalANDExpressionNoIn "&&" BitwiseORExpressionNoIn ;
LogicalORExpression: LogicalANDExpression | LogicalORExpression "||" LogicalANDExpression ;
LogicalORExpressionNoIn: LogicalANDExpressionNoIn | LogicalORExpressionNoIn "||" LogicalANDExpressionNoIn ;
CoalesceExpression: LogicalORExpression | CoalesceExpression "??" LogicalORExpression ;
CoalesceExpressionNoIn: LogicalORExpressionNoIn | CoalesceExpressionNoIn "??" LogicalORExpressionNoIn ;
ConditionalExpression: CoalesceExpression
                     | CoalesceExpression "?" AssignmentExpression ":" AssignmentExpression ;
ConditionalExpressionNoIn: CoalesceExpressionNoIn
                         | CoalesceExpressionNoIn "?" AssignmentExpression ":" AssignmentExpressionNoIn ;
YieldExpression: "yield" | "yield" AssignmentExpression | "yield" "*" AssignmentExpression ;
YieldExpressionNoIn: "yield" | "yield" AssignmentExpressionNoIn | "yield" "*" AssignmentExpressionNoIn ;
AssignmentExpression: ConditionalExpression
                    | YieldExpression
                    | ArrowFunction
                    | LeftHandSideExpression "=" AssignmentExpression
                    | LeftHandSideExpression AssignmentOperator AssignmentExpression ;
AssignmentExpressionNoIn: ConditionalExpressionNoIn
                        | YieldExpressionNoIn
                        | ArrowFunctionNoIn
                        | LeftHandSideExpression "=" AssignmentExpressionNoIn
                        | LeftHandSideExpression AssignmentOperator AssignmentExpressionNoIn ;
AssignmentOperator: "*=" | "**=" | "/=" | "%=" | "+=" | "-=" | "<<=" | ">>=" | ">>>=" | "&=" | "^=" | "|=" ;
Expression: AssignmentExpression | Expression "," AssignmentExpression ;
ExpressionNoIn: AssignmentExpressionNoIn | ExpressionNoIn "," AssignmentExpressionNoIn ;
ExpressionOpt: %empty | Expression ;
ExpressionNoInOpt: %empty | ExpressionNoIn ;
CoverParenthesizedExpressionAndArrowParameterList: "(" Expression ")"
                                                 | "(" ")"
                                                 | "(" BindingRestElement ")"
                                                 | "(" Expression "," BindingRestElementOpt ")" ;
ArrowParameters: BindingIdentifier | CoverParenthesizedExpressionAndArrowParameterList ;
ArrowBodyLookahead: %empty ;
ArrowFunction: ArrowParameters "=>" ArrowBodyLookahead AssignmentExpression
             | ArrowParameters "=>" ArrowBodyLookahead tkForceBlock FunctionLBrace FunctionBody FunctionRBrace ;
ArrowFunctionNoIn: ArrowParameters "=>" ArrowBodyLookahead AssignmentExpressionNoIn
                 | ArrowParameters "=>" ArrowBodyLookahead tkForceBlock FunctionLBrace FunctionBody FunctionRBrace ;
BindingPattern: "{" BindingPropertyListOpt "}" | "[" ArrayBindingElements "]" ;
BindingPropertyListOpt: %empty | BindingPropertyList | BindingPropertyList "," ;
BindingPropertyList: BindingProperty | BindingPropertyList "," BindingProperty ;
BindingProperty: BindingIdentifier InitializerOpt
               | PropertyName ":" BindingIdentifier InitializerOpt
               | PropertyName ":" BindingPattern InitializerOpt ;
ArrayBindingElements: ElisionOpt BindingRestElementOpt
                    | BindingElementList
                    | BindingElementList "," ElisionOpt BindingRestElementOpt ;
BindingElementList: BindingElisionElement | BindingElementList "," BindingElisionElement ;
BindingElisionElement: ElisionOpt BindingElement ;
BindingElement: BindingIdentifier TypeAnnotationOpt InitializerOpt | BindingPattern InitializerOpt ;
BindingRestElement: "..." BindingIdentifier | "..." BindingPattern ;
BindingRestElementOpt: %empty | BindingRestElement ;

/* Statements and functions */

Statement: StatementLookahead tkForceBlock BlockStatement
         | StatementLookahead VariableStatement
         | StatementLookahead EmptyStatement
         | StatementLookahead ExpressionStatement
         | StatementLookahead IfStatement
         | StatementLookahead BreakableStatement
         | StatementLookahead ContinueStatement
         | StatementLookahead BreakStatement
         | StatementLookahead ReturnStatement
         | StatementLookahead WithStatement
         | StatementLookahead LabelledStatement
         | StatementLookahead ThrowStatement
         | StatementLookahead TryStatement
         | StatementLookahead DebuggerStatement
         ;
Declaration: HoistableDeclaration | ClassDeclaration | LexicalDeclaration ;
HoistableDeclaration: FunctionDeclaration | GeneratorDeclaration ;
HoistableDeclarationDefault: FunctionDeclarationDefault | GeneratorDeclarationDefault ;
BreakableStatement: IterationStatement | SwitchStatement ;
BlockStatement: Block ;
Block: "{" StatementListOpt "}" ;
StatementList: StatementListItem | StatementList StatementListItem ;
StatementListItem: Statement | StatementLookahead tkForceDeclaration Declaration Semicolon ;
StatementListOpt: StatementLookahead | StatementList ;
LetOrConst: "let" | "const" ;
VarKeyword: "var" ;
LexicalDeclaration: LetOrConst BindingList ;
LexicalDeclarationNoIn: LetOrConst BindingListNoIn ;
BindingList: LexicalBinding | BindingList "," LexicalBinding ;
BindingListNoIn: LexicalBinding | BindingListNoIn "," LexicalBindingNoIn ;
LexicalBinding: BindingIdentifier TypeAnnotationOpt InitializerOpt | BindingPattern Initializer ;
LexicalBindingNoIn: BindingIdentifier TypeAnnotationOpt InitializerNoInOpt | BindingPattern InitializerNoIn ;
VariableStatement: VariableDeclarationListHead Semicolon ;
VariableDeclarationListHead: VarKeyword VariableDeclarationList ;
VariableDeclarationListNoInHead: VarKeyword VariableDeclarationListNoIn ;
VariableDeclarationList: VariableDeclaration | VariableDeclarationList "," VariableDeclaration ;
VariableDeclarationListNoIn: VariableDeclarationNoIn | VariableDeclarationListNoIn "," VariableDeclarationNoIn ;
VariableDeclaration: BindingIdentifier TypeAnnotationOpt InitializerOpt | BindingPattern Initializer ;
VariableDeclarationNoIn: BindingIdentifier TypeAnnotationOpt InitializerNoInOpt | BindingPattern InitializerNoIn ;
EmptyStatement: ";" ;
ExpressionStatement: Expression Semicolon ;
IfStatement: "if" "(" Expression ")" Statement "else" Statement
           | "if" "(" Expression ")" Statement %prec PrecIfWithoutElse ;
IterationStatement: "do" Statement "while" "(" Expression ")" Semicolon
                  | "do" Statement "while" "(" Expression ")" tkUnconditionalSemicolon
                  | "while" "(" Expression ")" Statement
                  | "for" "(" ExpressionNoInOpt ";" ExpressionOpt ";" ExpressionOpt ")" Statement
                  | "for" "(" VariableDeclarationListNoInHead ";" ExpressionOpt ";" ExpressionOpt ")" Statement
                  | "for" "(" LexicalDeclarationNoIn ";" ExpressionOpt ";" ExpressionOpt ")" Statement
                  | "for" "(" LeftHandSideExpression InOrOf Expression ")" Statement
                  | "for" "(" ForDeclaration InOrOf Expression ")" Statement
                  ;
InOrOf: "in" | "of" ;
ForDeclaration: LetOrConst BindingIdentifier TypeAnnotationOpt
              | VarKeyword BindingIdentifier TypeAnnotationOpt
              | LetOrConst BindingPattern
              | VarKeyword BindingPattern ;
ContinueStatement: "continue" Semicolon | "continue" IdentifierReference Semicolon ;
BreakStatement: "break" Semicolon | "break" IdentifierReference Semicolon ;
ReturnStatement: "return" ExpressionOpt Semicolon ;
WithStatement: "with" "(" Expression ")" Statement ;
SwitchStatement: "switch" "(" Expression ")" CaseBlock ;
CaseBlock: "{" CaseClausesOpt "}" | "{" CaseClausesOpt DefaultClause CaseClausesOpt "}" ;
CaseClauses: CaseClause | CaseClauses CaseClause ;
CaseClausesOpt: %empty | CaseClauses ;
CaseClause: "case" Expression ":" StatementListOpt ;
DefaultClause: "default" ":" StatementListOpt ;
LabelledStatement: IdentifierReference ":" LabelledItem ;
LabelledItem: Statement | StatementLookahead tkForceDeclaration FunctionDeclaration ;
ThrowStatement: "throw" Expression Semicolon ;
TryStatement: "try" Block Catch | "try" Block Finally | "try" Block Catch Finally ;
Catch: "catch" "(" CatchParameter ")" Block ;
Finally: "finally" Block ;
CatchParameter: BindingIdentifier | BindingPattern ;
DebuggerStatement: "debugger" Semicolon ;
FunctionKeyword: "function" %prec PrecMemberFunction ;
FunctionStarKeyword: tkFunctionStar %prec PrecMemberFunction ;
FunctionDeclaration: FunctionKeyword BindingIdentifier "(" FormalParameters ")" TypeAnnotationOpt FunctionLBrace FunctionBody FunctionRBrace ;
FunctionDeclarationDefault: FunctionDeclaration
                          | FunctionKeyword "(" FormalParameters ")" TypeAnnotationOpt FunctionLBrace FunctionBody FunctionRBrace ;
FunctionExpression: "function" BindingIdentifier "(" FormalParameters ")" TypeAnnotationOpt FunctionLBrace FunctionBody FunctionRBrace
                  | "function" "(" FormalParameters ")" TypeAnnotationOpt FunctionLBrace FunctionBody FunctionRBrace ;
UniqueFormalParameters: FormalParameters ;
FormalParameters: %empty
                | BindingRestElement
                | FormalParameterList
                | FormalParameterList ","
                | FormalParameterList "," BindingRestElement ;
FormalParameterList: BindingElement | FormalParameterList "," BindingElement ;
FormalParameter: BindingElement ;
FunctionLBrace: "{" ;
FunctionRBrace: "}" ;
FunctionBody: StatementListOpt ;
GeneratorLParen: "(" ;
GeneratorRBrace: "}" ;
GeneratorBody: FunctionBody ;
GeneratorDeclaration: FunctionStarKeyword BindingIdentifier GeneratorLParen FormalParameters ")" FunctionLBrace GeneratorBody GeneratorRBrace ;
GeneratorDeclarationDefault: GeneratorDeclaration
                           | FunctionStarKeyword GeneratorLParen FormalParameters ")" FunctionLBrace GeneratorBody GeneratorRBrace ;
GeneratorExpression: tkFunctionStar BindingIdentifier GeneratorLParen FormalParameters ")" FunctionLBrace GeneratorBody GeneratorRBrace
                   | tkFunctionStar GeneratorLParen FormalParameters ")" FunctionLBrace GeneratorBody GeneratorRBrace ;

/* Classes, scripts and modules */

ClassDeclaration: "class" BindingIdentifier ClassHeritageOpt ClassLBrace ClassBodyOpt ClassRBrace ;
ClassExpression: "class" BindingIdentifier ClassHeritageOpt ClassLBrace ClassBodyOpt ClassRBrace
               | "class" ClassHeritageOpt ClassLBrace ClassBodyOpt ClassRBrace ;
ClassDeclarationDefault: "class" ClassHeritageOpt ClassLBrace ClassBodyOpt ClassRBrace | ClassDeclaration ;
ClassHeritageOpt: %empty | "extends" LeftHandSideExpression ;
ClassLBrace: "{" ;
ClassRBrace: "}" ;
ClassBodyOpt: %empty | ClassElementList ;
ClassElementList: ClassElement | ClassElementList ClassElement ;
ClassElement: MethodDefinition | StaticKeyword MethodDefinition | ";" ;
StaticKeyword: "static" ;
Script: %empty | ScriptBody ;
ScriptBody: StatementList ;
Module: ModuleBodyOpt ;
ModuleBodyOpt: %empty | ModuleBody ;
ModuleBody: ModuleItemList ;
ModuleItemList: ModuleItem | ModuleItemList ModuleItem ;
ModuleItem: ImportDeclaration Semicolon | ExportDeclaration Semicolon | StatementListItem ;
ImportDeclaration: "import" ImportClause FromClause | "import" ModuleSpecifier ;
ImportClause: ImportedDefaultBinding
            | NameSpaceImport
            | NamedImports
            | ImportedDefaultBinding "," NameSpaceImport
            | ImportedDefaultBinding "," NamedImports ;
ImportedDefaultBinding: ImportedBinding ;
NameSpaceImport: "*" "as" ImportedBinding ;
NamedImports: "{" "}" | "{" ImportsList "}" | "{" ImportsList "," "}" ;
FromClause: "from" ModuleSpecifier ;
ImportsList: ImportSpecifier | ImportsList "," ImportSpecifier ;
ImportSpecifier: ImportedBinding | IdentifierName "as" ImportedBinding ;
ModuleSpecifier: tkStringLiteral ;
ImportedBinding: BindingIdentifier ;
ExportDeclaration: "export" "*" FromClause
                 | "export" ExportClause FromClause
                 | "export" ExportClause
                 | "export" VariableStatement
                 | "export" Declaration
                 | "export" "default" ExportDefaultLookahead tkForceDeclaration HoistableDeclarationDefault
                 | "export" "default" ExportDefaultLookahead tkForceDeclaration ClassDeclarationDefault
                 | "export" "default" ExportDefaultLookahead AssignmentExpression ;
ExportDefaultLookahead: %empty ;
ExportClause: "{" "}" | "{" ExportsList "}" | "{" ExportsList "," "}" ;
ExportsList: ExportSpecifier | ExportsList "," ExportSpecifier ;
ExportSpecifier: IdentifierName | IdentifierName "as" IdentifierName ;

%%
