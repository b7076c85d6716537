<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>NodeTexts</name>
    <message>
        <source>N/A</source>
        <comment>a tool the learner has not entered</comment>
        <translation>N/D</translation>
    </message>
    <message>
        <source>%1 Hr %2 Min</source>
        <comment>a study time: %1 hours, %2 minutes, each of at least two digits</comment>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>studied %1</source>
        <comment>a tool&apos;s last date</comment>
        <translation>estudiado el %1</translation>
    </message>
    <message>
        <source>study time %1</source>
        <translation>tiempo de estudio %1</translation>
    </message>
    <message>
        <source>chosen</source>
        <comment>the unit whose lessons are shown</comment>
        <translation>elegida</translation>
    </message>
    <message>
        <source>entered</source>
        <translation>empezado</translation>
    </message>
    <message>
        <source>not entered</source>
        <translation>no empezado</translation>
    </message>
    <message>
        <source>completed</source>
        <comment>a tool</comment>
        <translation>completado</translation>
    </message>
    <message>
        <source>Units</source>
        <comment>the unit tree</comment>
        <translation>Unidades</translation>
    </message>
    <message>
        <source>Lessons</source>
        <comment>the lesson tree before a unit is chosen</comment>
        <translation>Lecciones</translation>
    </message>
    <message>
        <source>Lessons of %1</source>
        <comment>the lesson tree</comment>
        <translation>Lecciones de %1</translation>
    </message>
</context>
</TS>
