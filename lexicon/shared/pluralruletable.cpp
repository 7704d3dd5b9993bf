// The plural-rule table: 18 rows in lookup order, transcribed once. Byte
// codes are stored exactly as listed, rows 8 and 17 included, where the code
// and the gettext text state the rule differently: run-time readers rely on
// the code. Languages are the locale's values, named by their English names.
#include "pluralrules.h"
#include "pluralrules_p.h"

namespace {

// The locale's language values for the languages of the table.
enum : ushort {
    // These numbers go into the rows' language lists unchanged, so each must equal the locale's
    // own value for the language. A wrong number still builds and attaches the rule to another
    // language.
    Abkhazian = 2,
    Oromo = 3,
    Afar = 4,
    Afrikaans = 5,
    Albanian = 6,
    Amharic = 7,
    Arabic = 8,
    Armenian = 9,
    Assamese = 10,
    Aymara = 11,
    Azerbaijani = 12,
    Bashkir = 13,
    Basque = 14,
    Bengali = 15,
    Dzongkha = 16,
    // The values have gaps: 17 is skipped here, and 81, 98 and 101 further down. A new name takes
    // its value from the locale, not from the line above it.
    Bislama = 18,
    Breton = 19,
    Bulgarian = 20,
    Burmese = 21,
    Belarusian = 22,
    Khmer = 23,
    Catalan = 24,
    Chinese = 25,
    Corsican = 26,
    Croatian = 27,
    Czech = 28,
    Danish = 29,
    Dutch = 30,
    English = 31,
    Esperanto = 32,
    Estonian = 33,
    Faroese = 34,
    Fijian = 35,
    Finnish = 36,
    French = 37,
    WesternFrisian = 38,
    Gaelic = 39,
    Galician = 40,
    Georgian = 41,
    German = 42,
    Greek = 43,
    Greenlandic = 44,
    Guarani = 45,
    Gujarati = 46,
    Hausa = 47,
    Hebrew = 48,
    Hindi = 49,
    Hungarian = 50,
    Icelandic = 51,
    Indonesian = 52,
    Interlingua = 53,
    Interlingue = 54,
    Inuktitut = 55,
    Inupiak = 56,
    Irish = 57,
    Italian = 58,
    Japanese = 59,
    Javanese = 60,
    Kannada = 61,
    Kashmiri = 62,
    Kazakh = 63,
    Kinyarwanda = 64,
    Kirghiz = 65,
    Korean = 66,
    Kurdish = 67,
    Rundi = 68,
    Lao = 69,
    Latin = 70,
    Latvian = 71,
    Lingala = 72,
    Lithuanian = 73,
    Macedonian = 74,
    Malagasy = 75,
    Malay = 76,
    Malayalam = 77,
    Maltese = 78,
    Maori = 79,
    Marathi = 80,
    Mongolian = 82,
    Nauru = 83,
    Nepali = 84,
    NorwegianBokmal = 85,
    Occitan = 86,
    Oriya = 87,
    Pashto = 88,
    Persian = 89,
    Polish = 90,
    Portuguese = 91,
    Punjabi = 92,
    Quechua = 93,
    Romansh = 94,
    Romanian = 95,
    Russian = 96,
    Samoan = 97,
    Sanskrit = 99,
    Serbian = 100,
    SouthernSotho = 102,
    Tswana = 103,
    Shona = 104,
    Sindhi = 105,
    Sinhala = 106,
    Swati = 107,
    Slovak = 108,
    Slovenian = 109,
    Somali = 110,
    Spanish = 111,
    Sundanese = 112,
    Swahili = 113,
    Swedish = 114,
    Tajik = 116,
    Tamil = 117,
    Tatar = 118,
    Telugu = 119,
    Thai = 120,
    Tibetan = 121,
    Tigrinya = 122,
    Tongan = 123,
    Tsonga = 124,
    Turkish = 125,
    Turkmen = 126,
    Uighur = 128,
    Ukrainian = 129,
    Urdu = 130,
    Uzbek = 131,
    Vietnamese = 132,
    Volapuk = 133,
    Welsh = 134,
    Wolof = 135,
    Xhosa = 136,
    Yiddish = 137,
    Yoruba = 138,
    Zhuang = 139,
    Zulu = 140,
    NorwegianNynorsk = 141,
    Bosnian = 142,
    Divehi = 143,
    Manx = 144,
    Cornish = 145,
    Friulian = 159,
    Filipino = 166,
    NorthernSotho = 172,
    NorthernSami = 173,
    Luxembourgish = 231,
    Walloon = 236,
};

// A ushort like the entries of the country lists, so that it can stand in them beside a real
// country.
const ushort AnyCountry = ZvLocale::AnyCountry;
// Has to equal the locale's value for the country, because the country lists hold bare numbers, as
// the language lists do.
const ushort Brazil = 30;

// The names stand in form order and end with a null pointer, so the number before the null has to
// match nplurals in the row's gettext text, here 1. This row has no code array: its entry below
// pairs a null pointer with the length 0.
const char *const forms0[] = { "Universal Form", nullptr };
// The order within a list carries no meaning here, as the row has no country list that would have
// to run beside it.
const ushort languages0[] = { Bislama, Burmese, Chinese, Dzongkha, Fijian, Guarani, Hungarian, Indonesian,
    Japanese, Javanese, Korean, Malay, Nauru, Oromo, Persian, Sundanese, Tatar, Thai, Tibetan, Turkish,
    Vietnamese, Yoruba, Zhuang };

// The bytes have no terminator. Their length is written by hand in the row below, so a change to
// the array needs the same change there.
const uchar code1[] = { 0x01, 0x01 };
// Under "n != 1" the count 1 takes form 0, while 0, 2 and 100 take form 1.
const char *const forms1[] = { "Singular", "Plural", nullptr };
// Portuguese stands here for any country and again in the next row for Brazil alone, so an edit to
// one entry has to keep the other in mind.
const ushort languages1[] = { Abkhazian, Afar, Afrikaans, Albanian, Amharic, Assamese, Aymara, Azerbaijani,
    Bashkir, Basque, Bengali, Bulgarian, Catalan, Cornish, Corsican, Danish, Dutch, English, Esperanto,
    Estonian, Faroese, Finnish, Friulian, WesternFrisian, Galician, Georgian, German, Greek, Greenlandic,
    Gujarati, Hausa, Hebrew, Hindi, Interlingua, Interlingue, Italian, Kannada, Kashmiri, Kazakh, Khmer,
    Kinyarwanda, Kirghiz, Kurdish, Lao, Latin, Lingala, Luxembourgish, Malagasy, Malayalam, Marathi,
    Mongolian, Nepali, NorthernSotho, NorwegianBokmal, NorwegianNynorsk, Occitan, Oriya, Pashto, Portuguese,
    Punjabi, Quechua, Romansh, Rundi, Shona, Sindhi, Sinhala, Somali, SouthernSotho, Spanish, Swahili, Swati,
    Swedish, Tajik, Tamil, Telugu, Tongan, Tsonga, Tswana, Turkmen, Uighur, Urdu, Uzbek, Volapuk, Wolof,
    Xhosa, Yiddish, Zulu };

const uchar code2[] = { 0x03, 0x01 };
// The names equal those of the row before, but the rule differs at zero: under "n > 1" both 0 and
// 1 take form 0, and 2 is the first count to take form 1.
const char *const forms2[] = { "Singular", "Plural", nullptr };
// Filipino is listed here and in the last row, both times without a country of its own. The rows
// are in lookup order, so their places relative to each other matter.
const ushort languages2[] = { Armenian, Breton, French, Portuguese, Filipino, Tigrinya, Walloon };
// Runs parallel to the languages above, entry by entry: Brazil at index 3 belongs to Portuguese at
// index 3. A language added or moved there needs the same step here, since the row carries a
// single count for both lists.
const ushort countries2[] = { AnyCountry, AnyCountry, AnyCountry, Brazil, AnyCountry, AnyCountry, AnyCountry };

// The last byte is zero and still counts, which is why the row gives the length 8 instead of
// relying on a terminator.
const uchar code3[] = { 0x11, 0x01, 0xfd, 0x29, 0x0b, 0xff, 0x09, 0x00 };
// By the gettext text 1, 21 and 101 take form 0, 11 and 2 take form 1, and only 0 takes form 2.
const char *const forms3[] = { "Singular", "Plural", "Nullar", nullptr };
const ushort languages3[] = { Latvian };

const uchar code4[] = { 0x11, 0x01, 0xfd, 0x29, 0x0b };
// The split is that of the row before without the third form: 21 takes form 0, while 11 and also 0
// take form 1.
const char *const forms4[] = { "Singular", "Plural", nullptr };
const ushort languages4[] = { Icelandic };

const uchar code5[] = { 0x01, 0x01, 0xff, 0x01, 0x02 };
// Only the exact counts 1 and 2 have forms of their own. 0, 21 and 102 all take form 2.
const char *const forms5[] = { "Singular", "Dual", "Plural", nullptr };
const ushort languages5[] = { Divehi, Inuktitut, Inupiak, Irish, Manx, Maori, NorthernSami, Samoan,
    Sanskrit };

const uchar code6[] = { 0x01, 0x01, 0xfe, 0x01, 0x0b, 0xff, 0x01, 0x02, 0xfe, 0x01, 0x0c, 0xff, 0x04, 0x03, 0x13 };
// The first two names spell out their counts: 1 and 11 take form 0, 2 and 12 take form 1. Of the
// rest, 3 to 10 and 13 to 19 take form 2, while 0 and 20 upwards take form 3.
const char *const forms6[] = { "1/11", "2/12", "Few", "Many", nullptr };
const ushort languages6[] = { Gaelic };

const uchar code7[] = { 0x01, 0x01, 0xff, 0x04, 0x02, 0x04 };
// The whole count decides, not its last digit: 2 to 4 take form 1, but 22 takes form 2, as 0 and 5
// do.
const char *const forms7[] = { "Singular", "Paucal", "Plural", nullptr };
const ushort languages7[] = { Slovak, Czech };

const uchar code8[] = { 0x11, 0x01, 0xff, 0x11, 0x02 };
// The gettext text looks at the last two digits: 1 and 101 take form 0, 2 and 102 take form 1, and
// 21 takes form 2.
const char *const forms8[] = { "Singular", "Dual", "Plural", nullptr };
const ushort languages8[] = { Macedonian };

const uchar code9[] = { 0x11, 0x01, 0xfd, 0x29, 0x0b, 0xff, 0x19, 0x00, 0xfd, 0x2c, 0x0a, 0x13 };
// By the gettext text 21 takes form 0, 22 and 25 take form 1, and 10, 11, 12 and 20 take form 2,
// because the teens and the round tens are kept apart.
const char *const forms9[] = { "Singular", "Paucal", "Plural", nullptr };
const ushort languages9[] = { Lithuanian };

const uchar code10[] = { 0x11, 0x01, 0xfd, 0x29, 0x0b, 0xff, 0x14, 0x02, 0x04, 0xfd, 0x2c, 0x0a, 0x13 };
// As in the row before, but form 1 ends at last digit 4: 21 takes form 0, 22 takes form 1, and 25,
// 11 and 12 take form 2.
const char *const forms10[] = { "Singular", "Dual", "Plural", nullptr };
const ushort languages10[] = { Bosnian, Belarusian, Croatian, Russian, Serbian, Ukrainian };

const uchar code11[] = { 0x01, 0x01, 0xff, 0x14, 0x02, 0x04, 0xfd, 0x2c, 0x0a, 0x13 };
// Differs from the row before in form 0, which only the count 1 takes: 21 goes to form 2, while 22
// still takes form 1 and 12 form 2.
const char *const forms11[] = { "Singular", "Paucal", "Plural", nullptr };
const ushort languages11[] = { Polish };

const uchar code12[] = { 0x01, 0x01, 0xff, 0x01, 0x00, 0xfe, 0x24, 0x01, 0x13 };
// Zero belongs to form 1 together with counts whose last two digits are 01 to 19: 0, 19 and 101
// take form 1, while 20, 100 and 120 take form 2.
const char *const forms12[] = { "Singular", "Paucal", "Plural", nullptr };
const ushort languages12[] = { Romanian };

const uchar code13[] = { 0x21, 0x01, 0xff, 0x21, 0x02, 0xff, 0x24, 0x03, 0x04 };
// The last two digits decide: 101 takes form 0, 102 form 1, 103 and 104 form 2, and 0 and 105 form
// 3.
const char *const forms13[] = { "Singular", "Dual", "Trial", "Plural", nullptr };
const ushort languages13[] = { Slovenian };

const uchar code14[] = { 0x01, 0x01, 0xff, 0x01, 0x00, 0xfe, 0x24, 0x01, 0x0a, 0xff, 0x24, 0x0b, 0x13 };
// 1 takes form 0; 0, 2 and 101 take form 1; 11 to 19 and 111 take form 2; 20 and 100 take form 3.
const char *const forms14[] = { "Singular", "Paucal", "Greater Paucal", "Plural", nullptr };
const ushort languages14[] = { Maltese };

const uchar code15[] = { 0x01, 0x00, 0xff, 0x01, 0x01, 0xff, 0x04, 0x02, 0x05, 0xff, 0x01, 0x06 };
// Whole counts decide: 0, 1 and 6 have a form each (0, 1 and 3), 2 to 5 share form 2, and 7
// upwards take form 4.
const char *const forms15[] = { "Nullar", "Singular", "Dual", "Sexal", "Plural", nullptr };
const ushort languages15[] = { Welsh };

const uchar code16[] = { 0x01, 0x00, 0xff, 0x01, 0x01, 0xff, 0x01, 0x02, 0xff, 0x24, 0x03, 0x0a, 0xff, 0x2a, 0x0b };
// The last name covers what the tests before it leave over: 100, 101 and 102 take form 5, while
// 103 is back at form 3 and 111 at form 4.
const char *const forms16[] = { "Nullar", "Singular", "Dual", "Minority Plural", "Plural", "Plural (100-102, ...)", nullptr };
const ushort languages16[] = { Arabic };

const uchar code17[] = { 0x03, 0x01, 0xff, 0x11, 0x04, 0xfe, 0x11, 0x06, 0xfe, 0x11, 0x09 };
// By the gettext text the last digit picks form 1, so 4, 6, 9 and 14 take it, 1 takes form 0, and
// 0, 2 and 11 take form 2.
const char *const forms17[] = { "Singular", "Plural (consonant-ended)", "Plural (vowel-ended)", nullptr };
const ushort languages17[] = { Filipino };

// The language counts follow the arrays by sizeof, while the byte code lengths are literals. Each
// row must keep its form names, its nplurals and its code in step, and a row without a country
// list holds null there. The order is part of the data: a search for a row by its rule takes the
// first that fits.
const PluralRuleRow rows[] = {
    { nullptr, 0, forms0, languages0, int(sizeof(languages0) / sizeof(ushort)), nullptr,
      "nplurals=1; plural=0;" },
    { code1, 2, forms1, languages1, int(sizeof(languages1) / sizeof(ushort)), nullptr,
      "nplurals=2; plural=(n != 1);" },
    { code2, 2, forms2, languages2, int(sizeof(languages2) / sizeof(ushort)), countries2,
      "nplurals=2; plural=(n > 1);" },
    { code3, 8, forms3, languages3, int(sizeof(languages3) / sizeof(ushort)), nullptr,
      "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n != 0 ? 1 : 2);" },
    { code4, 5, forms4, languages4, int(sizeof(languages4) / sizeof(ushort)), nullptr,
      "nplurals=2; plural=(n%10==1 && n%100!=11 ? 0 : 1);" },
    { code5, 5, forms5, languages5, int(sizeof(languages5) / sizeof(ushort)), nullptr,
      "nplurals=3; plural=(n==1 ? 0 : n==2 ? 1 : 2);" },
    { code6, 15, forms6, languages6, int(sizeof(languages6) / sizeof(ushort)), nullptr,
      "nplurals=4; plural=(n==1 || n==11) ? 0 : (n==2 || n==12) ? 1 : (n > 2 && n < 20) ? 2 : 3;" },
    { code7, 6, forms7, languages7, int(sizeof(languages7) / sizeof(ushort)), nullptr,
      "nplurals=3; plural=((n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2);" },
    { code8, 5, forms8, languages8, int(sizeof(languages8) / sizeof(ushort)), nullptr,
      "nplurals=3; plural=(n%100==1 ? 0 : n%100==2 ? 1 : 2);" },
    { code9, 12, forms9, languages9, int(sizeof(languages9) / sizeof(ushort)), nullptr,
      "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && (n%100<10 || n%100>=20) ? 1 : 2);" },
    { code10, 13, forms10, languages10, int(sizeof(languages10) / sizeof(ushort)), nullptr,
      "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);" },
    { code11, 10, forms11, languages11, int(sizeof(languages11) / sizeof(ushort)), nullptr,
      "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);" },
    { code12, 9, forms12, languages12, int(sizeof(languages12) / sizeof(ushort)), nullptr,
      "nplurals=3; plural=(n==1 ? 0 : (n==0 || (n%100 > 0 && n%100 < 20)) ? 1 : 2);" },
    { code13, 9, forms13, languages13, int(sizeof(languages13) / sizeof(ushort)), nullptr,
      "nplurals=4; plural=(n%100==1 ? 0 : n%100==2 ? 1 : n%100==3 || n%100==4 ? 2 : 3);" },
    { code14, 13, forms14, languages14, int(sizeof(languages14) / sizeof(ushort)), nullptr,
      "nplurals=4; plural=(n==1 ? 0 : (n==0 || (n%100>=1 && n%100<=10)) ? 1 : (n%100>=11 && n%100<=19) ? 2 : 3);" },
    { code15, 12, forms15, languages15, int(sizeof(languages15) / sizeof(ushort)), nullptr,
      "nplurals=5; plural=(n==0 ? 0 : n==1 ? 1 : (n>=2 && n<=5) ? 2 : n==6 ? 3 : 4);" },
    { code16, 15, forms16, languages16, int(sizeof(languages16) / sizeof(ushort)), nullptr,
      "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : (n%100>=3 && n%100<=10) ? 3 : n%100>=11 ? 4 : 5);" },
    { code17, 11, forms17, languages17, int(sizeof(languages17) / sizeof(ushort)), nullptr,
      "nplurals=3; plural=(n==1 ? 0 : (n%10==4 || n%10==6 || n%10== 9) ? 1 : 2);" },
};

} // namespace

namespace VelaPrivate {

// The count goes out through the pointer, which must not be null.
const PluralRuleRow *pluralRuleRows(int *count)
{
    *count = int(sizeof(rows) / sizeof(rows[0]));
    // The rows and the arrays they point to have static storage, so the pointer stays valid for
    // the whole run and the caller must not free it.
    return rows;
}

} // namespace VelaPrivate
