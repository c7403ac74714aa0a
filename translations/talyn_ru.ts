<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>DeviceHold</name>
    <message>
        <source>not a device</source>
        <translation>not a device</translation>
    </message>
    <message>
        <source>a port of this system is held only while it is open</source>
        <translation>a port of this system is held only while it is open</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>LANGUAGE in the settings file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is &apos;%2&apos;, which names no language (&apos;ru&apos; or &apos;en&apos;): it is passed over.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PortAccess</name>
    <message>
        <source>it belongs to %1, group %2, mode %3</source>
        <translation>it belongs to %1, group %2, mode %3</translation>
    </message>
    <message>
        <source>the user %1 was added to its group %2 after this login began, and a new group counts only from the next login</source>
        <translation>the user %1 was added to its group %2 after this login began, and a new group counts only from the next login</translation>
    </message>
    <message>
        <source>log out and in again (or start a shell in the group with &apos;newgrp %1&apos;)</source>
        <translation>log out and in again (or start a shell in the group with &apos;newgrp %1&apos;)</translation>
    </message>
    <message>
        <source>%1, and the user %2 is not in %3</source>
        <translation>%1, and the user %2 is not in %3</translation>
    </message>
    <message>
        <source>sudo usermod -aG %1 %2, then log out and in again</source>
        <translation>sudo usermod -aG %1 %2, then log out and in again</translation>
    </message>
    <message>
        <source>%1, which gives the group, though the user %2 is in it, no read and write</source>
        <translation>%1, which gives the group, though the user %2 is in it, no read and write</translation>
    </message>
    <message>
        <source>%1: only its owner may read and write it</source>
        <translation>%1: only its owner may read and write it</translation>
    </message>
    <message>
        <source>a pseudo-terminal belongs to the user who made it: start the simulator (or whatever made it) as %1</source>
        <translation>a pseudo-terminal belongs to the user who made it: start the simulator (or whatever made it) as %1</translation>
    </message>
    <message>
        <source>give the port to the dialout group with read and write for it (sudo chgrp dialout %1 &amp;&amp; sudo chmod 660 %1; a udev rule with GROUP=&quot;dialout&quot;, MODE=&quot;0660&quot; keeps it), and have the user in dialout</source>
        <translation>give the port to the dialout group with read and write for it (sudo chgrp dialout %1 &amp;&amp; sudo chmod 660 %1; a udev rule with GROUP=&quot;dialout&quot;, MODE=&quot;0660&quot; keeps it), and have the user in dialout</translation>
    </message>
    <message>
        <source>root may open every port</source>
        <translation>root may open every port</translation>
    </message>
    <message>
        <source>the user %1 owns it (mode %2)</source>
        <translation>the user %1 owns it (mode %2)</translation>
    </message>
    <message>
        <source>its mode %1 gives its owner, the user %2, no read and write</source>
        <translation>its mode %1 gives its owner, the user %2, no read and write</translation>
    </message>
    <message>
        <source>chmod u+rw %1</source>
        <translation>chmod u+rw %1</translation>
    </message>
    <message>
        <source>the user %1 is in its group %2 (mode %3)</source>
        <translation>the user %1 is in its group %2 (mode %3)</translation>
    </message>
    <message>
        <source>its mode %1 lets every user read and write it</source>
        <translation>its mode %1 lets every user read and write it</translation>
    </message>
    <message>
        <source>Windows lets every user open a COM port, one program at a time</source>
        <translation>Windows lets every user open a COM port, one program at a time</translation>
    </message>
</context>
<context>
    <name>PortRefusal</name>
    <message>
        <source>nothing</source>
        <translation>nothing</translation>
    </message>
    <message>
        <source>a device that takes no line settings</source>
        <translation>a device that takes no line settings</translation>
    </message>
    <message>
        <source>a regular file</source>
        <translation>a regular file</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>a named pipe</source>
        <translation>a named pipe</translation>
    </message>
    <message>
        <source>a block device</source>
        <translation>a block device</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>a socket</translation>
    </message>
    <message>
        <source>no device</source>
        <translation>no device</translation>
    </message>
    <message>
        <source>process %1</source>
        <translation>process %1</translation>
    </message>
    <message>
        <source>%1 (process %2)</source>
        <translation>%1 (process %2)</translation>
    </message>
</context>
<context>
    <name>RecordFile</name>
    <message>
        <source>it is a folder</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>the folder %1 does not exist</source>
        <translation>the folder %1 does not exist</translation>
    </message>
    <message>
        <source>cannot write in the folder %1: %2</source>
        <translation>cannot write in the folder %1: %2</translation>
    </message>
    <message>
        <source>cannot write in the folder %1</source>
        <translation>cannot write in the folder %1</translation>
    </message>
</context>
<context>
    <name>SerialPortFactory</name>
    <message>
        <source> (no permission: </source>
        <translation> (no permission: </translation>
    </message>
    <message>
        <source>refused by the system</source>
        <translation>refused by the system</translation>
    </message>
    <message>
        <source>%1 does not exist: check the port name (&apos;talyn ports&apos; lists the ports) and that the device is plugged in.</source>
        <translation>%1 does not exist: check the port name (&apos;talyn ports&apos; lists the ports) and that the device is plugged in.</translation>
    </message>
    <message>
        <source>no permission to open %1: %2. Fix: %3.</source>
        <translation>no permission to open %1: %2. Fix: %3.</translation>
    </message>
    <message>
        <source>no permission to open %1, though its mode allows it: an access control list or a security module (AppArmor, SELinux) refuses it.</source>
        <translation>no permission to open %1, though its mode allows it: an access control list or a security module (AppArmor, SELinux) refuses it.</translation>
    </message>
    <message>
        <source> (another program is using the port)</source>
        <translation> (another program is using the port)</translation>
    </message>
    <message>
        <source> (no such port)</source>
        <translation> (no such port)</translation>
    </message>
    <message>
        <source>there is no port %1 on this computer: check that the device is plugged in and that the driver of its USB serial adapter is installed (&apos;talyn ports&apos; lists the ports).</source>
        <translation>there is no port %1 on this computer: check that the device is plugged in and that the driver of its USB serial adapter is installed (&apos;talyn ports&apos; lists the ports).</translation>
    </message>
    <message>
        <source>%1 is held by another program (access denied): close the program that uses the port (a terminal, another flasher), then try again.</source>
        <translation>%1 is held by another program (access denied): close the program that uses the port (a terminal, another flasher), then try again.</translation>
    </message>
</context>
<context>
    <name>SqlDriverPackage</name>
    <message>
        <source>install the package %1 (apt install %1)</source>
        <translation>install the package %1 (apt install %1)</translation>
    </message>
    <message>
        <source>install the Qt 6 SQL driver package that holds it</source>
        <translation>install the Qt 6 SQL driver package that holds it</translation>
    </message>
    <message>
        <source>install Talyn Flasher again: its installer puts the driver in the sqldrivers folder beside the programs</source>
        <translation>install Talyn Flasher again: its installer puts the driver in the sqldrivers folder beside the programs</translation>
    </message>
</context>
<context>
    <name>StationFile</name>
    <message>
        <source>no such station file</source>
        <translation>no such station file</translation>
    </message>
    <message>
        <source>the station file cannot be read</source>
        <translation>the station file cannot be read</translation>
    </message>
    <message>
        <source>no [Station] section; it names the Package at least</source>
        <translation>no [Station] section; it names the Package at least</translation>
    </message>
    <message>
        <source>[Station] has no Package; add Package=FILE</source>
        <translation>[Station] has no Package; add Package=FILE</translation>
    </message>
    <message>
        <source>no [Sockets] section; add one with a LABEL=PATH line per socket</source>
        <translation>no [Sockets] section; add one with a LABEL=PATH line per socket</translation>
    </message>
    <message>
        <source>[Sockets] is empty; add a LABEL=PATH line per socket</source>
        <translation>[Sockets] is empty; add a LABEL=PATH line per socket</translation>
    </message>
    <message>
        <source>unknown section [%1]; a station file has [Station] and [Sockets]</source>
        <translation>unknown section [%1]; a station file has [Station] and [Sockets]</translation>
    </message>
    <message>
        <source>[%1] is given again; it was opened on line %2</source>
        <translation>[%1] is given again; it was opened on line %2</translation>
    </message>
    <message>
        <source>&apos;%1&apos; stands before any section</source>
        <translation>&apos;%1&apos; stands before any section</translation>
    </message>
    <message>
        <source>unknown key &apos;%1&apos; in [Station]; the keys are %2</source>
        <translation>unknown key &apos;%1&apos; in [Station]; the keys are %2</translation>
    </message>
    <message>
        <source>%1 is given again; it was given on line %2</source>
        <translation>%1 is given again; it was given on line %2</translation>
    </message>
    <message>
        <source>%1 has no value</source>
        <translation>%1 has no value</translation>
    </message>
    <message>
        <source>PackageSHA256 &apos;%1&apos; is not %2 hex digits</source>
        <translation>PackageSHA256 &apos;%1&apos; is not %2 hex digits</translation>
    </message>
    <message>
        <source>Presence &apos;%1&apos; is neither path nor answer</source>
        <translation>Presence &apos;%1&apos; is neither path nor answer</translation>
    </message>
    <message>
        <source>Timeout &apos;%1&apos; is not a number of seconds from 1 to %2</source>
        <translation>Timeout &apos;%1&apos; is not a number of seconds from 1 to %2</translation>
    </message>
    <message>
        <source>SkipUnchanged &apos;%1&apos; is neither 0 nor 1</source>
        <translation>SkipUnchanged &apos;%1&apos; is neither 0 nor 1</translation>
    </message>
    <message>
        <source>a socket has no label; write LABEL=PATH</source>
        <translation>a socket has no label; write LABEL=PATH</translation>
    </message>
    <message>
        <source>the label %1 is used again; it was given on line %2</source>
        <translation>the label %1 is used again; it was given on line %2</translation>
    </message>
    <message>
        <source>socket %1 has no path</source>
        <translation>socket %1 has no path</translation>
    </message>
    <message>
        <source>socket %1 leads to the same device as socket %2 (line %3): %4</source>
        <translation>socket %1 leads to the same device as socket %2 (line %3): %4</translation>
    </message>
</context>
<context>
    <name>TDeviceLogDialog</name>
    <message>
        <source>The log of %1</source>
        <translation>The log of %1</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
</context>
<context>
    <name>TFlasherCommandLine</name>
    <message>
        <source>Show this help and exit.</source>
        <translation>Показать эту справку и выйти.</translation>
    </message>
    <message>
        <source>Show the version and exit.</source>
        <translation>Показать версию и выйти.</translation>
    </message>
    <message>
        <source>Print the path of the settings file the window uses, and exit.</source>
        <translation>Напечатать путь к файлу настроек, которым пользуется окно, и выйти.</translation>
    </message>
    <message>
        <source>Run the station that FILE describes in the station window: one tile per socket.</source>
        <translation>Запустить станцию, описанную в FILE, в окне станции: по плитке на гнездо.</translation>
    </message>
    <message>
        <source>The language of the window and of every text: ru (Russian, the default) or en (English). Without it, TALYN_LANGUAGE, then LANGUAGE in the settings file&apos;s [PARAMS], choose; never the system&apos;s locale.</source>
        <translation>Язык окна и всех текстов: ru (русский, по умолчанию) или en (английский). Без этого параметра язык выбирают TALYN_LANGUAGE, затем LANGUAGE в разделе [PARAMS] файла настроек; системная локаль — никогда.</translation>
    </message>
    <message>
        <source>The window of Talyn Flasher: opens a firmware package (.fwp), finds the
Talyn device on a serial port by itself, and writes the package&apos;s firmware
and media data to it. A package named on the command line, or dropped on
the window, is opened as the Open button would open it. A station file
(.station), named with --station or alone, opens the station window: one
tile per socket, running the station until the window is closed.</source>
        <translation>Окно Talyn Flasher: открывает пакет прошивки (.fwp), само находит устройство
Talyn на последовательном порту и записывает в него прошивку и медиаданные
пакета. Пакет, названный в командной строке или перетащенный в окно,
открывается так же, как его открыла бы кнопка «Открыть». Файл станции
(.station), названный с --station или один, открывает окно станции: по плитке
на гнездо; станция работает, пока окно не закрыто.</translation>
    </message>
    <message>
        <source>The firmware package to open at once; further ones are ignored.</source>
        <translation>Пакет прошивки, который открывается сразу; следующие пакеты не учитываются.</translation>
    </message>
    <message>
        <source>&apos;--language&apos; takes ru or en, not &apos;%1&apos;.</source>
        <translation>&apos;--language&apos; takes ru or en, not &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Unexpected value after &apos;%1&apos;.</source>
        <translation>Unexpected value after &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>Missing value after &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Unknown option &apos;%1&apos;.</source>
        <translation>Unknown option &apos;%1&apos;.</translation>
    </message>
    <message>
        <source>Unknown options: %1.</source>
        <translation>Unknown options: %1.</translation>
    </message>
</context>
<context>
    <name>TInterruptWatcher</name>
    <message>
        <source>talyn: stopping; press Ctrl+C again to quit at once.</source>
        <translation>talyn: stopping; press Ctrl+C again to quit at once.</translation>
    </message>
    <message>
        <source>a signal</source>
        <translation>a signal</translation>
    </message>
    <message>
        <source>talyn: stopping on %1; a second signal quits at once.</source>
        <translation>talyn: stopping on %1; a second signal quits at once.</translation>
    </message>
    <message>
        <source>talyn: stopping on Ctrl+Break; press it again to quit at once.</source>
        <translation>talyn: stopping on Ctrl+Break; press it again to quit at once.</translation>
    </message>
    <message>
        <source>talyn: stopping: the console is closing.</source>
        <translation>talyn: stopping: the console is closing.</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Choose the firmware file for the ZELTORN</source>
        <translation>Выбери файл с прошивкой для ЗЕЛТОРНа</translation>
    </message>
    <message>
        <source>ZELTORN LITE firmware files (*.fwp)</source>
        <translation>Файлы прошивок ЗЕЛТОРН LITE (*.fwp)</translation>
    </message>
    <message>
        <source>Open a Talyn firmware update file</source>
        <translation>Открыть файл обновления прошивки Talyn</translation>
    </message>
    <message>
        <source>Read the information of the connected device</source>
        <translation>Прочитать информацию о подключенном устройстве</translation>
    </message>
    <message>
        <source>Start the &quot;firmware&quot; update</source>
        <translation>Начать обновление &quot;прошивки&quot;</translation>
    </message>
    <message>
        <source>Update the firmware only</source>
        <translation>Обновить только прошивку</translation>
    </message>
    <message>
        <source> Firmware information </source>
        <translation> Информация о прошивке </translation>
    </message>
</context>
<context>
    <name>TQtSerialPort</name>
    <message>
        <source>The port is locked by another program</source>
        <translation>The port is locked by another program</translation>
    </message>
</context>
<context>
    <name>TSerialPort</name>
    <message>
        <source>The port is not open</source>
        <translation>The port is not open</translation>
    </message>
    <message>
        <source>The transmit queue cannot take %1 bytes</source>
        <translation>The transmit queue cannot take %1 bytes</translation>
    </message>
    <message>
        <source>The line takes no more bytes</source>
        <translation>The line takes no more bytes</translation>
    </message>
</context>
<context>
    <name>TSlotCycle</name>
    <message>
        <source>passed</source>
        <translation>passed</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>stopped</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>no answer yet (asked %1 times)</source>
        <translation>no answer yet (asked %1 times)</translation>
    </message>
    <message>
        <source>not started: the station is ending</source>
        <translation>not started: the station is ending</translation>
    </message>
    <message>
        <source>last: %1</source>
        <translation>last: %1</translation>
    </message>
    <message>
        <source>same device as %1</source>
        <translation>same device as %1</translation>
    </message>
    <message>
        <source>held by another program</source>
        <translation>held by another program</translation>
    </message>
    <message>
        <source>no device answered on %1 within %2 s</source>
        <translation>no device answered on %1 within %2 s</translation>
    </message>
    <message>
        <source>unplugged during the update</source>
        <translation>unplugged during the update</translation>
    </message>
    <message>
        <source>unplugged before the device answered</source>
        <translation>unplugged before the device answered</translation>
    </message>
</context>
<context>
    <name>TSlotWatcher</name>
    <message>
        <source>has a &apos;[&apos; that no &apos;]&apos; closes; a set of characters is written as [abc] or [0-9], and [[] matches a &apos;[&apos; itself</source>
        <translation>has a &apos;[&apos; that no &apos;]&apos; closes; a set of characters is written as [abc] or [0-9], and [[] matches a &apos;[&apos; itself</translation>
    </message>
    <message>
        <source>has the range %1-%2, which runs backwards; write it as %2-%1</source>
        <translation>has the range %1-%2, which runs backwards; write it as %2-%1</translation>
    </message>
    <message>
        <source>a special file</source>
        <translation>a special file</translation>
    </message>
    <message>
        <source>&apos;--slots %1&apos; names a folder; add the pattern of its slots, such as %2*</source>
        <translation>&apos;--slots %1&apos; names a folder; add the pattern of its slots, such as %2*</translation>
    </message>
    <message>
        <source>&apos;--slots %1&apos; has a wildcard in a folder; only the last part of the path may have one</source>
        <translation>&apos;--slots %1&apos; has a wildcard in a folder; only the last part of the path may have one</translation>
    </message>
    <message>
        <source>&apos;--slots %1&apos; %2</source>
        <translation>&apos;--slots %1&apos; %2</translation>
    </message>
    <message>
        <source>&apos;--slots %1&apos; is no pattern: %2</source>
        <translation>&apos;--slots %1&apos; is no pattern: %2</translation>
    </message>
</context>
<context>
    <name>TStation</name>
    <message>
        <source>the sockets %1 of %2</source>
        <translation>the sockets %1 of %2</translation>
    </message>
    <message>
        <source>talyn: the package %1 has SHA-256 %2, but %3 pins %4; no socket is touched.</source>
        <translation>talyn: the package %1 has SHA-256 %2, but %3 pins %4; no socket is touched.</translation>
    </message>
</context>
<context>
    <name>TStationEvents</name>
    <message>
        <source>talyn: cannot write the events: %1; the events from here on are lost.</source>
        <translation>talyn: cannot write the events: %1; the events from here on are lost.</translation>
    </message>
    <message>
        <source>talyn: the events are not being read; those past %1 MiB waiting are lost, and counted in the totals.</source>
        <translation>talyn: the events are not being read; those past %1 MiB waiting are lost, and counted in the totals.</translation>
    </message>
    <message>
        <source>talyn: %1 events could not be written before the end; they are lost.</source>
        <translation>talyn: %1 events could not be written before the end; they are lost.</translation>
    </message>
</context>
<context>
    <name>TStationScreen</name>
    <message>
        <source>empty</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>plugged</source>
        <translation>plugged</translation>
    </message>
    <message>
        <source>probing</source>
        <translation>probing</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>waiting</translation>
    </message>
    <message>
        <source>updating</source>
        <translation>updating</translation>
    </message>
    <message>
        <source>held</source>
        <translation>held</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>skipped</translation>
    </message>
    <message>
        <source>attached</source>
        <translation>attached</translation>
    </message>
    <message>
        <source>waiting for the device to answer</source>
        <translation>waiting for the device to answer</translation>
    </message>
    <message>
        <source>updating on %1</source>
        <translation>updating on %1</translation>
    </message>
    <message>
        <source>removed</source>
        <translation>removed</translation>
    </message>
    <message>
        <source>%1: %2, not a device; left alone</source>
        <translation>%1: %2, not a device; left alone</translation>
    </message>
    <message>
        <source>passed %1  failed %2</source>
        <translation>passed %1  failed %2</translation>
    </message>
    <message>
        <source>stopped %1</source>
        <translation>stopped %1</translation>
    </message>
    <message>
        <source>%1 devices/h</source>
        <translation>%1 devices/h</translation>
    </message>
    <message>
        <source>events lost %1</source>
        <translation>events lost %1</translation>
    </message>
    <message>
        <source>(no device in any slot yet)</source>
        <translation>(no device in any slot yet)</translation>
    </message>
    <message>
        <source>talyn station: %1 cycles; %2</source>
        <translation>talyn station: %1 cycles; %2</translation>
    </message>
</context>
<context>
    <name>TStationTile</name>
    <message>
        <source>%1 left</source>
        <translation>%1 left</translation>
    </message>
    <message>
        <source>EMPTY</source>
        <translation>EMPTY</translation>
    </message>
    <message>
        <source>WAITING FOR THE DEVICE</source>
        <translation>WAITING FOR THE DEVICE</translation>
    </message>
    <message>
        <source>FLASHING</source>
        <translation>FLASHING</translation>
    </message>
    <message>
        <source>LEFT ALONE</source>
        <translation>LEFT ALONE</translation>
    </message>
</context>
<context>
    <name>TStationWindow</name>
    <message>
        <source>%1 — Talyn Flasher</source>
        <translation>%1 — Talyn Flasher</translation>
    </message>
    <message>
        <source>(pinned)</source>
        <translation>(pinned)</translation>
    </message>
    <message>
        <source>passed %1  failed %2  yield %3  %4 devices in the last 60 min</source>
        <translation>passed %1  failed %2  yield %3  %4 devices in the last 60 min</translation>
    </message>
    <message>
        <source>ledger %1: %2</source>
        <translation>ledger %1: %2</translation>
    </message>
    <message>
        <source>NOT WRITTEN</source>
        <translation>NOT WRITTEN</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>ok</translation>
    </message>
    <message>
        <source>The ledger %1 cannot be written: the records go to %2</source>
        <translation>The ledger %1 cannot be written: the records go to %2</translation>
    </message>
    <message>
        <source>Devices are being flashed. Stop every cycle, release the devices and close?</source>
        <translation>Devices are being flashed. Stop every cycle, release the devices and close?</translation>
    </message>
    <message>
        <source>Stopping the cycles…</source>
        <translation>Stopping the cycles…</translation>
    </message>
</context>
<context>
    <name>TWinSerialPort</name>
    <message>
        <source>not a serial port (%1)</source>
        <translation>not a serial port (%1)</translation>
    </message>
    <message>
        <source>the line settings were refused (%1)</source>
        <translation>the line settings were refused (%1)</translation>
    </message>
    <message>
        <source>the time-outs were refused (%1)</source>
        <translation>the time-outs were refused (%1)</translation>
    </message>
    <message>
        <source>the line&apos;s events were refused (%1)</source>
        <translation>the line&apos;s events were refused (%1)</translation>
    </message>
</context>
<context>
    <name>UnhandledFailureBox</name>
    <message>
        <source>Internal program error: %1.
Work with the controller has stopped; the port is closed.</source>
        <translation>Внутренняя ошибка программы: %1.
Работа с контроллером прекращена, порт закрыт.</translation>
    </message>
</context>
<context>
    <name>WinErrorText</name>
    <message>
        <source>system error %1</source>
        <translation>system error %1</translation>
    </message>
    <message>
        <source>Windows error %1</source>
        <translation>Windows error %1</translation>
    </message>
</context>
<context>
    <name>app_main</name>
    <message>
        <source>talyn-flasher: internal error: %1
</source>
        <translation>talyn-flasher: internal error: %1
</translation>
    </message>
</context>
</TS>
