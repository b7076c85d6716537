<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>NodeTexts</name>
    <message>
        <source>N/A</source>
        <comment>a tool the learner has not entered</comment>
        <translation>k. A.</translation>
    </message>
    <message>
        <source>%1 Hr %2 Min</source>
        <comment>a study time: %1 hours, %2 minutes, each of at least two digits</comment>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>studied %1</source>
        <comment>a tool&apos;s last date</comment>
        <translation>gelernt am %1</translation>
    </message>
    <message>
        <source>study time %1</source>
        <translation>Lernzeit %1</translation>
    </message>
    <message>
        <source>chosen</source>
        <comment>the unit whose lessons are shown</comment>
        <translation>gewählt</translation>
    </message>
    <message>
        <source>entered</source>
        <translation>begonnen</translation>
    </message>
    <message>
        <source>not entered</source>
        <translation>nicht begonnen</translation>
    </message>
    <message>
        <source>completed</source>
        <comment>a tool</comment>
        <translation>abgeschlossen</translation>
    </message>
    <message>
        <source>Units</source>
        <comment>the unit tree</comment>
        <translation>Einheiten</translation>
    </message>
    <message>
        <source>Lessons</source>
        <comment>the lesson tree before a unit is chosen</comment>
        <translation>Lektionen</translation>
    </message>
    <message>
        <source>Lessons of %1</source>
        <comment>the lesson tree</comment>
        <translation>Lektionen von %1</translation>
    </message>
</context>
</TS>
