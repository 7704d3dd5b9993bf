// The language, script and country code tables. The position of a code is the
// value of its enumeration (ZvLocale::Language, Script, Country), which
// resource bundles store, so rows are only ever appended.
#include "text/zvlocale_p.h"

namespace VelaPrivate {

// 3-byte cells, a 2-letter code followed by a zero byte; positions 0 (any
// language) and 1 (C) are blanks that match no code. A zero cell ends it.
const char localeLanguageCodes[] =
    "  \0" "  \0" "ab\0" "om\0" "aa\0" "af\0" "sq\0" "am\0" "ar\0" "hy\0" "as\0" "ay\0"
    "az\0" "ba\0" "eu\0" "bn\0" "dz\0" "bh\0" "bi\0" "br\0" "bg\0" "my\0" "be\0" "km\0"
    "ca\0" "zh\0" "co\0" "hr\0" "cs\0" "da\0" "nl\0" "en\0" "eo\0" "et\0" "fo\0" "fj\0"
    "fi\0" "fr\0" "fy\0" "gd\0" "gl\0" "ka\0" "de\0" "el\0" "kl\0" "gn\0" "gu\0" "ha\0"
    "he\0" "hi\0" "hu\0" "is\0" "id\0" "ia\0" "ie\0" "iu\0" "ik\0" "ga\0" "it\0" "ja\0"
    "jv\0" "kn\0" "ks\0" "kk\0" "rw\0" "ky\0" "ko\0" "ku\0" "rn\0" "lo\0" "la\0" "lv\0"
    "ln\0" "lt\0" "mk\0" "mg\0" "ms\0" "ml\0" "mt\0" "mi\0" "mr\0" "mh\0" "mn\0" "na\0"
    "ne\0" "nb\0" "oc\0" "or\0" "ps\0" "fa\0" "pl\0" "pt\0" "pa\0" "qu\0" "rm\0" "ro\0"
    "ru\0" "sm\0" "sg\0" "sa\0" "sr\0" "os\0" "st\0" "tn\0" "sn\0" "sd\0" "si\0" "ss\0"
    "sk\0" "sl\0" "so\0" "es\0" "su\0" "sw\0" "sv\0" "sc\0" "tg\0" "ta\0" "tt\0" "te\0"
    "th\0" "bo\0" "ti\0" "to\0" "ts\0" "tr\0" "tk\0" "ty\0" "ug\0" "uk\0" "ur\0" "uz\0"
    "vi\0" "vo\0" "cy\0" "wo\0" "xh\0" "yi\0" "yo\0" "za\0" "zu\0" "nn\0" "bs\0" "dv\0"
    "gv\0" "kw\0" "ak\0" "kok" "gaa" "ig\0" "kam" "syr" "byn" "gez" "kfo" "sid"
    "cch" "tig" "kaj" "fur" "ve\0" "ee\0" "wal" "haw" "kcg" "ny\0" "fil" "gsw"
    "ii\0" "kpe" "nds" "nr\0" "nso" "se\0" "trv" "guz" "dav" "ff\0" "ki\0" "saq"
    "seh" "nd\0" "rof" "shi" "kab" "nyn" "bez" "vun" "bm\0" "ebu" "chr" "mfe"
    "kde" "lag" "lg\0" "bem" "kea" "mer" "kln" "naq" "jmc" "ksh" "mas" "xog"
    "luy" "asa" "teo" "ssy" "khq" "rwk" "luo" "cgg" "tzm" "ses" "ksb" "brx"
    "av\0" "ch\0" "ce\0" "cu\0" "cv\0" "cr\0" "ht\0" "hz\0" "ho\0" "kr\0" "kv\0" "kg\0"
    "kj\0" "li\0" "lu\0" "lb\0" "nv\0" "ng\0" "oj\0" "pi\0" "wa\0" "agq" "bas" "dje"
    "dua" "dyo" "ewo" "ksf" "mgh" "mua" "nmg" "nus" "sah" "sbp" "swc" "twq"
    "vai" "wae" "yav" "ae\0" "ast" "jgo" "kkj" "mgo" "nnh" "an\0" "akk" "egy"
    "grc" "arc" "ban" "bax" "bbc" "bug" "bku" "xcr" "ccp" "myz" "cop" "doi"
    "cjm" "eky" "ett" "got" "hnn" "inh" "hmd" "lep" "lif" "lis" "khb" "xlc"
    "xld" "man" "mni" "xmr" "nod" "sga" "non" "peo" "otk" "pal" "xpr" "phn"
    "pra" "rej" "xsa" "smp" "sat" "saz" "srb" "syl" "tbw" "blt" "tdd" "uga"
    "bss" "lkt" "zgh" "arn" "ckb" "dsb" "hsb" "ken" "moh" "nqo" "prg" "quc"
    "sma" "smj" "smn" "sms" "wbp" "xmn" "men" "xna" "lab" "hnj" "hoc" "lez"
    "bsq" "mru" "ctd" "mai" "aho" "ase" "pka" "bho" "hlu" "lzh" "mzn" "mro"
    "new" "lrc" "pau" "pap" "skr" "tkl" "tpi" "tvl" "mis" "yue" "osa" "txg"
    "io\0" "jbo" "scn" "sdh" "bgn" "ceb" "myv" "cic" "mus" "szl" "pcm"
    "\0\0";

// 4-byte cells as one text; position 0 (any script) is Zzzz.
const char localeScriptCodes[] =
    "Zzzz" "Arab" "Cyrl" "Dsrt" "Guru" "Hans" "Hant" "Latn" "Mong" "Tfng" "Armn" "Beng"
    "Cher" "Deva" "Ethi" "Geor" "Grek" "Gujr" "Hebr" "Jpan" "Khmr" "Knda" "Kore" "Laoo"
    "Mlym" "Mymr" "Orya" "Taml" "Telu" "Thaa" "Thai" "Tibt" "Sinh" "Syrc" "Yiii" "Vaii"
    "Avst" "Bali" "Bamu" "Batk" "Bopo" "Brah" "Bugi" "Buhd" "Cans" "Cari" "Cakm" "Cham"
    "Copt" "Cprt" "Egyp" "Lisu" "Glag" "Goth" "Hani" "Hang" "Hano" "Armi" "Phli" "Prti"
    "Java" "Kthi" "Kana" "Kali" "Khar" "Lana" "Lepc" "Limb" "Linb" "Lyci" "Lydi" "Mand"
    "Mtei" "Mero" "Merc" "Nkoo" "Talu" "Ogam" "Olck" "Ital" "Xpeo" "Sarb" "Orkh" "Osma"
    "Phag" "Phnx" "Plrd" "Rjng" "Runr" "Samr" "Saur" "Shrd" "Shaw" "Sora" "Xsux" "Sund"
    "Sylo" "Tglg" "Tagb" "Tale" "Tavt" "Takr" "Ugar" "Brai" "Hira" "Aghb" "Bass" "Dupl"
    "Elba" "Gran" "Hmng" "Khoj" "Lina" "Mahj" "Mani" "Mend" "Modi" "Mroo" "Narb" "Nbat"
    "Palm" "Pauc" "Perm" "Phlp" "Sidd" "Sind" "Tirh" "Wara" "Ahom" "Hluw" "Hatr" "Mult"
    "Hung" "Sgnw" "Adlm" "Bhks" "Marc" "Newa" "Osge" "Tang" "Hanb" "Jamo";

// 3-byte cells: two letters and a zero byte, or three digits; position 0
// (any country) is ZZ. A zero cell ends it.
const char localeCountryCodes[] =
    "ZZ\0" "AF\0" "AL\0" "DZ\0" "AS\0" "AD\0" "AO\0" "AI\0" "AQ\0" "AG\0" "AR\0" "AM\0"
    "AW\0" "AU\0" "AT\0" "AZ\0" "BS\0" "BH\0" "BD\0" "BB\0" "BY\0" "BE\0" "BZ\0" "BJ\0"
    "BM\0" "BT\0" "BO\0" "BA\0" "BW\0" "BV\0" "BR\0" "IO\0" "BN\0" "BG\0" "BF\0" "BI\0"
    "KH\0" "CM\0" "CA\0" "CV\0" "KY\0" "CF\0" "TD\0" "CL\0" "CN\0" "CX\0" "CC\0" "CO\0"
    "KM\0" "CD\0" "CG\0" "CK\0" "CR\0" "CI\0" "HR\0" "CU\0" "CY\0" "CZ\0" "DK\0" "DJ\0"
    "DM\0" "DO\0" "TL\0" "EC\0" "EG\0" "SV\0" "GQ\0" "ER\0" "EE\0" "ET\0" "FK\0" "FO\0"
    "FJ\0" "FI\0" "FR\0" "GG\0" "GF\0" "PF\0" "TF\0" "GA\0" "GM\0" "GE\0" "DE\0" "GH\0"
    "GI\0" "GR\0" "GL\0" "GD\0" "GP\0" "GU\0" "GT\0" "GN\0" "GW\0" "GY\0" "HT\0" "HM\0"
    "HN\0" "HK\0" "HU\0" "IS\0" "IN\0" "ID\0" "IR\0" "IQ\0" "IE\0" "IL\0" "IT\0" "JM\0"
    "JP\0" "JO\0" "KZ\0" "KE\0" "KI\0" "KP\0" "KR\0" "KW\0" "KG\0" "LA\0" "LV\0" "LB\0"
    "LS\0" "LR\0" "LY\0" "LI\0" "LT\0" "LU\0" "MO\0" "MK\0" "MG\0" "MW\0" "MY\0" "MV\0"
    "ML\0" "MT\0" "MH\0" "MQ\0" "MR\0" "MU\0" "YT\0" "MX\0" "FM\0" "MD\0" "MC\0" "MN\0"
    "MS\0" "MA\0" "MZ\0" "MM\0" "NA\0" "NR\0" "NP\0" "NL\0" "CW\0" "NC\0" "NZ\0" "NI\0"
    "NE\0" "NG\0" "NU\0" "NF\0" "MP\0" "NO\0" "OM\0" "PK\0" "PW\0" "PS\0" "PA\0" "PG\0"
    "PY\0" "PE\0" "PH\0" "PN\0" "PL\0" "PT\0" "PR\0" "QA\0" "RE\0" "RO\0" "RU\0" "RW\0"
    "KN\0" "LC\0" "VC\0" "WS\0" "SM\0" "ST\0" "SA\0" "SN\0" "SC\0" "SL\0" "SG\0" "SK\0"
    "SI\0" "SB\0" "SO\0" "ZA\0" "GS\0" "ES\0" "LK\0" "SH\0" "PM\0" "SD\0" "SR\0" "SJ\0"
    "SZ\0" "SE\0" "CH\0" "SY\0" "TW\0" "TJ\0" "TZ\0" "TH\0" "TG\0" "TK\0" "TO\0" "TT\0"
    "TN\0" "TR\0" "TM\0" "TC\0" "TV\0" "UG\0" "UA\0" "AE\0" "GB\0" "US\0" "UM\0" "UY\0"
    "UZ\0" "VU\0" "VA\0" "VE\0" "VN\0" "VG\0" "VI\0" "WF\0" "EH\0" "YE\0" "IC\0" "ZM\0"
    "ZW\0" "CP\0" "ME\0" "RS\0" "BL\0" "MF\0" "419" "AC\0" "AX\0" "DG\0" "EA\0" "IM\0"
    "JE\0" "TA\0" "SS\0" "BQ\0" "SX\0" "XK\0" "EU\0" "QO\0" "001" "150"
    "\0\0";

} // namespace VelaPrivate
