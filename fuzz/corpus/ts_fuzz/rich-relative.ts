<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<dependencies>
<dependency catalog="base_de"/>
<dependency catalog="a&amp;b"/>
</dependencies>
    <extra-alpha>first &lt;one&gt;</extra-alpha>
    <extra-zeta>last</extra-zeta>
<context>
    <name>Main</name>
    <message>
        <location filename="src/main.cpp" line="+10"/>
        <location line="+4"/>
        <location filename="src/other.cpp" line="+3"/>
        <source>Open &quot;file&quot;</source>
        <extracomment>shown in the menu</extracomment>
        <translatorcomment>keep short</translatorcomment>
        <translation>Öffnen</translation>
    </message>
    <message id="files.count" numerus="yes">
        <location line="-9"/>
        <source>%n file(s)</source>
        <translation>
            <numerusform>%n Datei</numerusform>
            <numerusform variants="yes">
                <lengthvariant>%n Dateien</lengthvariant>
                <lengthvariant>%n D.</lengthvariant>
            </numerusform>
        </translation>
    </message>
    <message>
        <source>Old</source>
        <translation type="obsolete">Alt</translation>
    </message>
</context>
<context>
    <name>Dialog</name>
    <message>
        <location filename="src/dialog.cpp" line="+7"/>
        <source>Line<byte value="xd"/>break	and	tab
next</source>
        <oldsource>Old text</oldsource>
        <comment>disambiguation</comment>
        <oldcomment>old comment</oldcomment>
        <translation type="unfinished" variants="yes">
            <lengthvariant>Long</lengthvariant>
            <lengthvariant>Short</lengthvariant>
        </translation>
        <extra-kept>yes</extra-kept>
        <userdata>user &amp; data</userdata>
    </message>
    <message>
        <location filename="lib/x.cpp"/>
        <source>No&#xa0;break</source>
        <translation type="vanished">Kein&#xa0;Umbruch</translation>
    </message>
</context>
</TS>
