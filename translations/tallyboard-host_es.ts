<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>Summary</name>
    <message>
        <source>The tool has no window.</source>
        <translation>La herramienta no tiene ventana.</translation>
    </message>
    <message>
        <source>Window &quot;%1&quot;: %2, %3 x %4 pixels outside, %5 x %6 inside</source>
        <translation>Ventana «%1»: %2, %3 x %4 píxeles por fuera, %5 x %6 por dentro</translation>
    </message>
    <message>
        <source>shown</source>
        <translation>visible</translation>
    </message>
    <message>
        <source>hidden</source>
        <translation>oculta</translation>
    </message>
    <message>
        <source>Learner: %1</source>
        <translation>Alumno: %1</translation>
    </message>
    <message>
        <source>Units (&gt; chosen, + entered):</source>
        <translation>Unidades (&gt; elegida, + empezada):</translation>
    </message>
    <message>
        <source>Lessons of unit %1:</source>
        <translation>Lecciones de la unidad %1:</translation>
    </message>
    <message>
        <source>No unit chosen: the lesson tree is empty.</source>
        <translation>Ninguna unidad elegida: el árbol de lecciones está vacío.</translation>
    </message>
</context>
<context>
    <name>tallyboard::host::HostMainWindow</name>
    <message>
        <source>Tallyboard host</source>
        <translation>Anfitrión de Tallyboard</translation>
    </message>
</context>
<context>
    <name>tallyboard::host::HostSession</name>
    <message>
        <source>The Tallyboard did not start: Init failed</source>
        <translation>Tallyboard no se ha iniciado: Init ha fallado</translation>
    </message>
    <message>
        <source>The Tallyboard is running</source>
        <translation>Tallyboard está en marcha</translation>
    </message>
    <message>
        <source>The Tallyboard closed</source>
        <translation>Tallyboard se ha cerrado</translation>
    </message>
</context>
<context>
    <name>tallyboard::host::HostWindow</name>
    <message>
        <source>&amp;Tools</source>
        <translation>&amp;Herramientas</translation>
    </message>
    <message>
        <source>&amp;Tallyboard</source>
        <translation>&amp;Tallyboard</translation>
    </message>
    <message>
        <source>Calls on the host</source>
        <translation>Llamadas al anfitrión</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ver</translation>
    </message>
    <message>
        <source>Ready</source>
        <translation>Listo</translation>
    </message>
    <message>
        <source>host: %1</source>
        <comment>a line of the calls on the host</comment>
        <translation>anfitrión: %1</translation>
    </message>
</context>
</TS>
