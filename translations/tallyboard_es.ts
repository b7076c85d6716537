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
</context>
</TS>
