<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>CheckCommand</name>
    <message>
        <source>warning: %1, line %2: </source>
        <translation>warning: %1, line %2: </translation>
    </message>
    <message>
        <source>starts with a blank; the loader passes over it</source>
        <translation>starts with a blank; the loader passes over it</translation>
    </message>
    <message>
        <source>a record cut short; the loader passes over it</source>
        <translation>a record cut short; the loader passes over it</translation>
    </message>
    <message>
        <source>the records run on past the header %1 before their end line</source>
        <translation>the records run on past the header %1 before their end line</translation>
    </message>
    <message>
        <source>the header %1 comes before this section&apos;s Length line; the section takes the Length that follows it</source>
        <translation>the header %1 comes before this section&apos;s Length line; the section takes the Length that follows it</translation>
    </message>
    <message>
        <source>%1: %2 bytes</source>
        <translation>%1: %2 bytes</translation>
    </message>
    <message>
        <source>warning: %1: %2 more like these</source>
        <translation>warning: %1: %2 more like these</translation>
    </message>
    <message>
        <source>  ERROR! Cannot write the file %1</source>
        <translation>  ОШИБКА! Не могу записать файл %1</translation>
    </message>
    <message>
        <source>media: no %1 or %2 section; the package serves %3 only</source>
        <translation>media: no %1 or %2 section; the package serves %3 only</translation>
    </message>
</context>
<context>
    <name>CommandLedger</name>
    <message>
        <source>it is the package itself</source>
        <translation>it is the package itself</translation>
    </message>
    <message>
        <source>it cannot be written</source>
        <translation>it cannot be written</translation>
    </message>
    <message>
        <source>talyn: cannot write the report %1: %2; no device was touched.</source>
        <translation>talyn: cannot write the report %1: %2; no device was touched.</translation>
    </message>
</context>
<context>
    <name>CommandTable</name>
    <message>
        <source>updated</source>
        <translation>updated</translation>
    </message>
    <message>
        <source>verified</source>
        <translation>verified</translation>
    </message>
    <message>
        <source>read</source>
        <translation>read</translation>
    </message>
</context>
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
    <name>DeviceInfo</name>
    <message>
        <source>Reading the controller&apos;s information...</source>
        <translation>Считываю информацию о контроллере...</translation>
    </message>
    <message>
        <source>   The ZELTORN is in its boot loader!</source>
        <translation>   ЗЕЛТОРН в режиме загрузчика!</translation>
    </message>
    <message>
        <source>   No more information is available.</source>
        <translation>   Дополнительная информация недоступна.</translation>
    </message>
    <message>
        <source>   Software version: %1</source>
        <translation>   Версия программного обеспечения: %1</translation>
    </message>
    <message>
        <source>   Date made: %1</source>
        <translation>   Дата создания: %1</translation>
    </message>
</context>
<context>
    <name>DoctorCommand</name>
    <message>
        <source>doctor: &apos;%1&apos; is not a serial port name.</source>
        <translation>doctor: &apos;%1&apos; is not a serial port name.</translation>
    </message>
    <message>
        <source>doctor: the system lists no serial port: plug the adapter in, or name its port with --port.</source>
        <translation>doctor: the system lists no serial port: plug the adapter in, or name its port with --port.</translation>
    </message>
    <message>
        <source>doctor: nothing blocks an update.</source>
        <translation>doctor: nothing blocks an update.</translation>
    </message>
    <message>
        <source>doctor: 1 problem blocks an update.</source>
        <translation>doctor: 1 problem blocks an update.</translation>
    </message>
    <message>
        <source>doctor: %1 problems block an update.</source>
        <translation>doctor: %1 problems block an update.</translation>
    </message>
</context>
<context>
    <name>FlashTypes</name>
    <message>
        <source>32 frames</source>
        <translation>32 кадра</translation>
    </message>
    <message>
        <source>65 frames</source>
        <translation>65 кадров</translation>
    </message>
    <message>
        <source>131 frames</source>
        <translation>131 кадр</translation>
    </message>
</context>
<context>
    <name>FleetCommand</name>
    <message>
        <source>talyn: the system lists no serial port; plug the device in, or name its port with --port.</source>
        <translation>talyn: the system lists no serial port; plug the device in, or name its port with --port.</translation>
    </message>
    <message>
        <source>talyn: no device on %1; &apos;-v&apos; tells why each port was passed over, &apos;--port&apos; tries one port only.</source>
        <translation>talyn: no device on %1; &apos;-v&apos; tells why each port was passed over, &apos;--port&apos; tries one port only.</translation>
    </message>
    <message>
        <source>talyn: the system lists no serial port; plug the devices in.</source>
        <translation>talyn: the system lists no serial port; plug the devices in.</translation>
    </message>
    <message>
        <source>talyn: no device answered on %1.</source>
        <translation>talyn: no device answered on %1.</translation>
    </message>
</context>
<context>
    <name>FleetSummary</name>
    <message>
        <source>stopped</source>
        <translation>stopped</translation>
    </message>
    <message>
        <source>no reason logged</source>
        <translation>no reason logged</translation>
    </message>
    <message>
        <source>%1 of %2 devices %3</source>
        <translation>%1 of %2 devices %3</translation>
    </message>
    <message>
        <source>%1; failed: %2</source>
        <translation>%1; failed: %2</translation>
    </message>
</context>
<context>
    <name>HexImageLoader</name>
    <message>
        <source>  ERROR! Cannot open the file!</source>
        <translation>  ОШИБКА! Не могу открыть файл!</translation>
    </message>
    <message>
        <source>  ERROR! Reading the data failed!</source>
        <translation>  ОШИБКА! Ошибка чтения данных!</translation>
    </message>
    <message>
        <source>  ERROR! The FLASH file is not found!</source>
        <translation>  ОШИБКА! Файл FLASH не найден!</translation>
    </message>
    <message>
        <source>  ERROR! An error in the line &quot;Length = ...&quot;!</source>
        <translation>  ОШИБКА! Ошибка в строке &quot;Length = ...&quot;!</translation>
    </message>
    <message>
        <source>   Error! Unexpected end of the file.</source>
        <translation>   Ошибка! Непредвиденный конец файла.</translation>
    </message>
    <message>
        <source>  CRC error in line %1</source>
        <translation>  Ошибка CRC в строке %1</translation>
    </message>
    <message>
        <source>   Address error %1 in line %2</source>
        <translation>   Ошибка адреса %1 в строке %2</translation>
    </message>
    <message>
        <source>   Data length error in line %1</source>
        <translation>   Ошибка длины данных в строке %1</translation>
    </message>
    <message>
        <source>   Data type error in line %1</source>
        <translation>   Ошибка типа данных в строке %1</translation>
    </message>
    <message>
        <source>  Error in the HEX data of line %1</source>
        <translation>  Ошибка в HEX данных строки %1</translation>
    </message>
</context>
<context>
    <name>HistoryCommand</name>
    <message>
        <source>runs %1, passed %2, failed %3, yield %4</source>
        <translation>runs %1, passed %2, failed %3, yield %4</translation>
    </message>
    <message>
        <source>REASON</source>
        <translation>REASON</translation>
    </message>
    <message>
        <source>SOCKET</source>
        <translation>SOCKET</translation>
    </message>
    <message>
        <source>HOUR</source>
        <translation>HOUR</translation>
    </message>
    <message>
        <source>DAY</source>
        <translation>DAY</translation>
    </message>
    <message>
        <source>RUNS</source>
        <translation>RUNS</translation>
    </message>
    <message>
        <source>PASSED</source>
        <translation>PASSED</translation>
    </message>
    <message>
        <source>FAILED</source>
        <translation>FAILED</translation>
    </message>
    <message>
        <source>YIELD</source>
        <translation>YIELD</translation>
    </message>
    <message>
        <source>MEDIAN</source>
        <translation>MEDIAN</translation>
    </message>
    <message>
        <source>P95</source>
        <translation>P95</translation>
    </message>
    <message>
        <source>history: %1.</source>
        <translation>history: %1.</translation>
    </message>
    <message>
        <source>talyn: cannot read the report %1: %2.</source>
        <translation>talyn: cannot read the report %1: %2.</translation>
    </message>
    <message>
        <source>history: %1: passed over %2.</source>
        <translation>history: %1: passed over %2.</translation>
    </message>
    <message>
        <source>TIME</source>
        <translation>TIME</translation>
    </message>
    <message>
        <source>SLOT</source>
        <translation>SLOT</translation>
    </message>
    <message>
        <source>RESULT</source>
        <translation>RESULT</translation>
    </message>
    <message>
        <source>VERSION</source>
        <translation>VERSION</translation>
    </message>
    <message>
        <source>VERS</source>
        <translation>VERS</translation>
    </message>
</context>
<context>
    <name>HistoryTime</name>
    <message>
        <source>local time</source>
        <translation>local time</translation>
    </message>
    <message>
        <source>a date</source>
        <translation>a date</translation>
    </message>
    <message>
        <source>a date and time to the minute</source>
        <translation>a date and time to the minute</translation>
    </message>
    <message>
        <source>a date and time to the second</source>
        <translation>a date and time to the second</translation>
    </message>
    <message>
        <source>%1 in %2, %3: the runs that started %4</source>
        <translation>%1 in %2, %3: the runs that started %4</translation>
    </message>
    <message>
        <source>at %1 or later</source>
        <translation>at %1 or later</translation>
    </message>
    <message>
        <source>before %1</source>
        <translation>before %1</translation>
    </message>
</context>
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
    <name>LedgerFile</name>
    <message>
        <source>it is a symbolic link to nothing</source>
        <translation>it is a symbolic link to nothing</translation>
    </message>
    <message>
        <source>it does not exist</source>
        <translation>it does not exist</translation>
    </message>
    <message>
        <source>it is a folder, not a ledger file</source>
        <translation>it is a folder, not a ledger file</translation>
    </message>
    <message>
        <source>it is a device, a FIFO or a socket, not a regular file</source>
        <translation>it is a device, a FIFO or a socket, not a regular file</translation>
    </message>
</context>
<context>
    <name>LedgerTarget</name>
    <message>
        <source>an SQLite ledger is written sqlite:PATH</source>
        <translation>an SQLite ledger is written sqlite:PATH</translation>
    </message>
</context>
<context>
    <name>MediaEntry</name>
    <message>
        <source>   ERROR! Cannot enter programming mode.</source>
        <translation>   ОШИБКА! Не могу войти в режим программирования.</translation>
    </message>
    <message>
        <source>Finding the FLASH type ...</source>
        <translation>Определяю тип FLASH ...</translation>
    </message>
    <message>
        <source>   OK - %1 of memory.</source>
        <translation>   OK - %1 памяти.</translation>
    </message>
</context>
<context>
    <name>Package</name>
    <message>
        <source>   File not found.</source>
        <translation>   Файл не найден.</translation>
    </message>
    <message>
        <source>   No access to the file.</source>
        <translation>   Нет доступа к файлу.</translation>
    </message>
    <message>
        <source>   The file is empty.</source>
        <translation>   Файл пуст.</translation>
    </message>
    <message>
        <source>   This is no update package: it has no [COMMON] section with a VERS key.</source>
        <translation>   Это не пакет обновления: нет раздела [COMMON] с ключом VERS.</translation>
    </message>
    <message>
        <source>ORVEX - Talyn &amp; Talyn-S update v.1.00</source>
        <translation>ORVEX - Обновление Talyn &amp; Talyn-S v.1.00</translation>
    </message>
    <message>
        <source>File loaded successfully.</source>
        <translation>Файл загружен успешно.</translation>
    </message>
    <message>
        <source>Opening the file: %1</source>
        <translation>Открываю файл: %1</translation>
    </message>
    <message>
        <source>   Error opening the file!</source>
        <translation>   Ошибка при открытии файла!</translation>
    </message>
    <message>
        <source>   Error reading the file!</source>
        <translation>   Ошибка при чтении файла!</translation>
    </message>
    <message>
        <source>  Name: %1</source>
        <translation>  Имя: %1</translation>
    </message>
    <message>
        <source>  Version: %1 of %2</source>
        <translation>  Версия: %1 от %2</translation>
    </message>
    <message>
        <source>  Made by: %1</source>
        <translation>  Производство: %1</translation>
    </message>
    <message>
        <source>  Purpose: %1</source>
        <translation>  Назначение: %1</translation>
    </message>
</context>
<context>
    <name>PackagePreflight</name>
    <message>
        <source>  ERROR! The firmware holds not a single block!</source>
        <translation>  ОШИБКА! В прошивке нет ни одного блока!</translation>
    </message>
    <message>
        <source>  ERROR! The size of the media data does not fit the FLASH memory!</source>
        <translation>  ОШИБКА! Размер медиа данных не соответствует памяти FLASH!</translation>
    </message>
    <message>
        <source>it holds no section with an image.</source>
        <translation>в нём нет ни одного раздела с образом.</translation>
    </message>
    <message>
        <source>it holds: %1.</source>
        <translation>в нём есть: %1.</translation>
    </message>
    <message>
        <source>  The package has no section [%1]; %2</source>
        <translation>  В пакете нет раздела [%1]; %2</translation>
    </message>
    <message>
        <source>  The package has none of the sections %1; %2</source>
        <translation>  В пакете нет ни одного из разделов %1; %2</translation>
    </message>
    <message>
        <source>  ERROR! The size of the firmware is not a multiple of %1 bytes!</source>
        <translation>  ОШИБКА! Размер прошивки не кратен %1 байтам!</translation>
    </message>
    <message>
        <source>   ERROR! Section [%1] is damaged:</source>
        <translation>   ОШИБКА! Раздел [%1] повреждён:</translation>
    </message>
</context>
<context>
    <name>PackageSummary</name>
    <message>
        <source>the package&apos;s %1 image does not load</source>
        <translation>the package&apos;s %1 image does not load</translation>
    </message>
    <message>
        <source>the package&apos;s %1 image is empty</source>
        <translation>the package&apos;s %1 image is empty</translation>
    </message>
    <message>
        <source>the package has no CORE image</source>
        <translation>the package has no CORE image</translation>
    </message>
    <message>
        <source>the package has no media image</source>
        <translation>the package has no media image</translation>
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
    <name>PortDoctor</name>
    <message>
        <source>access</source>
        <translation>access</translation>
    </message>
    <message>
        <source>in use</source>
        <translation>in use</translation>
    </message>
    <message>
        <source>services</source>
        <translation>services</translation>
    </message>
    <message>
        <source>driver</source>
        <translation>driver</translation>
    </message>
    <message>
        <source>device</source>
        <translation>device</translation>
    </message>
    <message>
        <source>name the device&apos;s port; &apos;talyn doctor&apos; without --port lists the ports there are</source>
        <translation>name the device&apos;s port; &apos;talyn doctor&apos; without --port lists the ports there are</translation>
    </message>
    <message>
        <source>%1 does not exist</source>
        <translation>%1 does not exist</translation>
    </message>
    <message>
        <source>plug the device in; &apos;talyn doctor&apos; without --port lists the ports there are</source>
        <translation>plug the device in; &apos;talyn doctor&apos; without --port lists the ports there are</translation>
    </message>
    <message>
        <source>%1 is not a serial port but %2</source>
        <translation>%1 is not a serial port but %2</translation>
    </message>
    <message>
        <source>its owner and mode cannot be read</source>
        <translation>its owner and mode cannot be read</translation>
    </message>
    <message>
        <source>open in %1</source>
        <translation>open in %1</translation>
    </message>
    <message>
        <source>close it there (or end it: kill %1)</source>
        <translation>close it there (or end it: kill %1)</translation>
    </message>
    <message>
        <source>held only by %1, the simulated device at the line&apos;s other end</source>
        <translation>held only by %1, the simulated device at the line&apos;s other end</translation>
    </message>
    <message>
        <source>locked by %1 through %2</source>
        <translation>locked by %1 through %2</translation>
    </message>
    <message>
        <source>close the port in that program (or end it: kill %1)</source>
        <translation>close the port in that program (or end it: kill %1)</translation>
    </message>
    <message>
        <source>the lock file %1 names process %2, which is gone</source>
        <translation>the lock file %1 names process %2, which is gone</translation>
    </message>
    <message>
        <source>no lock file, and no process has it open</source>
        <translation>no lock file, and no process has it open</translation>
    </message>
    <message>
        <source> (processes of other users not seen: run as root to see them)</source>
        <translation> (processes of other users not seen: run as root to see them)</translation>
    </message>
    <message>
        <source>not a USB adapter: ModemManager and brltty leave it alone</source>
        <translation>not a USB adapter: ModemManager and brltty leave it alone</translation>
    </message>
    <message>
        <source>brltty runs, and takes common USB serial adapters (CH341, CP210x, FTDI) for braille displays: the port vanishes or is held soon after it is plugged in</source>
        <translation>brltty runs, and takes common USB serial adapters (CH341, CP210x, FTDI) for braille displays: the port vanishes or is held soon after it is plugged in</translation>
    </message>
    <message>
        <source>sudo apt remove brltty (or sudo systemctl mask brltty-udev.service)</source>
        <translation>sudo apt remove brltty (or sudo systemctl mask brltty-udev.service)</translation>
    </message>
    <message>
        <source>ModemManager runs and probes every new port for a modem, writing to it for some seconds after it appears</source>
        <translation>ModemManager runs and probes every new port for a modem, writing to it for some seconds after it appears</translation>
    </message>
    <message>
        <source>have it leave the port alone with a udev rule setting ENV{ID_MM_DEVICE_IGNORE}=&quot;1&quot; for the adapter, then sudo udevadm control --reload and plug it in again (or sudo systemctl disable --now ModemManager)</source>
        <translation>have it leave the port alone with a udev rule setting ENV{ID_MM_DEVICE_IGNORE}=&quot;1&quot; for the adapter, then sudo udevadm control --reload and plug it in again (or sudo systemctl disable --now ModemManager)</translation>
    </message>
    <message>
        <source>ModemManager leaves it alone (ID_MM_DEVICE_IGNORE), no brltty</source>
        <translation>ModemManager leaves it alone (ID_MM_DEVICE_IGNORE), no brltty</translation>
    </message>
    <message>
        <source>neither ModemManager nor brltty runs</source>
        <translation>neither ModemManager nor brltty runs</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>%1, latency timer %2 ms: every short reply waits up to %2 ms in the adapter</source>
        <translation>%1, latency timer %2 ms: every short reply waits up to %2 ms in the adapter</translation>
    </message>
    <message>
        <source>echo 1 | sudo tee %1 (a udev rule with ATTR{latency_timer}=&quot;1&quot; keeps it across plugs)</source>
        <translation>echo 1 | sudo tee %1 (a udev rule with ATTR{latency_timer}=&quot;1&quot; keeps it across plugs)</translation>
    </message>
    <message>
        <source>%1, latency timer %2 ms</source>
        <translation>%1, latency timer %2 ms</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>ok</translation>
    </message>
    <message>
        <source>note</source>
        <translation>note</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>warning</translation>
    </message>
    <message>
        <source>BLOCKS</source>
        <translation>BLOCKS</translation>
    </message>
    <message>
        <source>this system does not tell which program holds a port</source>
        <translation>this system does not tell which program holds a port</translation>
    </message>
    <message>
        <source>%1 is not a serial port but %2 (%3)</source>
        <translation>%1 is not a serial port but %2 (%3)</translation>
    </message>
    <message>
        <source>could not open: %1</source>
        <translation>could not open: %1</translation>
    </message>
    <message>
        <source>see the lines above; close whatever holds the port</source>
        <translation>see the lines above; close whatever holds the port</translation>
    </message>
    <message>
        <source>no device answered (is it plugged in and powered, and is this its port?)</source>
        <translation>no device answered (is it plugged in and powered, and is this its port?)</translation>
    </message>
    <message>
        <source>the application firmware (RZ_UNIT)</source>
        <translation>the application firmware (RZ_UNIT)</translation>
    </message>
    <message>
        <source>the boot loader (QLOADER)</source>
        <translation>the boot loader (QLOADER)</translation>
    </message>
    <message>
        <source>an unknown device (&quot;%1&quot;)</source>
        <translation>an unknown device (&quot;%1&quot;)</translation>
    </message>
    <message>
        <source>%1 answers; round trip of &quot;n&quot; %2 ms, the line allows %3 ms at %4 bit/s</source>
        <translation>%1 answers; round trip of &quot;n&quot; %2 ms, the line allows %3 ms at %4 bit/s</translation>
    </message>
    <message>
        <source>not asked: the port cannot be used</source>
        <translation>not asked: the port cannot be used</translation>
    </message>
    <message>
        <source>not asked: not a device file</source>
        <translation>not asked: not a device file</translation>
    </message>
    <message>
        <source>%1 %2: %3: %4.</source>
        <translation>%1 %2: %3: %4.</translation>
    </message>
    <message>
        <source> Fix: %1.</source>
        <translation> Fix: %1.</translation>
    </message>
</context>
<context>
    <name>PortHint</name>
    <message>
        <source>%1 is held by another program: close the program that uses the port (a terminal, another flasher), then try again.</source>
        <translation>%1 is held by another program: close the program that uses the port (a terminal, another flasher), then try again.</translation>
    </message>
    <message>
        <source>%1 is held by another program, %2: close the port there (or end it: kill %3), then try again.</source>
        <translation>%1 is held by another program, %2: close the port there (or end it: kill %3), then try again.</translation>
    </message>
    <message>
        <source>%1 is not a serial port but %2: check the port name (&apos;talyn ports&apos; lists the ports).</source>
        <translation>%1 is not a serial port but %2: check the port name (&apos;talyn ports&apos; lists the ports).</translation>
    </message>
    <message>
        <source>could not open %1 (%2): is another program using the port? Close it and try again.</source>
        <translation>could not open %1 (%2): is another program using the port? Close it and try again.</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a serial port name; &apos;talyn ports&apos; lists the ports.</source>
        <translation>&apos;%1&apos; is not a serial port name; &apos;talyn ports&apos; lists the ports.</translation>
    </message>
    <message>
        <source>no device answered on %1: check the cable and the power, and that this is the device&apos;s port.</source>
        <translation>no device answered on %1: check the cable and the power, and that this is the device&apos;s port.</translation>
    </message>
    <message>
        <source>the device on %1 was passed over: %2.</source>
        <translation>the device on %1 was passed over: %2.</translation>
    </message>
    <message>
        <source>no device found on %1.</source>
        <translation>no device found on %1.</translation>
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
    <name>RunPackage</name>
    <message>
        <source>talyn: %1; no device was touched.</source>
        <translation>talyn: %1; no device was touched.</translation>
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
    <name>SimCommandLine</name>
    <message>
        <source>Usage: talyn-sim [OPTIONS]
  or:  talyn-sim make-package FILE [--chip 2C|34|3C|all] [--firmware-bytes N] [--media-bytes N] [--seed N]
  or:  talyn-sim compare PACKAGE [--firmware FILE] [--flash FILE]
  or:  talyn-sim --help | --version

Plays a Talyn device on a pseudo-terminal, for the flasher, its tests and its
demo: both of the device&apos;s programs (the application firmware and the boot
loader), the faults of a real line, and on exit what the device holds.

Commands:
  (none)              Creates a pseudo-terminal pair, prints the path of the
                      side the flasher opens (/dev/pts/N) as the first line of
                      standard output, and serves the device side of the
                      protocol until SIGINT or SIGTERM. The flasher may open
                      and close that path as often as it likes. Takes the
                      options below.
  make-package FILE   Writes a valid package (.fwp) from deterministic
                      pseudo-random data: [COMMON] with Russian texts, [CORE]
                      and the chip&apos;s media section as Intel HEX. Defaults:
                      --chip 2C, 30705 firmware bytes (445 blocks of 69), 64
                      pages of the chip&apos;s page size, seed 1. Takes only --chip
                      (2C, 34, 3C or all), --firmware-bytes N, --media-bytes N
                      and --seed N.
  compare PACKAGE     Tells whether the files written by --firmware-out and
                      --flash-out hold exactly the package&apos;s CORE image and
                      its media image for the chip. Takes only --firmware FILE
                      and --flash FILE. Exit status 0 when they do, 1 when not.

Options:

</source>
        <translation>Использование: talyn-sim [ПАРАМЕТРЫ]
  или:  talyn-sim make-package FILE [--chip 2C|34|3C|all] [--firmware-bytes N] [--media-bytes N] [--seed N]
  или:  talyn-sim compare PACKAGE [--firmware FILE] [--flash FILE]
  или:  talyn-sim --help | --version

Имитирует устройство Talyn на псевдотерминале для программы обновления, её
тестов и демонстрации: обе программы устройства (прикладную микропрограмму и
загрузчик), сбои настоящей линии, а при выходе — то, что хранит устройство.

Команды:
  (без команды)       Создаёт пару псевдотерминалов, печатает первой строкой
                      стандартного вывода путь той стороны, которую открывает
                      программа обновления (/dev/pts/N), и ведёт сторону
                      устройства в обмене по протоколу до SIGINT или SIGTERM.
                      Программа обновления может открывать и закрывать этот
                      путь сколько угодно раз. Принимает параметры,
                      перечисленные ниже.
  make-package FILE   Записывает правильный пакет (.fwp) из детерминированных
                      псевдослучайных данных: [COMMON] с русскими текстами,
                      [CORE] и раздел медиа данных микросхемы в формате Intel
                      HEX. По умолчанию: --chip 2C, 30705 байт микропрограммы
                      (445 блоков по 69), 64 страницы размера страницы
                      микросхемы, начальное число 1. Принимает только --chip
                      (2C, 34, 3C или all), --firmware-bytes N, --media-bytes N
                      и --seed N.
  compare PACKAGE     Сообщает, содержат ли файлы, записанные по --firmware-out
                      и --flash-out, в точности образ CORE пакета и его образ
                      медиа данных для микросхемы. Принимает только
                      --firmware FILE и --flash FILE. Код завершения 0, если
                      содержат, и 1, если нет.

Параметры:

</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Устройство</translation>
    </message>
    <message>
        <source>Faults (CMD is a command without its payload: PFLASH B n c L v d W w r X)</source>
        <translation>Сбои (CMD — команда без данных: PFLASH B n c L v d W w r X)</translation>
    </message>
    <message>
        <source>DataFlash at start</source>
        <translation>DataFlash при запуске</translation>
    </message>
    <message>
        <source>Line and output</source>
        <translation>Линия и вывод</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Язык</translation>
    </message>
    <message>
        <source>frame number</source>
        <translation>frame number</translation>
    </message>
    <message>
        <source>frame count</source>
        <translation>frame count</translation>
    </message>
    <message>
        <source>chip</source>
        <translation>chip</translation>
    </message>
    <message>
        <source>page</source>
        <translation>page</translation>
    </message>
    <message>
        <source>bad %1: %2</source>
        <translation>bad %1: %2</translation>
    </message>
    <message>
        <source>--chip must be 2C, 34 or 3C: %1</source>
        <translation>--chip must be 2C, 34 or 3C: %1</translation>
    </message>
    <message>
        <source>frame numbers count from 1: %1</source>
        <translation>frame numbers count from 1: %1</translation>
    </message>
    <message>
        <source>expected CMD:N[:COUNT]: %1</source>
        <translation>expected CMD:N[:COUNT]: %1</translation>
    </message>
    <message>
        <source>--stray needs CMD:N:BEFORE[:AFTER]: %1</source>
        <translation>--stray needs CMD:N:BEFORE[:AFTER]: %1</translation>
    </message>
    <message>
        <source>--stray bytes must be hex, two digits each: %1</source>
        <translation>--stray bytes must be hex, two digits each: %1</translation>
    </message>
    <message>
        <source>--stray needs bytes before or after the answer: %1</source>
        <translation>--stray needs bytes before or after the answer: %1</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>--language must be ru or en: %1</source>
        <translation>--language must be ru or en: %1</translation>
    </message>
    <message>
        <source>  --chip 2C|34|3C        the DataFlash chip: status AC, B4 or BC (density code
                         0x2C and 0x34: 528-byte pages, 0x3C: 1056-byte pages)
</source>
        <translation>  --chip 2C|34|3C        микросхема DataFlash: байт состояния AC, B4 или BC
                         (код ёмкости 0x2C и 0x34: страницы по 528 байт,
                         0x3C: страницы по 1056 байт)
</translation>
    </message>
    <message>
        <source>  --status HEX           the DataFlash status byte answered to &quot;c&quot; (default AC)
</source>
        <translation>  --status HEX           байт состояния DataFlash в ответе на &quot;c&quot; (по
                         умолчанию AC)
</translation>
    </message>
    <message>
        <source>  --boot-loader          start in the boot loader (&quot;QLOADER&quot;) instead of the
                         application firmware (&quot;RZ_UNIT&quot;)
</source>
        <translation>  --boot-loader          начать в загрузчике (&quot;QLOADER&quot;), а не в прикладной
                         микропрограмме (&quot;RZ_UNIT&quot;)
</translation>
    </message>
    <message>
        <source>  --fuse HEX6            the three fuse and lock bytes answered to &quot;L&quot;
                         (default D100FC); fewer digits give a short answer
</source>
        <translation>  --fuse HEX6            три байта FUSE и LOCK в ответе на &quot;L&quot; (по умолчанию
                         D100FC); меньше цифр — короткий ответ
</translation>
    </message>
    <message>
        <source>--fuse needs up to six hex digits, two per byte: %1</source>
        <translation>--fuse needs up to six hex digits, two per byte: %1</translation>
    </message>
    <message>
        <source>  --device-version TEXT  the answer to &quot;v&quot; (default 2.15)
</source>
        <translation>  --device-version TEXT  ответ на &quot;v&quot; (по умолчанию 2.15)
</translation>
    </message>
    <message>
        <source>  --date TEXT            the answer to &quot;d&quot; (default 12.11.2026)
</source>
        <translation>  --date TEXT            ответ на &quot;d&quot; (по умолчанию 12.11.2026)
</translation>
    </message>
    <message>
        <source>  --identity-after-boot TEXT
                         answer &quot;n&quot; with TEXT instead of &quot;QLOADER&quot; in the boot
                         loader
</source>
        <translation>  --identity-after-boot TEXT
                         отвечать на &quot;n&quot; текстом TEXT вместо &quot;QLOADER&quot; в
                         загрузчике
</translation>
    </message>
    <message>
        <source>  --drop CMD:N[:COUNT]   ignore the N-th frame of CMD (counted from 1) and the
                         COUNT-1 frames of CMD after it (default COUNT 1), as
                         if they were lost on the line: no answer, no effect
</source>
        <translation>  --drop CMD:N[:COUNT]   пропустить N-й кадр CMD (счёт с 1) и COUNT-1 кадров
                         CMD после него (по умолчанию COUNT 1), как если бы
                         они потерялись на линии: ни ответа, ни действия
</translation>
    </message>
    <message>
        <source>  --nak CMD:N[:COUNT]    answer those frames with &apos;?&apos; instead of acting on them
</source>
        <translation>  --nak CMD:N[:COUNT]    отвечать на эти кадры &apos;?&apos; вместо того, чтобы
                         выполнять их
</translation>
    </message>
    <message>
        <source>  --refuse CMD           answer every CMD with a lone ESC
</source>
        <translation>  --refuse CMD           отвечать на каждую команду CMD одиночным ESC
</translation>
    </message>
    <message>
        <source>  --extra-byte CMD       append one extra CR to every reply to CMD
</source>
        <translation>  --extra-byte CMD       добавлять лишний CR к каждому ответу на CMD
</translation>
    </message>
    <message>
        <source>  --corrupt-page K[:always]
                         flip one bit in the read-back of page K, the first
                         time only or every time
</source>
        <translation>  --corrupt-page K[:always]
                         инвертировать один бит в обратном чтении страницы
                         K: только в первый раз или каждый раз
</translation>
    </message>
    <message>
        <source>--corrupt-page needs K or K:always</source>
        <translation>--corrupt-page needs K or K:always</translation>
    </message>
    <message>
        <source>  --corrupt-hex-page K   put a non-hex character into the first read-back of
                         page K
</source>
        <translation>  --corrupt-hex-page K   вставить не шестнадцатеричный символ в первое
                         обратное чтение страницы K
</translation>
    </message>
    <message>
        <source>  --chunk SIZE:DELAYMS   send replies in pieces of SIZE bytes, DELAYMS apart
</source>
        <translation>  --chunk SIZE:DELAYMS   посылать ответы кусками по SIZE байт с промежутком
                         DELAYMS мс
</translation>
    </message>
    <message>
        <source>--chunk needs SIZE:DELAYMS</source>
        <translation>--chunk needs SIZE:DELAYMS</translation>
    </message>
    <message>
        <source>chunk size</source>
        <translation>chunk size</translation>
    </message>
    <message>
        <source>chunk delay</source>
        <translation>chunk delay</translation>
    </message>
    <message>
        <source>  --handshake-from K     answer &quot;PFLASH&quot; only from the K-th try on; the count
                         starts again after each answer and each new open
</source>
        <translation>  --handshake-from K     отвечать на &quot;PFLASH&quot; только с K-й попытки; счёт
                         начинается заново после каждого ответа и каждого
                         нового открытия
</translation>
    </message>
    <message>
        <source>  --silent-after N       answer nothing after the first N frames
</source>
        <translation>  --silent-after N       ничего не отвечать после первых N кадров
</translation>
    </message>
    <message>
        <source>  --hang-up-after N      close the line when frame N+1 arrives, as an
                         unplugged cable would
</source>
        <translation>  --hang-up-after N      закрыть линию с приходом кадра N+1, как при
                         выдернутом кабеле
</translation>
    </message>
    <message>
        <source>  --late CMD:N[:COUNT]   act on those frames of CMD, but answer them late
                         (by --late-by MS, default 300); every later answer
                         waits behind them, as on a busy device
</source>
        <translation>  --late CMD:N[:COUNT]   выполнять эти кадры CMD, но отвечать на них поздно
                         (на --late-by MS, по умолчанию 300); каждый
                         следующий ответ ждёт за ними, как у занятого
                         устройства
</translation>
    </message>
    <message>
        <source>  --late-by MS           how late --late answers come
</source>
        <translation>  --late-by MS           насколько поздно приходят ответы --late
</translation>
    </message>
    <message>
        <source>  --lose-answer CMD:N[:COUNT]
                         act on those frames of CMD, but lose their answers
</source>
        <translation>  --lose-answer CMD:N[:COUNT]
                         выполнять эти кадры CMD, но терять ответы на них
</translation>
    </message>
    <message>
        <source>  --stall-after N:MS     after answering frame N, read nothing from the line
                         for MS ms: the flasher&apos;s writes find no room
</source>
        <translation>  --stall-after N:MS     ответив на кадр N, ничего не читать с линии MS мс:
                         записи программы обновления не находят места
</translation>
    </message>
    <message>
        <source>--stall-after needs N:MS</source>
        <translation>--stall-after needs N:MS</translation>
    </message>
    <message>
        <source>stall time</source>
        <translation>stall time</translation>
    </message>
    <message>
        <source>  --ignore-leave         &quot;X&quot; does not take the device out of its boot loader
</source>
        <translation>  --ignore-leave         &quot;X&quot; не выводит устройство из загрузчика
</translation>
    </message>
    <message>
        <source>  --stray CMD:N:BEFORE[:AFTER]
                         the line adds the bytes BEFORE just ahead of the
                         answer to the N-th frame of CMD, and AFTER right
                         behind it (each in hex, either may be empty:
                         W:10:3F adds &quot;?&quot; before, W:10::0D a CR after); the
                         device acts on the frame as it would without them;
                         may be given more than once
</source>
        <translation>  --stray CMD:N:BEFORE[:AFTER]
                         линия добавляет байты BEFORE прямо перед ответом
                         на N-й кадр CMD и байты AFTER сразу после него
                         (оба в hex, любой может быть пуст: W:10:3F
                         добавляет &quot;?&quot; перед ответом, W:10::0D — CR после);
                         устройство выполняет кадр так же, как без них;
                         можно задать несколько раз
</translation>
    </message>
    <message>
        <source>  --power-cut CMD:N      the power fails when the N-th frame of CMD arrives:
                         that frame is lost, the line goes dead and the
                         simulator ends (with --state, the device&apos;s memory
                         is kept for the next start)
</source>
        <translation>  --power-cut CMD:N      питание пропадает с приходом N-го кадра CMD: этот
                         кадр теряется, линия умолкает, и симулятор
                         завершается (с --state память устройства
                         сохраняется до следующего запуска)
</translation>
    </message>
    <message>
        <source>--power-cut needs CMD:N: %1</source>
        <translation>--power-cut needs CMD:N: %1</translation>
    </message>
    <message>
        <source>  --line-rate BPS        bytes per second in both directions; 100000 is the
                         real device&apos;s 1,000,000 bit/s line (default:
                         unlimited)
</source>
        <translation>  --line-rate BPS        байт в секунду в обе стороны; 100000 — это линия
                         настоящего устройства на 1 000 000 бит/с (по
                         умолчанию без ограничения)
</translation>
    </message>
    <message>
        <source>  --flash-in FILE        the chip holds FILE from page 0 on: a dump written by
                         --flash-out (its page size must be the chip&apos;s), or
                         raw bytes such as &apos;talyn check --dump&apos; writes; the
                         rest of the chip reads as FF
</source>
        <translation>  --flash-in FILE        микросхема содержит FILE начиная со страницы 0:
                         дамп, записанный --flash-out (размер его страниц
                         должен быть как у микросхемы), или просто байты,
                         какие пишет &apos;talyn check --dump&apos;; остальная часть
                         микросхемы читается как FF
</translation>
    </message>
    <message>
        <source>  --attach TTY           serve on an existing tty instead of a new pty
</source>
        <translation>  --attach TTY           работать на существующем tty вместо нового pty
</translation>
    </message>
    <message>
        <source>  --link PATH            make a symbolic link at PATH to the port once it
                         serves, and remove it when the simulator ends (by
                         a signal, a hang-up or a power cut too): a device
                         plugged into a slot while it runs
                         (SIGUSR1 takes the device off its adapter, the port
                         staying, so that nothing answers; SIGUSR2 puts it
                         back: a fixture that keeps its adapter)
</source>
        <translation>  --link PATH            когда порт начнёт работать, создать на него
                         символическую ссылку PATH и удалить её при
                         завершении симулятора (также по сигналу, разрыву
                         линии или отключению питания): устройство,
                         вставленное в гнездо во время работы
                         (SIGUSR1 снимает устройство с адаптера, порт
                         остаётся, так что никто не отвечает; SIGUSR2
                         возвращает его: приспособление, которое сохраняет
                         свой адаптер)
</translation>
    </message>
    <message>
        <source>--link needs a path</source>
        <translation>--link needs a path</translation>
    </message>
    <message>
        <source>  --exit-on-hangup       also stop when the flasher closes the line after
                         having opened it
</source>
        <translation>  --exit-on-hangup       завершаться и тогда, когда программа обновления,
                         открыв линию, закрывает её
</translation>
    </message>
    <message>
        <source>  --firmware-out FILE    on exit, write the firmware bytes received by &quot;W&quot;
</source>
        <translation>  --firmware-out FILE    при выходе записать байты микропрограммы, принятые
                         по &quot;W&quot;
</translation>
    </message>
    <message>
        <source>  --flash-out FILE       on exit, write the DataFlash: a line
                         &quot;PAGESIZE &lt;n&gt; STATUS &lt;hex&gt;&quot;, then the chip&apos;s bytes
                         from page 0 to the highest written page (unwritten
                         pages as FF)
</source>
        <translation>  --flash-out FILE       при выходе записать DataFlash: строку
                         &quot;PAGESIZE &lt;n&gt; STATUS &lt;hex&gt;&quot;, затем байты микросхемы
                         от страницы 0 до старшей записанной страницы
                         (незаписанные страницы как FF)
</translation>
    </message>
    <message>
        <source>  --trace-out FILE       on exit, write every received frame as a line
                         &quot;&lt;ms since start&gt; &lt;text&gt;&quot;; only then are the frames
                         kept while it serves
</source>
        <translation>  --trace-out FILE       при выходе записать каждый принятый кадр строкой
                         &quot;&lt;мс от запуска&gt; &lt;текст&gt;&quot;; только тогда кадры
                         сохраняются во время работы
</translation>
    </message>
    <message>
        <source>  --state FILE           the device&apos;s memory across restarts: read at start
                         when FILE exists (firmware, whether it is whole,
                         DataFlash), written at exit and at a power cut; a
                         device whose firmware was cut off starts in its
                         boot loader
</source>
        <translation>  --state FILE           память устройства между перезапусками: читается при
                         запуске, если FILE существует (микропрограмма,
                         цела ли она, DataFlash), записывается при выходе и
                         при отключении питания; устройство, чья
                         микропрограмма была прервана, запускается в
                         загрузчике
</translation>
    </message>
    <message>
        <source>  -h, --help             show this text and exit
</source>
        <translation>  -h, --help             показать этот текст и выйти
</translation>
    </message>
    <message>
        <source>  --version              show the program&apos;s version and exit; followed by a
                         value that does not start with &quot;-&quot;, the old
                         spelling of --device-version (warned about)
</source>
        <translation>  --version              показать версию программы и выйти; со значением,
                         которое не начинается с &quot;-&quot;, — старое написание
                         --device-version (с предупреждением)
</translation>
    </message>
    <message>
        <source>--version %1 is the old spelling of --device-version %1; it will mean the program&apos;s version only in the next release</source>
        <translation>--version %1 is the old spelling of --device-version %1; it will mean the program&apos;s version only in the next release</translation>
    </message>
    <message>
        <source>  --language LANG        the language of the texts: ru (Russian, the default)
                         or en (English), for make-package and compare too;
                         without it, the TALYN_LANGUAGE variable chooses
</source>
        <translation>  --language LANG        язык текстов: ru (русский, по умолчанию) или en
                         (английский), и для make-package и compare; без
                         него язык выбирает переменная TALYN_LANGUAGE
</translation>
    </message>
    <message>
        <source>unknown option %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>make-package: unexpected argument %1</source>
        <translation>make-package: unexpected argument %1</translation>
    </message>
    <message>
        <source>make-package needs a FILE</source>
        <translation>make-package needs a FILE</translation>
    </message>
    <message>
        <source>compare: unexpected argument %1</source>
        <translation>compare: unexpected argument %1</translation>
    </message>
    <message>
        <source>compare needs a PACKAGE and --firmware FILE and/or --flash FILE</source>
        <translation>compare needs a PACKAGE and --firmware FILE and/or --flash FILE</translation>
    </message>
</context>
<context>
    <name>SimCompare</name>
    <message>
        <source>cannot load section %1 of %2: %3</source>
        <translation>cannot load section %1 of %2: %3</translation>
    </message>
    <message>
        <source>firmware: %1 bytes in %2 blocks, equal to CORE</source>
        <translation>firmware: %1 bytes in %2 blocks, equal to CORE</translation>
    </message>
    <message>
        <source>firmware: DIFFERS from CORE: received %1 bytes, expected %2 (%3 blocks); first difference at byte %4</source>
        <translation>firmware: DIFFERS from CORE: received %1 bytes, expected %2 (%3 blocks); first difference at byte %4</translation>
    </message>
    <message>
        <source>media: %1 bytes in %2 pages of %3 bytes, equal to %4</source>
        <translation>media: %1 bytes in %2 pages of %3 bytes, equal to %4</translation>
    </message>
    <message>
        <source>media: DIFFERS from %1: the device holds %2 pages, the image needs %3; first difference at byte %4</source>
        <translation>media: DIFFERS from %1: the device holds %2 pages, the image needs %3; first difference at byte %4</translation>
    </message>
    <message>
        <source>%1 is not a DataFlash dump of talyn-sim</source>
        <translation>%1 is not a DataFlash dump of talyn-sim</translation>
    </message>
    <message>
        <source>the device holds exactly the package&apos;s images</source>
        <translation>the device holds exactly the package&apos;s images</translation>
    </message>
    <message>
        <source>the device does NOT hold the package&apos;s images</source>
        <translation>the device does NOT hold the package&apos;s images</translation>
    </message>
</context>
<context>
    <name>SimFiles</name>
    <message>
        <source>%1 is not a device state written by --state</source>
        <translation>%1 is not a device state written by --state</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>cannot read %1: %2</translation>
    </message>
    <message>
        <source>%1 holds pages of %2 bytes, the chip&apos;s are %3</source>
        <translation>%1 holds pages of %2 bytes, the chip&apos;s are %3</translation>
    </message>
</context>
<context>
    <name>SimMain</name>
    <message>
        <source>Try &apos;talyn-sim --help&apos;.</source>
        <translation>Try &apos;talyn-sim --help&apos;.</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>cannot write %1: %2</translation>
    </message>
    <message>
        <source> %1 %2 bytes;</source>
        <translation> %1 %2 bytes;</translation>
    </message>
    <message>
        <source>%1 already holds the DataFlash; --flash-in would replace it</source>
        <translation>%1 already holds the DataFlash; --flash-in would replace it</translation>
    </message>
    <message>
        <source>cannot create a pseudo-terminal: %1</source>
        <translation>cannot create a pseudo-terminal: %1</translation>
    </message>
    <message>
        <source>cannot open %1: %2</source>
        <translation>cannot open %1: %2</translation>
    </message>
    <message>
        <source>cannot make the link %1: %2</source>
        <translation>cannot make the link %1: %2</translation>
    </message>
    <message>
        <source>it is there already</source>
        <translation>it is there already</translation>
    </message>
    <message>
        <source>the folder does not take it</source>
        <translation>the folder does not take it</translation>
    </message>
    <message>
        <source>%1, DataFlash status %2 (%3-byte pages), serving on %4</source>
        <translation>%1, DataFlash status %2 (%3-byte pages), serving on %4</translation>
    </message>
    <message>
        <source>boot loader</source>
        <translation>boot loader</translation>
    </message>
    <message>
        <source>application firmware</source>
        <translation>application firmware</translation>
    </message>
    <message>
        <source>stopped after %1 frames; holds %2 firmware bytes and %3 DataFlash pages</source>
        <translation>stopped after %1 frames; holds %2 firmware bytes and %3 DataFlash pages</translation>
    </message>
    <message>
        <source>warning: %1</source>
        <translation>warning: %1</translation>
    </message>
</context>
<context>
    <name>SimPackageReader</name>
    <message>
        <source>not a record</source>
        <translation>not a record</translation>
    </message>
    <message>
        <source>wrong checksum</source>
        <translation>wrong checksum</translation>
    </message>
    <message>
        <source>data past the image&apos;s end</source>
        <translation>data past the image&apos;s end</translation>
    </message>
    <message>
        <source>an address record of %1 bytes</source>
        <translation>an address record of %1 bytes</translation>
    </message>
    <message>
        <source>record type %1</source>
        <translation>record type %1</translation>
    </message>
    <message>
        <source>no [%1] section</source>
        <translation>no [%1] section</translation>
    </message>
    <message>
        <source>line %1: a Length line without a length</source>
        <translation>line %1: a Length line without a length</translation>
    </message>
    <message>
        <source>no Length line after [%1]</source>
        <translation>no Length line after [%1]</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>line %1: %2</translation>
    </message>
    <message>
        <source>[%1] has no end line</source>
        <translation>[%1] has no end line</translation>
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
    <name>StationCommand</name>
    <message>
        <source>talyn station: watching %1 for devices; Ctrl+C ends.</source>
        <translation>talyn station: watching %1 for devices; Ctrl+C ends.</translation>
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
    <name>StopText</name>
    <message>
        <source>Stopped by the operator!</source>
        <translation>Прервано пользователем!</translation>
    </message>
</context>
<context>
    <name>TCliOptions</name>
    <message>
        <source>Use this port only: a name (ttyUSB0 for /dev/ttyUSB0, COM3) or a path (/dev/pts/7, or slots/s3 from the current folder). Repeat it to update several devices at once.</source>
        <translation>Работать только с этим портом: имя (ttyUSB0 для /dev/ttyUSB0, COM3) или путь (/dev/pts/7 или slots/s3 от текущей папки). Повторите параметр, чтобы обновить несколько устройств сразу.</translation>
    </message>
    <message>
        <source>Every port of the system where a device answers the search, at once.</source>
        <translation>Все порты системы, на которых устройство отвечает на поиск, одновременно.</translation>
    </message>
    <message>
        <source>Line speed in bits per second (default 1000000).</source>
        <translation>Скорость линии в битах в секунду (по умолчанию 1000000).</translation>
    </message>
    <message>
        <source>Write a record of each device run (update, firmware, info, verify) to the ledger: FILE (JSON Lines), sqlite:PATH or postgresql://USER@HOST[:PORT]/DB. history: the ledger to read.</source>
        <translation>Записывать отчёт о каждом запуске на устройстве (update, firmware, info, verify) в журнал: FILE (JSON Lines), sqlite:PATH или postgresql://USER@HOST[:PORT]/DB. history: журнал для чтения.</translation>
    </message>
    <message>
        <source>update: read each media page first and write only the pages that differ.</source>
        <translation>update: сначала прочитать каждую страницу медиа данных и записать только те страницы, что отличаются.</translation>
    </message>
    <message>
        <source>check: write each loaded image to DIR/SECTION.bin.</source>
        <translation>check: записать каждый загруженный образ в DIR/SECTION.bin.</translation>
    </message>
    <message>
        <source>check: count the warnings as failures.</source>
        <translation>check: считать предупреждения ошибками.</translation>
    </message>
    <message>
        <source>history: only the runs started from DATE on: YYYY-MM-DD (from that day&apos;s start), or YYYY-MM-DDTHH:MM[:SS], local time unless it ends in Z or an offset (+03:00). Standard error tells how it was read.</source>
        <translation>history: только запуски, начатые с DATE: YYYY-MM-DD (с начала этого дня) или YYYY-MM-DDTHH:MM[:SS], местное время, если в конце нет Z или смещения (+03:00). Как дата прочитана, сообщается в стандартный поток ошибок.</translation>
    </message>
    <message>
        <source>history: only the runs started up to DATE, the whole day, minute or second it names included; written as for --since.</source>
        <translation>history: только запуски, начатые до DATE, включая весь названный день, минуту или секунду; записывается как для --since.</translation>
    </message>
    <message>
        <source>history: only the runs of this slot or port.</source>
        <translation>history: только запуски в этом слоте или на этом порту.</translation>
    </message>
    <message>
        <source>history: list only the runs that failed.</source>
        <translation>history: показать только запуски, завершившиеся ошибкой.</translation>
    </message>
    <message>
        <source>history: the runs as CSV (a spreadsheet); the summary goes to standard error.</source>
        <translation>history: запуски в виде CSV (для электронной таблицы); итог выводится в стандартный поток ошибок.</translation>
    </message>
    <message>
        <source>history: one row per socket, reason, hour or day (UTC): runs, passed, failed, yield, and the median and 95th percentile of the cycle time.</source>
        <translation>history: одна строка на гнездо, причину, час или день (UTC): запуски, успешные, неудачные, выход годных, медиана и 95-й процентиль времени цикла.</translation>
    </message>
    <message>
        <source>station: the slots to watch: a path with wildcards in its last part (/dev/serial/by-path/*), or a pattern of port names (COM*). Repeatable.</source>
        <translation>station: слоты, за которыми следить: путь с подстановочными знаками в последней части (/dev/serial/by-path/*) или шаблон имён портов (COM*). Можно повторять.</translation>
    </message>
    <message>
        <source>station: run the station that FILE describes (its package, ledger and labelled sockets), in place of PACKAGE and --slots.</source>
        <translation>station: запустить станцию, описанную в FILE (её пакет, журнал и подписанные гнёзда), вместо PACKAGE и --slots.</translation>
    </message>
    <message>
        <source>station: seconds a plugged device has to answer (default 30).</source>
        <translation>station: сколько секунд подключённое устройство может не отвечать (по умолчанию 30).</translation>
    </message>
    <message>
        <source>station: end after N cycles (passed or failed).</source>
        <translation>station: завершить работу после N циклов (успешных или нет).</translation>
    </message>
    <message>
        <source>station: the events as JSON lines on standard output; the display goes to standard error.</source>
        <translation>station: события в виде строк JSON в стандартный вывод; экран станции выводится в стандартный поток ошибок.</translation>
    </message>
    <message>
        <source>Print only the errors and the final line.</source>
        <translation>Выводить только ошибки и итоговую строку.</translation>
    </message>
    <message>
        <source>Also tell on standard error each port the search passed over, and why.</source>
        <translation>Также сообщать в стандартный поток ошибок о каждом порте, пропущенном при поиске, и о причине.</translation>
    </message>
    <message>
        <source>The language of every text: ru (Russian, the default) or en (English). Without it, TALYN_LANGUAGE, then LANGUAGE in the [PARAMS] of the window&apos;s settings file, choose; never the system&apos;s locale.</source>
        <translation>Язык всех текстов: ru (русский, по умолчанию) или en (английский). Без этого параметра язык выбирают TALYN_LANGUAGE, затем LANGUAGE в [PARAMS] файла настроек окна; локаль системы его не выбирает никогда.</translation>
    </message>
    <message>
        <source>Show this help.</source>
        <translation>Показать эту справку.</translation>
    </message>
    <message>
        <source>Show the version.</source>
        <translation>Показать версию.</translation>
    </message>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>unknown option &apos;%1&apos;</translation>
    </message>
    <message>
        <source>option &apos;--port&apos; needs a port name</source>
        <translation>option &apos;--port&apos; needs a port name</translation>
    </message>
    <message>
        <source>port &apos;%1&apos; is named twice</source>
        <translation>port &apos;%1&apos; is named twice</translation>
    </message>
    <message>
        <source>&apos;--all&apos; and &apos;--port&apos; cannot be used together</source>
        <translation>&apos;--all&apos; and &apos;--port&apos; cannot be used together</translation>
    </message>
    <message>
        <source>&apos;--baud&apos; needs a positive number of bits per second, not &apos;%1&apos;</source>
        <translation>&apos;--baud&apos; needs a positive number of bits per second, not &apos;%1&apos;</translation>
    </message>
    <message>
        <source>&apos;--%1&apos; needs a positive whole number, not &apos;%2&apos;</source>
        <translation>&apos;--%1&apos; needs a positive whole number, not &apos;%2&apos;</translation>
    </message>
    <message>
        <source>&apos;--%1&apos; needs a date (YYYY-MM-DD) or a date and time (YYYY-MM-DDTHH:MM[:SS], with Z or an offset such as +03:00 for other than local time), not &apos;%2&apos;</source>
        <translation>&apos;--%1&apos; needs a date (YYYY-MM-DD) or a date and time (YYYY-MM-DDTHH:MM[:SS], with Z or an offset such as +03:00 for other than local time), not &apos;%2&apos;</translation>
    </message>
    <message>
        <source>--%1 %2 read as %3</source>
        <translation>--%1 %2 read as %3</translation>
    </message>
    <message>
        <source>option &apos;--%1&apos; needs %2</source>
        <translation>option &apos;--%1&apos; needs %2</translation>
    </message>
    <message>
        <source>a date</source>
        <translation>a date</translation>
    </message>
    <message>
        <source>a folder</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>a ledger</source>
        <translation>a ledger</translation>
    </message>
    <message>
        <source>a slot</source>
        <translation>a slot</translation>
    </message>
    <message>
        <source>a station file</source>
        <translation>a station file</translation>
    </message>
    <message>
        <source>option &apos;--by&apos; takes socket, reason, hour or day, not &apos;%1&apos;</source>
        <translation>option &apos;--by&apos; takes socket, reason, hour or day, not &apos;%1&apos;</translation>
    </message>
    <message>
        <source>&apos;--by&apos; and &apos;--failed&apos; cannot be used together</source>
        <translation>&apos;--by&apos; and &apos;--failed&apos; cannot be used together</translation>
    </message>
    <message>
        <source>option &apos;--%1&apos; is given more than once</source>
        <translation>option &apos;--%1&apos; is given more than once</translation>
    </message>
    <message>
        <source>&apos;-q&apos; and &apos;-v&apos; cannot be used together</source>
        <translation>&apos;-q&apos; and &apos;-v&apos; cannot be used together</translation>
    </message>
    <message>
        <source>&apos;--language&apos; takes ru or en, not &apos;%1&apos;</source>
        <translation>&apos;--language&apos; takes ru or en, not &apos;%1&apos;</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>no command given</translation>
    </message>
    <message>
        <source>unknown command &apos;%1&apos;</source>
        <translation>unknown command &apos;%1&apos;</translation>
    </message>
    <message>
        <source>&apos;%1&apos; needs a package file</source>
        <translation>&apos;%1&apos; needs a package file</translation>
    </message>
    <message>
        <source>unexpected argument &apos;%1&apos;</source>
        <translation>unexpected argument &apos;%1&apos;</translation>
    </message>
    <message>
        <source>&apos;station&apos; needs the slots to watch, with --slots</source>
        <translation>&apos;station&apos; needs the slots to watch, with --slots</translation>
    </message>
    <message>
        <source>&apos;history&apos; needs the ledger to read, with --report</source>
        <translation>&apos;history&apos; needs the ledger to read, with --report</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; does not apply with &apos;--config&apos;: the station file says it</source>
        <translation>option &apos;%1&apos; does not apply with &apos;--config&apos;: the station file says it</translation>
    </message>
    <message>
        <source>option &apos;%1&apos; does not apply to &apos;%2&apos;</source>
        <translation>option &apos;%1&apos; does not apply to &apos;%2&apos;</translation>
    </message>
    <message>
        <source>ports &apos;%1&apos; and &apos;%2&apos; are the same device, %3</source>
        <translation>ports &apos;%1&apos; and &apos;%2&apos; are the same device, %3</translation>
    </message>
    <message>
        <source>Usage: </source>
        <extracomment>The usage&apos;s first line begins with this; the lines of the other forms begin with &quot; or: &quot;, which is as wide.</extracomment>
        <translation>Использование: </translation>
    </message>
    <message>
        <source>  or:  </source>
        <extracomment>As wide as &quot;Usage: &quot;.</extracomment>
        <translation>          или: </translation>
    </message>
    <message>
        <source>talyn: %1. Try &apos;talyn --help&apos;.</source>
        <translation>talyn: %1. Try &apos;talyn --help&apos;.</translation>
    </message>
    <message>
        <source>Updates the firmware and the media data of Talyn devices on serial lines.
The device is found by itself: every serial port of the system is tried
unless --port names one. Log lines go to standard output, errors to
standard error.

Commands:
  update PACKAGE     write the package&apos;s firmware, then its media data
  firmware PACKAGE   write only the package&apos;s firmware
  info               show the device&apos;s software version and date
  verify PACKAGE     compare the device&apos;s media data with the package, and
                     only those: the firmware cannot be read back through
                     the boot loader. Nothing is written. A device found in
                     its boot loader fails, and is left there
  check PACKAGE      read the package and every image in it (no device needed)
  ports              list the serial ports the search tries, in order
  doctor             tell, for each serial port (or the ones named), what
                     stands in the way of an update, and how to fix it
  history            list the runs a ledger holds, and their yield; with
                     --by, a shift&apos;s report: one row per group
  station PACKAGE    update each device plugged into a slot, one after
                     another or several at once, until stopped or --count
Every command takes -q or -v.

While blocks or pages are written, a progress bar is drawn on standard error
when it is a terminal; with several devices, one line per device. Ctrl+C (or
SIGTERM, SIGHUP) stops every running command and releases the devices; a
second one quits at once.</source>
        <extracomment>Lines of at most 79 characters.</extracomment>
        <translation>Обновляет микропрограмму и медиа данные устройств Talyn на последовательных
линиях. Устройство находится само: перебираются все последовательные порты
системы, если --port не называет один из них. Строки журнала выводятся в
стандартный вывод, ошибки — в стандартный поток ошибок.

Команды:
  update PACKAGE     записать микропрограмму пакета, затем его медиа данные
  firmware PACKAGE   записать только микропрограмму пакета
  info               показать версию программного обеспечения устройства и дату
  verify PACKAGE     сравнить медиа данные устройства с пакетом, и только их:
                     микропрограмму нельзя прочитать обратно через загрузчик.
                     Ничего не записывается. Устройство, найденное в режиме
                     загрузчика, даёт ошибку и остаётся в этом режиме
  check PACKAGE      прочитать пакет и все образы в нём (устройство не нужно)
  ports              перечислить последовательные порты в порядке поиска
  doctor             сказать для каждого последовательного порта (или для
                     названных), что мешает обновлению и как это исправить
  history            перечислить запуски из журнала и выход годных; с --by —
                     отчёт за смену: одна строка на группу
  station PACKAGE    обновлять каждое устройство, подключённое в слот, по
                     очереди или несколько сразу, до остановки или --count
Каждая команда принимает -q или -v.

Пока записываются блоки или страницы, в стандартный поток ошибок выводится
индикатор хода работы, если это терминал; для нескольких устройств — по
строке на устройство. Ctrl+C (или SIGTERM, SIGHUP) останавливает все
выполняемые команды и освобождает устройства; второй сигнал завершает
программу сразу.</translation>
    </message>
    <message>
        <source>Exit status: 0 success (with several devices: all of them; station: no
cycle failed or was stopped), 1 failure, 2 usage error.</source>
        <extracomment>Lines of at most 79 characters.</extracomment>
        <translation>Код возврата: 0 — успех (для нескольких устройств — у всех; для station — ни
один цикл не завершился ошибкой и не был остановлен), 1 — ошибка, 2 — ошибка
в командной строке.</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Параметры:</translation>
    </message>
    <message>
        <source>Examples:</source>
        <translation>Примеры:</translation>
    </message>
</context>
<context>
    <name>TDeviceFinder</name>
    <message>
        <source>not a port name</source>
        <translation>not a port name</translation>
    </message>
    <message>
        <source>could not open: %1</source>
        <translation>could not open: %1</translation>
    </message>
    <message>
        <source>no answer to the handshake</source>
        <translation>no answer to the handshake</translation>
    </message>
    <message>
        <source>no answer to the DataFlash status query</source>
        <translation>no answer to the DataFlash status query</translation>
    </message>
    <message>
        <source>DataFlash status not recognised</source>
        <translation>DataFlash status not recognised</translation>
    </message>
    <message>
        <source>unknown identity: %1</source>
        <translation>unknown identity: %1</translation>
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
    <name>TDeviceWorker</name>
    <message>
        <source>talyn: passed over %1: %2</source>
        <translation>talyn: passed over %1: %2</translation>
    </message>
</context>
<context>
    <name>TFirmwareUpdate</name>
    <message>
        <source>Updating the firmware...</source>
        <translation>Обновление микропрограммы...</translation>
    </message>
    <message>
        <source>   ERROR! Cannot enter the boot loader.</source>
        <translation>   ОШИБКА! Не могу войти в режим загрузчика.</translation>
    </message>
    <message>
        <source>   ERROR! The exchange with the controller failed.</source>
        <translation>   ОШИБКА! Ошибка при работе с контроллером.</translation>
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
    <name>TFleetConsole</name>
    <message>
        <source>running</source>
        <translation>running</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>failed</translation>
    </message>
    <message>
        <source>done</source>
        <translation>done</translation>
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
    <name>TJsonLinesSink</name>
    <message>
        <source>another program held its lock for %1 s</source>
        <translation>another program held its lock for %1 s</translation>
    </message>
    <message>
        <source>another program held its lock when the stop was asked</source>
        <translation>another program held its lock when the stop was asked</translation>
    </message>
    <message>
        <source>the record was set aside before the lock was free</source>
        <translation>the record was set aside before the lock was free</translation>
    </message>
    <message>
        <source>line</source>
        <translation>line</translation>
    </message>
    <message>
        <source>lines</source>
        <translation>lines</translation>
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
    <name>TLedgerWriter</name>
    <message>
        <source>it did not answer within %1 s</source>
        <translation>it did not answer within %1 s</translation>
    </message>
    <message>
        <source>talyn: the report %1 took a record late, after it was kept in %2; that record is in both.</source>
        <translation>talyn: the report %1 took a record late, after it was kept in %2; that record is in both.</translation>
    </message>
    <message>
        <source>talyn: the report %1 answers again; the next records go to it.</source>
        <translation>talyn: the report %1 answers again; the next records go to it.</translation>
    </message>
    <message>
        <source>the stop was asked before it answered</source>
        <translation>the stop was asked before it answered</translation>
    </message>
    <message>
        <source>it has not answered since an earlier record</source>
        <translation>it has not answered since an earlier record</translation>
    </message>
    <message>
        <source>the program was asked to quit before the record was written</source>
        <translation>the program was asked to quit before the record was written</translation>
    </message>
    <message>
        <source>talyn: cannot write to the report %1: %2; the record was kept in %3.</source>
        <translation>talyn: cannot write to the report %1: %2; the record was kept in %3.</translation>
    </message>
    <message>
        <source>talyn: cannot write to the report %1: %2, nor to %3: %4; the record: %5</source>
        <translation>talyn: cannot write to the report %1: %2, nor to %3: %4; the record: %5</translation>
    </message>
</context>
<context>
    <name>TLiveBlock</name>
    <message>
        <source>... %1 more: %2</source>
        <translation>... %1 more: %2</translation>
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
    <name>TMediaPageWriter</name>
    <message>
        <source>   ERROR! Writing the data failed.</source>
        <translation>   ОШИБКА! Ошибка записи данных.</translation>
    </message>
</context>
<context>
    <name>TMediaUpdate</name>
    <message>
        <source>Updating the media data...</source>
        <translation>Обновление медиа данных...</translation>
    </message>
    <message>
        <source>   Pages written: %1, already right: %2.</source>
        <translation>   Страниц записано: %1, уже были верны: %2.</translation>
    </message>
</context>
<context>
    <name>TMediaVerify</name>
    <message>
        <source>Comparing the media data with the package...</source>
        <translation>Сверяю медиа данные с пакетом...</translation>
    </message>
    <message>
        <source>   Every page matches the package: %1 of %1.</source>
        <translation>   Все страницы совпадают с пакетом: %1 из %1.</translation>
    </message>
    <message>
        <source>   ERROR! Pages that differ: %1 of %2; the first: %3.</source>
        <translation>   ОШИБКА! Отличаются страниц: %1 из %2; первые: %3.</translation>
    </message>
</context>
<context>
    <name>TPostgresSink</name>
    <message>
        <source>a PostgreSQL ledger is written postgresql://USER@HOST[:PORT]/DB</source>
        <translation>a PostgreSQL ledger is written postgresql://USER@HOST[:PORT]/DB</translation>
    </message>
</context>
<context>
    <name>TProgressState</name>
    <message>
        <source>  %1 KB/s</source>
        <translation>  %1 KB/s</translation>
    </message>
    <message>
        <source>  left %1:%2</source>
        <translation>  left %1:%2</translation>
    </message>
    <message>
        <source>  left --:--</source>
        <translation>  left --:--</translation>
    </message>
    <message>
        <source>blocks</source>
        <translation>blocks</translation>
    </message>
    <message>
        <source>pages</source>
        <translation>pages</translation>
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
    <name>TSearchLines</name>
    <message>
        <source>ZELTORN Lite Version found on port %1</source>
        <translation>ЗЕЛТОРН Lite Version обнаружен на порту %1</translation>
    </message>
    <message>
        <source>ERROR! The ZELTORN is not connected to the computer.</source>
        <translation>ОШИБКА! ЗЕЛТОРН не подключен к компьютеру.</translation>
    </message>
    <message>
        <source>ERROR! The controller is not connected to the computer.</source>
        <translation>ОШИБКА! Контроллер не подключен к компьютеру.</translation>
    </message>
    <message>
        <source>Check the cable and the power, and try again.</source>
        <translation>Проверьте кабель, питание и повторите снова.</translation>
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
    <name>TSkippedRecords</name>
    <message>
        <source>not JSON</source>
        <translation>not JSON</translation>
    </message>
    <message>
        <source>not a JSON object</source>
        <translation>not a JSON object</translation>
    </message>
    <message>
        <source>without the run&apos;s result</source>
        <translation>without the run&apos;s result</translation>
    </message>
    <message>
        <source>longer than %1 MiB</source>
        <translation>longer than %1 MiB</translation>
    </message>
    <message>
        <source> that holds no run: </source>
        <translation> that holds no run: </translation>
    </message>
    <message>
        <source> that hold no run: </source>
        <translation> that hold no run: </translation>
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
    <name>TSqlSink</name>
    <message>
        <source>the database gave no reason</source>
        <translation>the database gave no reason</translation>
    </message>
    <message>
        <source>the Qt SQL driver %1 is not installed: %2</source>
        <translation>the Qt SQL driver %1 is not installed: %2</translation>
    </message>
    <message>
        <source>the Qt SQL driver %1 cannot be loaded: %2</source>
        <translation>the Qt SQL driver %1 cannot be loaded: %2</translation>
    </message>
    <message>
        <source>the record was set aside before the database answered</source>
        <translation>the record was set aside before the database answered</translation>
    </message>
    <message>
        <source>its tables are of a later version (%1) than this program knows (%2)</source>
        <translation>its tables are of a later version (%1) than this program knows (%2)</translation>
    </message>
    <message>
        <source>row</source>
        <translation>row</translation>
    </message>
    <message>
        <source>rows</source>
        <translation>rows</translation>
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
    <name>TUpdateSession</name>
    <message>
        <source>VERIFICATION ended with errors!</source>
        <translation>ПРОВЕРКА завершена с ошибками!</translation>
    </message>
    <message>
        <source>   The firmware is not verified: the boot loader does not let it be read back.</source>
        <translation>   Микропрограмма не проверяется: загрузчик не даёт прочитать её обратно.</translation>
    </message>
    <message>
        <source>   The ZELTORN is left in its boot loader: the firmware may be written only in part, an UPDATE is needed.</source>
        <translation>   ЗЕЛТОРН оставлен в режиме загрузчика: микропрограмма может быть записана не полностью, нужно ОБНОВЛЕНИЕ.</translation>
    </message>
    <message>
        <source>UPDATE started, please wait...</source>
        <translation>ОБНОВЛЕНИЕ начато, ожидайте...</translation>
    </message>
    <message>
        <source>Firmware UPDATE started, please wait...</source>
        <translation>ОБНОВЛЕНИЕ микропрограммы начато, ожидайте...</translation>
    </message>
    <message>
        <source>UPDATE finished successfully!</source>
        <translation>ОБНОВЛЕНИЕ завершено успешно!</translation>
    </message>
    <message>
        <source>VERIFICATION started, please wait...</source>
        <translation>ПРОВЕРКА начата, ожидайте...</translation>
    </message>
    <message>
        <source>VERIFICATION finished: the ZELTORN&apos;s media data match the package.</source>
        <translation>ПРОВЕРКА завершена: медиа данные ЗЕЛТОРНа совпадают с пакетом.</translation>
    </message>
    <message>
        <source>   ERROR! The ZELTORN is in its boot loader: the firmware may be written only in part, an UPDATE is needed.</source>
        <translation>   ОШИБКА! ЗЕЛТОРН в режиме загрузчика: микропрограмма может быть записана не полностью, нужно ОБНОВЛЕНИЕ.</translation>
    </message>
    <message>
        <source>The update ended with errors!</source>
        <translation>Обновление завершено с ошибками!</translation>
    </message>
    <message>
        <source>The ZELTORN is unchanged: nothing was written to it.</source>
        <translation>ЗЕЛТОРН не изменён: в него ничего не записано.</translation>
    </message>
    <message>
        <source>The ZELTORN will not work properly.</source>
        <translation>Работа ЗЕЛТОРНа будет неправильной.</translation>
    </message>
    <message>
        <source>Run the update again!</source>
        <translation>Повторите процесс обновления заново!</translation>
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
    <name>TalynCommands</name>
    <message>
        <source>No serial ports found.</source>
        <translation>No serial ports found.</translation>
    </message>
    <message>
        <source>PORT</source>
        <translation>PORT</translation>
    </message>
    <message>
        <source>PATH</source>
        <translation>PATH</translation>
    </message>
    <message>
        <source>DESCRIPTION</source>
        <translation>DESCRIPTION</translation>
    </message>
    <message>
        <source>MANUFACTURER</source>
        <translation>MANUFACTURER</translation>
    </message>
    <message>
        <source>VID:PID</source>
        <translation>VID:PID</translation>
    </message>
    <message>
        <source>SERIAL</source>
        <translation>SERIAL</translation>
    </message>
</context>
<context>
    <name>UnhandledFailure</name>
    <message>
        <source>unknown exception</source>
        <translation>unknown exception</translation>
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
    <name>UpdateTexts</name>
    <message>
        <source>   ERROR! Cannot load the data.</source>
        <translation>   ОШИБКА! Не могу загрузить данные.</translation>
    </message>
    <message>
        <source>Loading the firmware file ...</source>
        <translation>Загружаю файл прошивки ...</translation>
    </message>
    <message>
        <source>Loading the media data file ...</source>
        <translation>Загружаю файл медиа данных ...</translation>
    </message>
    <message>
        <source>   The data was loaded into the ZELTORN.</source>
        <translation>   Данные успешно загружены в ЗЕЛТОРН.</translation>
    </message>
    <message>
        <source>   ERROR loading the data.</source>
        <translation>   ОШИБКА загрузки данных.</translation>
    </message>
    <message>
        <source>WARNING! The FUSE and LOCK bits are set to a wrong value!</source>
        <translation>ВНИМАНИЕ! Установлено не верное значение FUSE и LOCK битов!</translation>
    </message>
    <message>
        <source>   ERROR talking to the controller!</source>
        <translation>   ОШИБКА при работе с контроллером!</translation>
    </message>
    <message>
        <source>DATA FLASH error!</source>
        <translation>Ошибка DATA FLASH!</translation>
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
<context>
    <name>cli_main</name>
    <message>
        <source>talyn: internal error: %1</source>
        <translation>talyn: internal error: %1</translation>
    </message>
</context>
</TS>
