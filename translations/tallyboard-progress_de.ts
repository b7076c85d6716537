<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ReportTexts</name>
    <message>
        <source>Progress report</source>
        <translation>Fortschrittsbericht</translation>
    </message>
    <message>
        <source>Course: %1</source>
        <translation>Kurs: %1</translation>
    </message>
    <message numerus="yes">
        <source>Learners (%n): %1</source>
        <comment>the learners the report covers</comment>
        <translation>
            <numerusform>Lernende (%n): %1</numerusform>
            <numerusform>Lernende (%n): %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Learner: %1</source>
        <translation>Lernende(r): %1</translation>
    </message>
    <message>
        <source>Made on %1</source>
        <translation>Erstellt am %1</translation>
    </message>
    <message numerus="yes">
        <source>A tool counts as completed after %n seconds of study (MinSecondsForToolComplete of %1).</source>
        <translation>
            <numerusform>Ein Werkzeug gilt nach %n Sekunde Lernzeit als abgeschlossen (MinSecondsForToolComplete von %1).</numerusform>
            <numerusform>Ein Werkzeug gilt nach %n Sekunden Lernzeit als abgeschlossen (MinSecondsForToolComplete von %1).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>A tool counts as completed after %n seconds of study: no skin was given, so this is the sample skin&apos;s MinSecondsForToolComplete.</source>
        <translation>
            <numerusform>Ein Werkzeug gilt nach %n Sekunde Lernzeit als abgeschlossen: Es wurde kein Skin angegeben, dies ist daher MinSecondsForToolComplete des Beispiel-Skins.</numerusform>
            <numerusform>Ein Werkzeug gilt nach %n Sekunden Lernzeit als abgeschlossen: Es wurde kein Skin angegeben, dies ist daher MinSecondsForToolComplete des Beispiel-Skins.</numerusform>
        </translation>
    </message>
    <message>
        <source>A unit&apos;s study time is its tools&apos; study times together.</source>
        <translation>Die Lernzeit einer Einheit ist die Summe der Lernzeiten ihrer Werkzeuge.</translation>
    </message>
    <message>
        <source>Progress file: %1</source>
        <translation>Fortschrittsdatei: %1</translation>
    </message>
    <message>
        <source>The progress file could not be read: %1</source>
        <translation>Die Fortschrittsdatei konnte nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>What the window reports of this file:</source>
        <translation>Was das Fenster zu dieser Datei meldet:</translation>
    </message>
    <message>
        <source>Learners by unit: tools completed of all tools, and study time</source>
        <translation>Lernende nach Einheiten: abgeschlossene von allen Werkzeugen und Lernzeit</translation>
    </message>
    <message>
        <source>Learner</source>
        <translation>Lernende(r)</translation>
    </message>
    <message>
        <source>All units</source>
        <translation>Alle Einheiten</translation>
    </message>
    <message>
        <source>All learners</source>
        <translation>Alle Lernenden</translation>
    </message>
    <message>
        <source>%1 of %2 tools</source>
        <comment>tools completed of all tools</comment>
        <translation>%1 von %2 Werkzeugen</translation>
    </message>
    <message>
        <source>Study time per unit</source>
        <translation>Lernzeit je Einheit</translation>
    </message>
    <message>
        <source>Tools completed per unit</source>
        <translation>Abgeschlossene Werkzeuge je Einheit</translation>
    </message>
    <message>
        <source>Units of %1</source>
        <translation>Einheiten von %1</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Einheit</translation>
    </message>
    <message>
        <source>Tools completed</source>
        <translation>Abgeschlossene Werkzeuge</translation>
    </message>
    <message>
        <source>Share completed</source>
        <translation>Anteil abgeschlossen</translation>
    </message>
    <message>
        <source>Study time</source>
        <translation>Lernzeit</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Stand</translation>
    </message>
    <message>
        <source>%1: lessons and tools</source>
        <translation>%1: Lektionen und Werkzeuge</translation>
    </message>
    <message>
        <source>Lesson or tool</source>
        <translation>Lektion oder Werkzeug</translation>
    </message>
    <message>
        <source>Last date</source>
        <translation>Zuletzt</translation>
    </message>
    <message>
        <source>completed</source>
        <translation>abgeschlossen</translation>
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
        <source>none</source>
        <comment>no date</comment>
        <translation>keins</translation>
    </message>
    <message>
        <source>Reading learner %1 of %2</source>
        <translation>Lese Lernende(n) %1 von %2</translation>
    </message>
</context>
</TS>
