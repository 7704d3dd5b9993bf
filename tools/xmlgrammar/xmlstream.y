/* The grammar of the XML stream reader. The parser works on single characters;
   the reductions of names, white space and text runs take whole runs from the
   input themselves. Rules are listed in their number order: bison numbers
   rules 0 to 268 one higher and makes its own start rule 0, which our tables
   call 269; the rules after that keep bison's numbers. The token numbers are
   the reader's terminal codes. Only the tables are used:
   tools/xmlgrammar/generate_tables.py turns `bison --xml` into
   corelib/serialization/zvxmlstreamgrammar_p.cpp. */

%define lr.type lalr
%expect 30
%start document

%token EndOfInput 0
%token BadCharacter 1
%token Space 2
%token LessThan 3
%token GreaterThan 4
%token Ampersand 5
%token Hash 6
%token Apostrophe 7
%token QuotationMark 8
%token LeftBracket 9
%token RightBracket 10
%token LeftParen 11
%token RightParen 12
%token Bar 13
%token Equals 14
%token Percent 15
%token Slash 16
%token Colon 17
%token Semicolon 18
%token Comma 19
%token Minus 20
%token Plus 21
%token Star 22
%token Dot 23
%token Question 24
%token Exclamation 25
%token Letter 26
%token Digit 27
%token CdataOpen 28
%token KwDoctype 29
%token KwElement 30
%token KwAttlist 31
%token KwEntity 32
%token KwNotation 33
%token KwSystem 34
%token KwPublic 35
%token KwNdata 36
%token KwRequired 37
%token KwImplied 38
%token KwFixed 39
%token KwEmpty 40
%token KwAny 41
%token KwPcdata 42
%token NonCharacter 43
%token EntityTextStart 44
%token EntityTextEnd 45
%token UndeclaredEntityMark 46
%token KwCdata 47
%token KwId 48
%token KwIdref 49
%token KwIdrefs 50
%token KwEntities 51
%token KwNmtoken 52
%token KwNmtokens 53
%token XmlDeclOpen 54
%token KwVersion 55
%token ReservedTerminal 56

%%

document: EntityTextStart content                                   /* 0 */
        | prolog                                                    /* 1 */
        ;
prolog: prolog start_tag content end_tag                            /* 2 */
      | prolog empty_element_tag                                    /* 3 */
      | prolog comment                                              /* 4 */
      | prolog xml_declaration                                      /* 5 */
      | prolog processing_instruction                               /* 6 */
      | prolog doctype_declaration                                  /* 7 */
      | prolog Space                                                /* 8 */
      | %empty                                                      /* 9 */
      ;
entity_text_end: EntityTextEnd;                                     /* 10 */
xml_declaration_open: XmlDeclOpen;                                  /* 11 */
xml_declaration: xml_declaration_open KwVersion optional_space Equals optional_space literal tag_attributes Question GreaterThan; /* 12 */
external_id: KwSystem system_literal                                /* 13 */
           | KwPublic public_literal space system_literal           /* 14 */
           | %empty                                                 /* 15 */
           ;
doctype_open: markup_open KwDoctype qualified_name space;           /* 16 */
doctype_declaration: markup_open KwDoctype qualified_name GreaterThan                                  /* 17 */
                   | markup_open KwDoctype qualified_name internal_subset optional_space GreaterThan   /* 18 */
                   | doctype_open external_id optional_space internal_subset optional_space GreaterThan /* 19 */
                   | doctype_open external_id optional_space GreaterThan                               /* 20 */
                   ;
internal_subset_open: LeftBracket;                                  /* 21 */
internal_subset: internal_subset_open markup_declarations RightBracket; /* 22 */
markup_declarations: markup_declaration                             /* 23 */
                   | space                                          /* 24 */
                   | parameter_entity_reference                     /* 25 */
                   | markup_declarations markup_declaration         /* 26 */
                   | markup_declarations space                      /* 27 */
                   | markup_declarations parameter_entity_reference /* 28 */
                   | %empty                                         /* 29 */
                   ;
markup_declaration: element_declaration                             /* 30 */
                  | attlist_declaration                             /* 31 */
                  | entity_declaration                              /* 32 */
                  | entity_text_end                                 /* 33 */
                  | notation_declaration                            /* 34 */
                  | processing_instruction                          /* 35 */
                  | comment                                         /* 36 */
                  ;
element_declaration_open: markup_open KwElement qualified_name space;  /* 37 */
element_declaration: element_declaration_open content_spec optional_space GreaterThan; /* 38 */
content_spec: KwEmpty                                               /* 39 */
            | KwAny                                                 /* 40 */
            | mixed_content                                         /* 41 */
            | children_content                                      /* 42 */
            ;
pcdata_hash: Hash;                                                  /* 43 */
pcdata: pcdata_hash KwPcdata;                                       /* 44 */
repetition: Question                                                /* 45 */
          | Star                                                    /* 46 */
          | Plus                                                    /* 47 */
          | %empty                                                  /* 48 */
          ;
content_particle: qualified_name repetition                         /* 49 */
                | particle_group repetition                         /* 50 */
                ;
particle_list: content_particle optional_space                      /* 51 */
             | content_particle optional_space Bar optional_space choice_list optional_space     /* 52 */
             | content_particle optional_space Comma optional_space sequence_list optional_space /* 53 */
             ;
choice_list: content_particle                                       /* 54 */
           | choice_list optional_space Bar optional_space content_particle /* 55 */
           ;
sequence_list: content_particle                                     /* 56 */
             | sequence_list optional_space Comma optional_space content_particle /* 57 */
             ;
mixed_names: Bar optional_space qualified_name                      /* 58 */
           | mixed_names optional_space Bar optional_space qualified_name /* 59 */
           ;
mixed_end: %empty                                                   /* 60 */
         | Star                                                     /* 61 */
         ;
mixed_content: LeftParen optional_space pcdata optional_space RightParen mixed_end   /* 62 */
             | LeftParen optional_space pcdata optional_space mixed_names optional_space RightParen Star /* 63 */
             ;
particle_group: LeftParen optional_space particle_list RightParen;  /* 64 */
children_content: particle_group repetition;                        /* 65 */
enumeration: name_token_start                                       /* 66 */
           | enumeration optional_space Bar optional_space name_token_start /* 67 */
           ;
attribute_type: KwCdata                                             /* 68 */
              | KwId                                                /* 69 */
              | KwIdref                                             /* 70 */
              | KwIdrefs                                            /* 71 */
              | KwEntity                                            /* 72 */
              | KwEntities                                          /* 73 */
              | KwNmtoken                                           /* 74 */
              | KwNmtokens                                          /* 75 */
              | LeftParen optional_space enumeration optional_space RightParen space          /* 76 */
              | KwNotation LeftParen optional_space enumeration optional_space RightParen space /* 77 */
              ;
default_hash: Hash;                                                 /* 78 */
default_declaration: default_hash KwRequired                        /* 79 */
                   | default_hash KwImplied                         /* 80 */
                   | attribute_value                                /* 81 */
                   | default_hash KwFixed space attribute_value     /* 82 */
                   ;
attribute_definition_open: space qualified_name space;              /* 83 */
attribute_definition: attribute_definition_open attribute_type default_declaration; /* 84 */
attribute_definitions: attribute_definition                         /* 85 */
                     | attribute_definitions attribute_definition   /* 86 */
                     ;
attlist_declaration: markup_open KwAttlist qualified_name optional_space GreaterThan                        /* 87 */
                   | markup_open KwAttlist qualified_name attribute_definitions optional_space GreaterThan  /* 88 */
                   ;
entity_declaration_open: markup_open KwEntity name space            /* 89 */
                       | markup_open KwEntity Percent space name space /* 90 */
                       ;
external_entity_declaration: entity_declaration_open KwSystem system_literal                    /* 91 */
                           | entity_declaration_open KwPublic public_literal space system_literal /* 92 */
                           ;
entity_declaration: external_entity_declaration KwNdata name optional_space GreaterThan  /* 93 */
                  | external_entity_declaration optional_space GreaterThan               /* 94 */
                  | entity_declaration_open entity_value optional_space GreaterThan      /* 95 */
                  ;
processing_instruction: LessThan Question name space                /* 96 */
                      | LessThan Question name Question GreaterThan /* 97 */
                      ;
markup_open: LessThan Exclamation;                                  /* 98 */
comment_open: markup_open Minus Minus;                              /* 99 */
comment: comment_open GreaterThan;                                  /* 100 */
cdata_section: markup_open CdataOpen;                               /* 101 */
notation_declaration_open: markup_open KwNotation name space;       /* 102 */
notation_declaration: notation_declaration_open KwSystem system_literal optional_space GreaterThan       /* 103 */
                    | notation_declaration_open KwPublic public_literal optional_space GreaterThan       /* 104 */
                    | notation_declaration_open KwPublic public_literal space system_literal optional_space GreaterThan /* 105 */
                    ;
content_character: GreaterThan | Hash | LeftBracket | RightBracket | LeftParen | RightParen   /* 106-111 */
                 | Bar | Equals | Percent | Slash | Colon | Semicolon | Comma | Minus        /* 112-119 */
                 | Plus | Star | Dot | Question | Exclamation | Apostrophe | QuotationMark   /* 120-126 */
                 | Letter | Digit                                                            /* 127-128 */
                 ;
content_run: content_character                                      /* 129 */
           | Space                                                  /* 130 */
           ;
character_data_items: character_data_items character_reference      /* 131 */
                    | character_data_items entity_reference         /* 132 */
                    | character_data_items entity_text_end          /* 133 */
                    | character_data_items content_run              /* 134 */
                    | character_reference                           /* 135 */
                    | entity_reference                              /* 136 */
                    | entity_text_end                               /* 137 */
                    | content_run                                   /* 138 */
                    ;
character_data: character_data_items;                               /* 139 */
literal: Apostrophe Apostrophe                                      /* 140 */
       | QuotationMark QuotationMark                                /* 141 */
       | Apostrophe single_quoted_text Apostrophe                   /* 142 */
       | QuotationMark double_quoted_text QuotationMark             /* 143 */
       ;
single_quoted_text: single_quoted_text literal_run;                 /* 144 */
double_quoted_text: double_quoted_text literal_run;                 /* 145 */
single_quoted_text: single_quoted_text QuotationMark;               /* 146 */
double_quoted_text: double_quoted_text Apostrophe;                  /* 147 */
single_quoted_text: literal_run;                                    /* 148 */
double_quoted_text: literal_run;                                    /* 149 */
single_quoted_text: QuotationMark;                                  /* 150 */
double_quoted_text: Apostrophe;                                     /* 151 */
literal_character: Letter | Digit | GreaterThan | Hash | LeftBracket | RightBracket   /* 152-157 */
                 | LeftParen | RightParen | Bar | Equals | Percent | Slash            /* 158-163 */
                 | Colon | Semicolon | Comma | Minus | Plus | Star | Dot              /* 164-170 */
                 | Question | Exclamation | Space                                     /* 171-173 */
                 ;
literal_run: literal_character;                                     /* 174 */
public_literal: literal;                                            /* 175 */
entity_value: Apostrophe Apostrophe                                 /* 176 */
            | QuotationMark QuotationMark                           /* 177 */
            | Apostrophe single_quoted_entity_text Apostrophe       /* 178 */
            | QuotationMark double_quoted_entity_text QuotationMark /* 179 */
            ;
single_quoted_entity_text: single_quoted_entity_text entity_value_item;  /* 180 */
double_quoted_entity_text: double_quoted_entity_text entity_value_item;  /* 181 */
single_quoted_entity_text: single_quoted_entity_text QuotationMark;      /* 182 */
double_quoted_entity_text: double_quoted_entity_text Apostrophe;         /* 183 */
single_quoted_entity_text: entity_value_item;                            /* 184 */
double_quoted_entity_text: entity_value_item;                            /* 185 */
single_quoted_entity_text: QuotationMark;                                /* 186 */
double_quoted_entity_text: Apostrophe;                                   /* 187 */
entity_value_item: Letter | Digit | LessThan | GreaterThan | Hash | LeftBracket     /* 188-193 */
                 | RightBracket | LeftParen | RightParen | Bar | Equals | Slash     /* 194-199 */
                 | Colon | Semicolon | Comma | Space | Minus | Plus | Star | Dot    /* 200-207 */
                 | Question | Exclamation                                           /* 208-209 */
                 | character_reference | entity_value_reference | entity_text_end   /* 210-212 */
                 ;
attribute_value: Apostrophe Apostrophe                              /* 213 */
               | QuotationMark QuotationMark                        /* 214 */
               | Apostrophe single_quoted_attribute_text Apostrophe /* 215 */
               | QuotationMark double_quoted_attribute_text QuotationMark /* 216 */
               ;
single_quoted_attribute_text: single_quoted_attribute_text attribute_value_item; /* 217 */
double_quoted_attribute_text: double_quoted_attribute_text attribute_value_item; /* 218 */
single_quoted_attribute_text: single_quoted_attribute_text QuotationMark;        /* 219 */
double_quoted_attribute_text: double_quoted_attribute_text Apostrophe;           /* 220 */
single_quoted_attribute_text: attribute_value_item;                              /* 221 */
single_quoted_attribute_text: QuotationMark;                                     /* 222 */
double_quoted_attribute_text: attribute_value_item;                              /* 223 */
double_quoted_attribute_text: Apostrophe;                                        /* 224 */
attribute_value_item: literal_run                                   /* 225 */
                    | character_reference                           /* 226 */
                    | attribute_entity_reference                    /* 227 */
                    | entity_text_end                               /* 228 */
                    ;
attribute: qualified_name optional_space Equals optional_space attribute_value; /* 229 */
tag_attributes: %empty                                              /* 230 */
              | space                                               /* 231 */
              | space attribute_sequence optional_space             /* 232 */
              ;
attribute_sequence: attribute                                       /* 233 */
                  | attribute_sequence space attribute              /* 234 */
                  ;
start_tag_open: LessThan qualified_name;                            /* 235 */
empty_element_tag: start_tag_open tag_attributes Slash GreaterThan; /* 236 */
start_tag: start_tag_open tag_attributes GreaterThan;               /* 237 */
end_tag: LessThan Slash qualified_name optional_space GreaterThan;  /* 238 */
undeclared_entity: UndeclaredEntityMark;                            /* 239 */
entity_reference: Ampersand name Semicolon;                         /* 240 */
parameter_entity_reference: Percent name Semicolon;                 /* 241 */
entity_value_reference: Ampersand name Semicolon;                   /* 242 */
attribute_entity_reference: Ampersand name Semicolon;               /* 243 */
character_reference: Ampersand Hash character_reference_digits Semicolon; /* 244 */
character_reference_digits: Letter                                  /* 245 */
                          | Digit                                   /* 246 */
                          | character_reference_digits Letter       /* 247 */
                          | character_reference_digits Digit        /* 248 */
                          ;
content: content character_data                                     /* 249 */
       | content start_tag content end_tag                          /* 250 */
       | content empty_element_tag                                  /* 251 */
       | content comment                                            /* 252 */
       | content cdata_section                                      /* 253 */
       | content xml_declaration                                    /* 254 */
       | content processing_instruction                             /* 255 */
       | content doctype_declaration                                /* 256 */
       | content undeclared_entity                                  /* 257 */
       | %empty                                                     /* 258 */
       ;
space: Space;                                                       /* 259 */
optional_space: %empty                                              /* 260 */
              | space                                               /* 261 */
              ;
qualified_name: Letter;                                             /* 262 */
name: Letter;                                                       /* 263 */
name_token_start: Letter | Digit | Dot | Minus | Colon;             /* 264-268 */
/* System literals take any character but their own quote, '&' and '<'
   among them: the opening quote's reduction scans up to the closing one. The
   rules come after the start rule's number so that every rule above keeps its. */
system_literal: system_literal_open Apostrophe                      /* 270 */
              | system_literal_open QuotationMark                   /* 271 */
              ;
system_literal_open: Apostrophe                                     /* 272 */
                   | QuotationMark                                  /* 273 */
                   ;

%%
