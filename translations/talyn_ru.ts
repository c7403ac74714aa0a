<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>Language</name>
    <message>
        <source>LANGUAGE in the settings file</source>
        <translation>LANGUAGE in the settings file</translation>
    </message>
    <message>
        <source>%1 is &apos;%2&apos;, which names no language (&apos;ru&apos; or &apos;en&apos;): it is passed over.</source>
        <translation>%1 is &apos;%2&apos;, which names no language (&apos;ru&apos; or &apos;en&apos;): it is passed over.</translation>
    </message>
</context>
<context>
    <name>TDeviceLogDialog</name>
    <message>
        <source>The log of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TLanguageSwitch</name>
    <message>
        <source>The chosen language takes effect at the next start of the program.</source>
        <translation>Выбранный язык вступит в силу при следующем запуске программы.</translation>
    </message>
    <message>
        <source>The language could not be saved: the settings file %1 cannot be written.</source>
        <translation>Язык не сохранён: файл настроек %1 недоступен для записи.</translation>
    </message>
</context>
<context>
    <name>TQtSerialPort</name>
    <message>
        <source>The port is locked by another program</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The port is not open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The transmit queue cannot take %1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The line takes no more bytes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TStationTile</name>
    <message>
        <source>last: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no answer yet (asked %1 times)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not started: the station is ending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>EMPTY</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WAITING FOR THE DEVICE</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FLASHING</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PASSED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FAILED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>STOPPED</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LEFT ALONE</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TStationWindow</name>
    <message>
        <source>%1 — Talyn Flasher</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(pinned)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>passed %1  failed %2  yield %3  %4 devices in the last 60 min</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ledger %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>NOT WRITTEN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ok</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The ledger %1 cannot be written: the records go to %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Devices are being flashed. Stop every cycle, release the devices and close?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stopping the cycles…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TWinSerialPort</name>
    <message>
        <source>The port is not open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The transmit queue cannot take %1 bytes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The line takes no more bytes</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
