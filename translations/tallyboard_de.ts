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
        <translation>%1 Std. %2 Min.</translation>
    </message>
</context>
</TS>
