<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Summary</name>
    <message>
        <source>The tool has no window.</source>
        <translation>Das Werkzeug hat kein Fenster.</translation>
    </message>
    <message>
        <source>Window &quot;%1&quot;: %2, %3 x %4 pixels outside, %5 x %6 inside</source>
        <translation>Fenster „%1“: %2, außen %3 x %4 Pixel, innen %5 x %6</translation>
    </message>
    <message>
        <source>shown</source>
        <translation>angezeigt</translation>
    </message>
    <message>
        <source>hidden</source>
        <translation>verborgen</translation>
    </message>
    <message>
        <source>Learner: %1</source>
        <translation>Lernende(r): %1</translation>
    </message>
    <message>
        <source>Units (&gt; chosen, + entered):</source>
        <translation>Einheiten (&gt; gewählt, + begonnen):</translation>
    </message>
    <message>
        <source>Lessons of unit %1:</source>
        <translation>Lektionen der Einheit %1:</translation>
    </message>
    <message>
        <source>No unit chosen: the lesson tree is empty.</source>
        <translation>Keine Einheit gewählt: Der Lektionsbaum ist leer.</translation>
    </message>
</context>
<context>
    <name>tallyboard::host::HostMainWindow</name>
    <message>
        <source>Tallyboard host</source>
        <translation>Tallyboard-Host</translation>
    </message>
</context>
<context>
    <name>tallyboard::host::HostSession</name>
    <message>
        <source>The Tallyboard did not start: Init failed</source>
        <translation>Tallyboard ist nicht gestartet: Init ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>The Tallyboard is running</source>
        <translation>Tallyboard läuft</translation>
    </message>
    <message>
        <source>The Tallyboard closed</source>
        <translation>Tallyboard wurde geschlossen</translation>
    </message>
</context>
<context>
    <name>tallyboard::host::HostWindow</name>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Werkzeuge</translation>
    </message>
    <message>
        <source>&amp;Tallyboard</source>
        <translation>&amp;Tallyboard</translation>
    </message>
    <message>
        <source>Calls on the host</source>
        <translation>Aufrufe beim Host</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Bereit</translation>
    </message>
    <message>
        <source>host: %1</source>
        <comment>a line of the calls on the host</comment>
        <translation>Host: %1</translation>
    </message>
</context>
</TS>
