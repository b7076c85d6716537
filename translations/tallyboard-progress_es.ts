<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>ReportTexts</name>
    <message>
        <source>Progress report</source>
        <translation>Informe de progreso</translation>
    </message>
    <message>
        <source>Course: %1</source>
        <translation>Curso: %1</translation>
    </message>
    <message numerus="yes">
        <source>Learners (%n): %1</source>
        <comment>the learners the report covers</comment>
        <translation>
            <numerusform>Estudiantes (%n): %1</numerusform>
            <numerusform>Estudiantes (%n): %1</numerusform>
        </translation>
    </message>
    <message>
        <source>Learner: %1</source>
        <translation>Estudiante: %1</translation>
    </message>
    <message>
        <source>Made on %1</source>
        <translation>Creado el %1</translation>
    </message>
    <message numerus="yes">
        <source>A tool counts as completed after %n seconds of study (MinSecondsForToolComplete of %1).</source>
        <translation>
            <numerusform>Una herramienta cuenta como completada tras %n segundo de estudio (MinSecondsForToolComplete de %1).</numerusform>
            <numerusform>Una herramienta cuenta como completada tras %n segundos de estudio (MinSecondsForToolComplete de %1).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>A tool counts as completed after %n seconds of study: no skin was given, so this is the sample skin&apos;s MinSecondsForToolComplete.</source>
        <translation>
            <numerusform>Una herramienta cuenta como completada tras %n segundo de estudio: no se indicó ningún skin, así que es el MinSecondsForToolComplete del skin de ejemplo.</numerusform>
            <numerusform>Una herramienta cuenta como completada tras %n segundos de estudio: no se indicó ningún skin, así que es el MinSecondsForToolComplete del skin de ejemplo.</numerusform>
        </translation>
    </message>
    <message>
        <source>A unit&apos;s study time is its tools&apos; study times together.</source>
        <translation>El tiempo de estudio de una unidad es la suma del de sus herramientas.</translation>
    </message>
    <message>
        <source>Progress file: %1</source>
        <translation>Archivo de progreso: %1</translation>
    </message>
    <message>
        <source>The progress file could not be read: %1</source>
        <translation>No se pudo leer el archivo de progreso: %1</translation>
    </message>
    <message>
        <source>What the window reports of this file:</source>
        <translation>Lo que la ventana informa de este archivo:</translation>
    </message>
    <message>
        <source>Learners by unit: tools completed of all tools, and study time</source>
        <translation>Estudiantes por unidad: herramientas completadas del total y tiempo de estudio</translation>
    </message>
    <message>
        <source>Learner</source>
        <translation>Estudiante</translation>
    </message>
    <message>
        <source>All units</source>
        <translation>Todas las unidades</translation>
    </message>
    <message>
        <source>All learners</source>
        <translation>Todos los estudiantes</translation>
    </message>
    <message>
        <source>%1 of %2 tools</source>
        <comment>tools completed of all tools</comment>
        <translation>%1 de %2 herramientas</translation>
    </message>
    <message>
        <source>Study time per unit</source>
        <translation>Tiempo de estudio por unidad</translation>
    </message>
    <message>
        <source>Tools completed per unit</source>
        <translation>Herramientas completadas por unidad</translation>
    </message>
    <message>
        <source>Units of %1</source>
        <translation>Unidades de %1</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unidad</translation>
    </message>
    <message>
        <source>Tools completed</source>
        <translation>Herramientas completadas</translation>
    </message>
    <message>
        <source>Share completed</source>
        <translation>Parte completada</translation>
    </message>
    <message>
        <source>Study time</source>
        <translation>Tiempo de estudio</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Estado</translation>
    </message>
    <message>
        <source>%1: lessons and tools</source>
        <translation>%1: lecciones y herramientas</translation>
    </message>
    <message>
        <source>Lesson or tool</source>
        <translation>Lección o herramienta</translation>
    </message>
    <message>
        <source>Last date</source>
        <translation>Última fecha</translation>
    </message>
    <message>
        <source>completed</source>
        <translation>completada</translation>
    </message>
    <message>
        <source>entered</source>
        <translation>empezada</translation>
    </message>
    <message>
        <source>not entered</source>
        <translation>sin empezar</translation>
    </message>
    <message>
        <source>none</source>
        <comment>no date</comment>
        <translation>ninguna</translation>
    </message>
    <message>
        <source>Reading learner %1 of %2</source>
        <translation>Leyendo estudiante %1 de %2</translation>
    </message>
</context>
</TS>
